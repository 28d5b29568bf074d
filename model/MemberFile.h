#pragma once

#include "MemberTable.h"

#include <filesystem>
#include <string_view>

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

// The reading rules on bytes already in memory.
MemberTable ParseMembers(std::string_view bytes, int dataSetIndex);

// Every member in file order: memory grows with the file, about eight bytes
// a member. For callers that need the order, not just the counts.
MemberList ListMembers(std::string_view bytes, int dataSetIndex);
MemberList ListMembersFrom(const std::filesystem::path& path, int dataSetIndex);

}
