#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::test {

struct Outcome {
    int status;       // the exit status, or 128 + the signal that ended it
    std::string out;  // standard output, unless it was sent elsewhere
    std::string err;
};

// `text` quoted for the shell.
std::string ShellQuoted(std::string_view text);

// Runs `program` with `arguments` in `folder` through bash, with no input.
// `stdoutRedirect` replaces the capture of standard output ("> /dev/full",
// ">&-", "| head -c 1"); bash then runs with SIGPIPE ignored if asked, and
// the status is the program's, not that of the pipe's end.
enum class Sigpipe { Default,
    Ignored };
Outcome RunProgram(const std::filesystem::path& folder, const std::string& program, const std::vector<std::string>& arguments,
    const std::string& stdoutRedirect = {}, Sigpipe sigpipe = Sigpipe::Default);

std::string ReadFile(const std::filesystem::path& path);

std::vector<std::string> Lines(const std::string& text);

}
