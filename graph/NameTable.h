#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tolvane::graph {

// From a graph file's node names to their numbers: made from the names the
// first time a name is looked up (by whichever thread asks first), then
// shared by every lookup after, so that a list of k names costs k lookups
// however many runs and values use it. A copy or a move starts without a
// table of its own and makes it again when asked.
class NameTable {
public:
    NameTable() = default;
    NameTable(const NameTable&) {}
    NameTable(NameTable&&) noexcept {}
    NameTable& operator=(const NameTable& other);
    NameTable& operator=(NameTable&& other) noexcept;
    ~NameTable();

    // The node named `name` among `names` (the first, should two share
    // it), or nothing. `names` must be the names the table was first made
    // from, unchanged since.
    std::optional<std::uint32_t> Find(const std::vector<std::string>& names, std::string_view name) const;

    // How many times this table was made from the names: once for a
    // graph, whatever many runs, values and threads look names up in it.
    int TimesMade() const { return m_made.load(std::memory_order_relaxed); }

private:
    using Map = std::unordered_map<std::string_view, std::uint32_t>;
    const Map& Of(const std::vector<std::string>& names) const;
    void Forget() noexcept;

    mutable std::mutex m_making;
    mutable std::atomic<const Map*> m_map { nullptr };
    mutable std::atomic<int> m_made { 0 };
};

}
