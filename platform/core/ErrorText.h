#pragma once

#include <exception>
#include <optional>
#include <string>

namespace tolvane {

// The text an error report shows for `message` (UTF-8): the message with "."
// appended, unless it is empty or its last character's code is 46 or less
// ("I/O エラー (32)" ends in ")" and stays as it is).
std::string ErrorReportText(std::string message);

// What went wrong with the data file `file`, without its name, in English
// or Japanese: a value that is no whole number, a negative entry, or why it
// could not be read (file not found, a folder …); nothing for another error.
std::optional<std::string> DataFileCause(const std::exception& error, const std::string& file, bool ja);

// What the user is told when memory runs out, which in practice means a
// data file far too large to hold.
inline constexpr const char* OutOfMemoryMessage = "メモリが足りません (ファイルが大きすぎます)";

}
