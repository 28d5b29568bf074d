#pragma once

#include <optional>

namespace tolvane::test {

// The error of type `Error` that `call` throws, or nothing if it throws none.
// Another type of error passes through and fails the test where it is raised.
template <typename Error, typename Call>
std::optional<Error> Thrown(Call&& call)
{
    try {
        call();
    } catch (const Error& error) {
        return error;
    }
    return std::nullopt;
}

}
