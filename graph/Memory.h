#pragma once

// The memory a graph and its run need, against what the machine has.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace tolvane::graph {

// Bytes a run on a graph of `nodes` nodes holds beside the graph: the
// thresholds, states and counts of every node.
std::uint64_t RunBytes(std::uint64_t nodes);

// Bytes the machine can give this process now: the kernel's estimate of
// available memory, or less under an address-space limit; none when
// neither can be read.
std::optional<std::uint64_t> AvailableMemory();

// Throws GraphMemoryError when `bytes` are more than AvailableMemory():
// "WHAT needs about X MB, more than the Y MB available; ADVICE". Also
// thrown for a reading that ran out of memory on the way ("not enough
// memory to read …").
class GraphMemoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void CheckMemory(std::uint64_t bytes, const std::string& what, const std::string& advice);

}
