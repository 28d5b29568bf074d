#pragma once

#include <string>

namespace tolvane {

// The text an error report shows for `message` (UTF-8): the message with "."
// appended, unless it is empty or its last character's code is 46 or less
// ("I/O エラー (32)" ends in ")" and stays as it is).
std::string ErrorReportText(std::string message);

// What the user is told when memory runs out, which in practice means a
// data file far too large to hold.
inline constexpr const char* OutOfMemoryMessage = "メモリが足りません (ファイルが大きすぎます)";

}
