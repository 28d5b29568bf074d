#pragma once

#include <stdexcept>
#include <string>

namespace tolvane {

// Every error the model raises carries a message fit for the user, in UTF-8.
// The model never catches its own errors; the window and the companion each
// catch them in one place and show the message.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An input/output error of the data file, with the reader's error number:
// 2 no such file, 3 a folder on the path is missing, 4 too many open files,
// 5 access denied, 106 a number that breaks the number rules, any other
// number as the operating system reports it (32: locked for writing).
class InOutError : public Error {
public:
    static constexpr int NumberFormat = 106;

    explicit InOutError(int number);

    int Number() const { return m_number; }

    static std::string MessageFor(int number);

private:
    int m_number;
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

}
