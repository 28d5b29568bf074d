#pragma once

#include "MemberTable.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane {

class DataFile;

// The reading rules of the data file: records of four whole numbers, data
// set 0 in columns 1 and 2, data set 1 in columns 3 and 4; a row whose entry
// is above 100 is no member, an exit not above the entry never exits. A
// failure throws InOutError or NegativeThresholdError (a negative entry, with
// its line), and nothing read so far is returned.

// Reads DataFileName from the current directory, in one pass and in memory
// that does not grow with the file.
MemberTable LoadMembers(int dataSetIndex);

// The same for a file at `path` (see DataFile for how it is opened).
MemberTable LoadMembersFrom(const std::filesystem::path& path, int dataSetIndex);

// The same for a file already open, read from where it stands to its end.
MemberTable ReadMembers(DataFile& file, int dataSetIndex);

// The same, and every byte of the file, to its very end, to `seen` as it is
// read (for a checksum of what was read).
MemberTable LoadMembersFrom(const std::filesystem::path& path, int dataSetIndex, const std::function<void(std::string_view)>& seen);

// Both data sets from one reading of the file; `seen` hears every chunk as
// it is read, and may throw to stop the reading (the exception goes on to
// the caller). A negative entry in either data set fails both.
std::array<MemberTable, DataSetCount> LoadBothDataSets(const std::filesystem::path& path, const std::function<void(std::string_view)>& seen = {});

// The reading rules on bytes already in memory.
MemberTable ParseMembers(std::string_view bytes, int dataSetIndex);

// Every member in file order: memory grows with the file, about eight bytes
// a member. For callers that need the order, not just the counts.
MemberList ListMembers(std::string_view bytes, int dataSetIndex);
MemberList ListMembersFrom(const std::filesystem::path& path, int dataSetIndex);

// What the reading rules make of a file, for both data sets at once, without
// stopping at a negative entry: a diagnosis, not a reading.
struct DataSetDiagnosis {
    std::int64_t members = 0;
    std::int64_t nonMembers = 0;  // rows whose entry is above 100
    std::int64_t neverLeave = 0;  // members whose exit is not above the entry, or above 100
    // Rows whose entry is negative, and the lines of the first few of them.
    std::int64_t negativeEntries = 0;
    std::vector<long long> negativeEntryLines;
    static constexpr std::size_t NegativeLinesKept = 10;
};
struct PaddedRecord {
    long long line;  // where the record began
    int numbers;     // how many of its four numbers were there
};
struct BadNumber {
    long long line;
    std::string text;
};
struct FileDiagnosis {
    std::int64_t rows = 0;
    std::array<DataSetDiagnosis, DataSetCount> dataSets;
    // Blank content after the last record: a record of zeros, on this line.
    std::optional<long long> blankRecordLine;
    // The last record, cut short by the end of the file and padded with zeros.
    std::optional<PaddedRecord> paddedRecord;
    // The first number that breaks the number rules; reading stops there.
    std::optional<BadNumber> numberFormat;
};

// Throws InOutError when the file cannot be opened or read at all.
FileDiagnosis DiagnoseFile(const std::filesystem::path& path);

}
