#pragma once

// An edge list's names numbered in the order they first appear, for
// io/EdgeList.cpp: the names as the parsers take them (NameToken, made on
// every core) and the table that numbers them on one (NameIds).

#include "graph/Internal.h"

#include <charconv>
#include <deque>
#include <unordered_map>

namespace tolvane::graph::detail {

// A node's name as a line gives it: a whole number written as such (no
// sign, no leading zero) is kept as its value, which is looked up far
// faster than text; anything else as its text.
struct NameToken {
    std::uint64_t number = 0;  // the number, or for a word the hash of its text
    const char* data = nullptr;
    std::uint32_t size = 0;  // a line is at most MaxGraphLine long
    bool numeric = false;
    std::string_view Text() const { return { data, size }; }
};

inline std::uint64_t HashOf(std::string_view text)
{
    return std::hash<std::string_view>()(text);
}

// Made where the lines are parsed, on every core: the number read, or the
// word's hash computed, before the names are numbered on one.
inline NameToken Token(std::string_view text)
{
    NameToken token { 0, text.data(), static_cast<std::uint32_t>(text.size()), false };
    if (!text.empty() && text.size() <= 19 && (text.size() == 1 || text[0] != '0')) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), token.number);
        token.numeric = error == std::errc() && end == text.data() + text.size();
    }
    if (!token.numeric)
        token.number = HashOf(text);
    return token;
}

// The node ids of names, in the order they first appear. Whole numbers up
// to a bound proportional to the nodes seen are found in a table indexed
// by the number, larger ones in an open-addressing table over their value;
// other names in one over the names' text.
class NameIds {
public:
    NameIds(const std::string& path, std::vector<std::string>& names)
        : m_path(path)
        , m_names(names)
    {
    }

    std::uint32_t Id(const NameToken& token, std::int64_t line)
    {
        if (token.numeric && token.number < std::max<std::uint64_t>(1 << 16, 4 * (m_names.size() + 1))) {
            const auto index = static_cast<std::size_t>(token.number);
            if (index >= m_byNumber.size())
                m_byNumber.resize(std::max(index + 1, m_byNumber.size() * 2), Unseen);
            std::uint32_t& id = m_byNumber[index];
            if (id == Unseen) {
                // A number first seen beyond the table's bound (which grows
                // with the nodes) is in the table of large numbers.
                const std::uint32_t known = m_largeCount > 0 ? FindLarge(token.number) : Unseen;
                id = known != Unseen ? known : Add(token.Text(), line);
            }
            return id;
        }
        if (token.numeric)
            return ByLargeNumber(token, line);
        return ByText(token.Text(), token.number, line);
    }

    // The id of a name numbered already, found without changing anything
    // (so that several threads may ask at once while nobody numbers), or
    // Unseen: a name not yet numbered, or a number written beyond the
    // table's bound, which Id() numbers.
    std::uint32_t Known(const NameToken& token) const
    {
        if (token.numeric) {
            if (token.number < std::max<std::uint64_t>(1 << 16, 4 * (m_names.size() + 1)) && token.number < m_byNumber.size())
                return m_byNumber[static_cast<std::size_t>(token.number)];
            return Unseen;
        }
        return Find(token.Text(), token.number).value_or(Unseen);
    }
    static constexpr std::uint32_t Unseen = std::numeric_limits<std::uint32_t>::max();

    // Asks the memory for where the token will be looked up, ahead of the
    // lookup: the tables are larger than the caches, and the lookups random.
    void Prefetch(const NameToken& token) const
    {
        if (token.numeric) {
            if (token.number < m_byNumber.size())
                __builtin_prefetch(m_byNumber.data() + token.number);
        } else if (!m_slots.empty()) {
            __builtin_prefetch(m_slots.data() + (token.number & (m_slots.size() - 1)));
        }
    }

    // The second step ahead: the name a word's first slot points to, which
    // the lookup compares (its slot asked for by Prefetch a little before).
    void PrefetchName(const NameToken& token) const
    {
        if (token.numeric || m_slots.empty())
            return;
        const Slot& at = m_slots[token.number & (m_slots.size() - 1)];
        if (at.id != Unseen && at.hash == token.number)
            __builtin_prefetch(m_names.data() + at.id);
    }

