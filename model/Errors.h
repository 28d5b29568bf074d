#pragma once

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tolvane {

// Every error the model raises carries a message fit for the user, in UTF-8.
// The model never catches its own errors; the window and the companion each
// catch them in one place and show the message.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An input/output error of the data file. Its number is the reader's own for
// the causes it knows, each with its message, and otherwise the number the
// system reported, shown as "I/O エラー (n)". A system number that happens to
// equal one of the reader's (EIO is 5) still shows as "I/O エラー (5)".
class InOutError : public Error {
public:
    enum class Cause {
        FileNotFound = 2,  // "ファイルが見つかりません"
        PathNotFound = 3,  // a folder on the path is missing
        TooManyOpenFiles = 4,
        AccessDenied = 5,    // no permission, or not a regular file
        NumberFormat = 106,  // a number that breaks the number rules
    };
    // Another program holds the file locked for writing.
    static constexpr int LockedForWriting = 32;
    static constexpr int NumberFormat = static_cast<int>(Cause::NumberFormat);

    explicit InOutError(Cause cause);

    // Any other failure, by its number: "I/O エラー (n)".
    static InOutError Other(int number);

    int Number() const { return m_number; }

private:
    InOutError(int number, const std::string& message);

    int m_number;
};

// A number that breaks the number rules (error 106), with the line it stands
// on and its text, for a diagnosis; the message is the table's.
class NumberFormatError : public InOutError {
public:
    NumberFormatError(long long line, std::string text);

    long long Line() const { return m_line; }
    const std::string& Text() const { return m_text; }

private:
    long long m_line;
    std::string m_text;
};

// A member whose entry threshold is negative; `line` is the 1-based line of
// the file on which that value stands.
class NegativeThresholdError : public Error {
public:
    explicit NegativeThresholdError(long long line);

    long long Line() const { return m_line; }

private:
    long long m_line;
};

// An invalid floating-point operation, such as 0 / 0 for an empty population.
class InvalidFloatOperation : public Error {
public:
    InvalidFloatOperation();
};

// `text` fit to echo on a terminal: control characters as \n, \t or \xNN.
std::string Printable(std::string_view text);

// What is wrong with a data file's content, for the errors that say so (a
// number that breaks the rules, a negative entry), in English or Japanese, without the file's name: the one
// wording every program shows. Nothing for any other error.
std::optional<std::string> DataProblemText(const std::exception& error, bool japanese);

}
