#pragma once

#include <exception>
#include <string>

namespace tolvane::cli {

// Whether the user's locale is Japanese (the first of LC_ALL, LC_MESSAGES
// and LANG that is set begins with "ja").
bool JapaneseLocale();

// The one line the companion prints for a failure: the program's name, the
// data file's path where the failure is the file's, and the cause, in
// English or, in a Japanese locale, in Japanese. `file` is the data file the
// command read, empty for none.
std::string FailureLine(const std::exception& error, const std::string& file, bool japanese);

// The same for memory that ran out.
std::string OutOfMemoryLine(bool japanese);

// A data set in which nobody is a member: there is no curve to draw.
class NoMembersError : public std::exception {
public:
    explicit NoMembersError(int dataSet)
        : dataSet(dataSet)
    {
    }
    const char* what() const noexcept override { return "the data set has no members"; }
    int dataSet;
};

}
