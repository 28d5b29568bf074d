#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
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

// The members of one data set. Member m (numbered from 1) is element m - 1 of
// both lists. After loading, every entry threshold is 0 … 100 and every exit
// threshold is greater than its entry threshold.
struct MemberTable {
    std::vector<std::int32_t> EntryThreshold;
    std::vector<std::int32_t> ExitThreshold;
    // Records read, members or not.
    std::int64_t RowCount = 0;

    std::int64_t MemberCount() const { return static_cast<std::int64_t>(EntryThreshold.size()); }
};

// Reads DataFileName from the current directory. Throws InOutError or
// NegativeThresholdError; on failure nothing read so far is returned.
MemberTable LoadMembers(int dataSetIndex);

// The same for a file at `path`. The file is opened read-only and must exist;
// while it is read it holds a shared advisory lock, and a file that another
// process has locked for writing fails with error 32. It is closed on every path.
MemberTable LoadMembersFrom(const std::filesystem::path& path, int dataSetIndex);

// The reading rules on bytes already in memory; what the file readers use.
MemberTable ParseMembers(std::string_view bytes, int dataSetIndex);

}
