/*
 * Runs a program through bash and returns its exit status and output. RunProgram quotes the pieces
 * into a script, sends the output to two files in the working folder, then reads and deletes them.
 */
#include "Process.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

namespace tolvane::test {

std::string ShellQuoted(std::string_view text)
{
    std::string quoted = "'";
    for (char c : text) {
        // Nothing can be escaped inside single quotes, so the string is closed, an escaped quote
        // added and the string reopened: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

Outcome RunProgram(const std::filesystem::path& folder, const std::string& program, const std::vector<std::string>& arguments,
    const std::string& stdoutRedirect, Sigpipe sigpipe)
{
    const auto out = folder / ".stdout";
    const auto err = folder / ".stderr";
    std::string line = ShellQuoted(program);
    for (const auto& argument : arguments)
        line += " " + ShellQuoted(argument);
    line += " 2>" + ShellQuoted(err.string()) + " </dev/null ";
    line += stdoutRedirect.empty() ? ">" + ShellQuoted(out.string()) : stdoutRedirect;
    std::string script = "cd " + ShellQuoted(folder.string()) + " || exit 99; ";
    // An ignored signal stays ignored in the programs bash starts.
    if (sigpipe == Sigpipe::Ignored)
        script += "trap '' PIPE; ";
    script += line + "; exit ${PIPESTATUS[0]}";
    // The script is quoted again as a whole, because std::system passes the line through a shell
    // of its own.
    const int raw = std::system(("bash -c " + ShellQuoted(script)).c_str());
    // If standard output was redirected, the file does not exist and reads as empty text.
    Outcome outcome { WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err) };
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
    std::filesystem::remove(err, ignored);
    return outcome;
}

}