    // What the lookup holds beside the names.
    double Bytes() const
    {
        return 4.0 * static_cast<double>(m_byNumber.size()) + static_cast<double>(sizeof(Slot)) * static_cast<double>(m_slots.size() + m_large.size())
            + static_cast<double>(m_textBytes);
    }

private:
    // A word's slot keeps its hash: a slot of another word is passed over
    // without reading that word. A large number's keeps the number.
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t id = Unseen;
    };

    std::optional<std::uint32_t> Find(std::string_view text, std::uint64_t hash) const
    {
        if (m_slots.empty())
            return std::nullopt;
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const Slot& at = m_slots[slot];
            if (at.id == Unseen)
                return std::nullopt;
            if (at.hash == hash && m_names[at.id] == text)
                return at.id;
        }
    }

    std::uint32_t ByText(std::string_view text, std::uint64_t hash, std::int64_t line)
    {
        if (2 * (m_textCount + 1) > m_slots.size())
            Grow(m_slots, [](const Slot& old, std::size_t mask) { return static_cast<std::size_t>(old.hash) & mask; });
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            Slot& at = m_slots[slot];
            if (at.id == Unseen) {
                at.id = Add(text, line);
                at.hash = hash;
                ++m_textCount;
                m_textBytes += text.size();
                return at.id;
            }
            if (at.hash == hash && m_names[at.id] == text)
                return at.id;
        }
    }

    // Numbers beyond the direct table's bound, by their value: a slot's
    // `hash` is the number itself.
    static std::size_t LargeSlot(std::uint64_t number, std::size_t mask)
    {
        return static_cast<std::size_t>((number * 0x9E3779B97F4A7C15ull) >> 20) & mask;
    }

    std::uint32_t FindLarge(std::uint64_t number) const
    {
        const std::size_t mask = m_large.size() - 1;
        for (std::size_t slot = LargeSlot(number, mask);; slot = (slot + 1) & mask) {
            const Slot& at = m_large[slot];
            if (at.id == Unseen || at.hash == number)
                return at.id;
        }
    }

    std::uint32_t ByLargeNumber(const NameToken& token, std::int64_t line)
    {
        if (2 * (m_largeCount + 1) > m_large.size())
            Grow(m_large, [](const Slot& old, std::size_t mask) { return LargeSlot(old.hash, mask); });
        const std::size_t mask = m_large.size() - 1;
        for (std::size_t slot = LargeSlot(token.number, mask);; slot = (slot + 1) & mask) {
            Slot& at = m_large[slot];
            if (at.id == Unseen) {
                at.id = Add(token.Text(), line);
                at.hash = token.number;
                ++m_largeCount;
                return at.id;
            }
            if (at.hash == token.number)
                return at.id;
        }
    }

    template <typename Place>
    static void Grow(std::vector<Slot>& table, Place place)
    {
        std::vector<Slot> slots(std::max<std::size_t>(1024, table.size() * 2));
        const std::size_t mask = slots.size() - 1;
        for (const Slot& old : table) {
            if (old.id == Unseen)
                continue;
            std::size_t slot = place(old, mask);
            while (slots[slot].id != Unseen)
                slot = (slot + 1) & mask;
            slots[slot] = old;
        }
        table.swap(slots);
    }

    std::uint32_t Add(std::string_view text, std::int64_t line)
    {
        if (m_names.size() >= static_cast<std::size_t>(MaxNodes))
            Refuse(m_path, line, "more nodes than 32-bit ids hold");
        m_names.emplace_back(text);
        return static_cast<std::uint32_t>(m_names.size() - 1);
    }

    const std::string& m_path;
    std::vector<std::string>& m_names;
    std::vector<std::uint32_t> m_byNumber;
    std::vector<Slot> m_slots;
    std::size_t m_textCount = 0;
    std::size_t m_textBytes = 0;
    std::vector<Slot> m_large;
    std::size_t m_largeCount = 0;
};

}
