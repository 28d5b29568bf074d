#pragma once

#include <cassert>
#include <cstdint>
#include <optional>
#include <vector>

namespace tolvane {

// The data file, looked up in the current working directory.
inline constexpr const char* DataFileName = "tolvane.txt";

// Stored as the exit threshold of a member whose exit value is not above its
// entry value: that member never stops taking part.
inline constexpr std::int32_t NeverExits = 999;

// Data set 0 ("ＴＶ") reads columns 1 and 2 of every record, data set 1
// ("服装") columns 3 and 4.
inline constexpr int DataSetCount = 2;

// Entry thresholds of members are 0 … 100.
inline constexpr int EntryLevels = 101;
// Exits that matter to the curve are 1 … 100; every exit above 100 shares
// one slot, as such a member never stops within the curve.
inline constexpr int ExitSlots = 102;
inline constexpr int NeverExitSlot = ExitSlots - 1;

// The members of one data set as counts by entry threshold and clipped exit
// threshold: everything the reaction curve needs, in the same few kilobytes
// however long the file is. A file of 100 million rows reads into this table
// as a file of ten does.
class MemberTable {
public:
    MemberTable()
        : m_counts(static_cast<std::size_t>(EntryLevels) * ExitSlots, 0)
    {
    }

    // One member more. The entry is 0 … 100 and the exit above the entry;
    // an exit above 100 means that the member never stops.
    void Add(std::int32_t entry, std::int32_t exit)
    {
        assert(entry >= 0 && entry <= 100 && exit > entry);
        ++m_counts[Slot(entry, exit > 100 ? NeverExitSlot : exit)];
        ++m_memberCount;
    }

    // Members with this entry threshold and exit slot (1 … 100, or NeverExitSlot).
    std::int64_t Count(int entry, int exitSlot) const { return m_counts[Slot(entry, exitSlot)]; }

    std::int64_t MemberCount() const { return m_memberCount; }

    // Records read, members or not.
    std::int64_t RowCount = 0;
    // The line of blank content after the last record, which the reading
    // rules count as a record of zeros (a member who is always in).
    std::optional<long long> BlankRecordLine;

    // The same members and rows, wherever they stood.
    bool operator==(const MemberTable& other) const
    {
        return m_counts == other.m_counts && m_memberCount == other.m_memberCount && RowCount == other.RowCount;
    }

private:
    static std::size_t Slot(int entry, int exitSlot) { return static_cast<std::size_t>(entry) * ExitSlots + static_cast<std::size_t>(exitSlot); }

    std::vector<std::int64_t> m_counts;
    std::int64_t m_memberCount = 0;
};

// The members of one data set one by one, in file order. Member m (numbered
// from 1) is element m - 1 of both lists. Every entry threshold is 0 … 100
// and every exit threshold greater than its entry threshold. Its memory
// grows with the file: only for callers that need each member in order.
struct MemberList {
    std::vector<std::int32_t> EntryThreshold;
    std::vector<std::int32_t> ExitThreshold;
    std::int64_t RowCount = 0;

    std::int64_t MemberCount() const { return static_cast<std::int64_t>(EntryThreshold.size()); }
};

}
