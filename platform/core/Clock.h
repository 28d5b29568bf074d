#pragma once

#include <cstdint>

namespace tolvane {

// The low 32 bits of the monotonic high-resolution counter (nanoseconds);
// the millisecond tick count if that counter cannot be read.
std::uint32_t ClockSeed();

}
