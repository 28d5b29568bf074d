/*
 * Builds the map on the first lookup and publishes it through an atomic pointer, so that later
 * lookups take no lock. For that reason assignment and destruction, which delete the map, must not
 * run while another thread may be looking a name up.
 */
#include "NameTable.h"

namespace tolvane::graph {

NameTable& NameTable::operator=(const NameTable& other)
{
    if (this != &other)
        Forget();
    return *this;
}

NameTable& NameTable::operator=(NameTable&& other) noexcept
{
    if (this != &other)
        Forget();
    return *this;
}

NameTable::~NameTable()
{
    Forget();
}

void NameTable::Forget() noexcept
{
    delete m_map.exchange(nullptr);
}

const NameTable::Map& NameTable::Of(const std::vector<std::string>& names) const
{
    if (const Map* made = m_map.load(std::memory_order_acquire))
        return *made;
    std::lock_guard guard(m_making);
    // Another thread may have built the map while this one waited for the lock.
    if (const Map* made = m_map.load(std::memory_order_acquire))
        return *made;
    auto map = std::make_unique<Map>(names.size());
    // The keys are views into `names`, not copies, and emplace keeps the first of two equal names.
    for (std::size_t node = 0; node < names.size(); ++node)
        map->emplace(names[node], static_cast<std::uint32_t>(node));
    m_made.fetch_add(1, std::memory_order_relaxed);
    // The release store pairs with the acquire loads above: a thread that sees the pointer also
    // sees the filled map.
    m_map.store(map.get(), std::memory_order_release);
    return *map.release();
}

std::optional<std::uint32_t> NameTable::Find(const std::vector<std::string>& names, std::string_view name) const
{
    const Map& map = Of(names);
    if (const auto found = map.find(name); found != map.end())
        return found->second;
    return std::nullopt;
}

}
