// tolvane-cli: reproducible runs, analyses, scans and pictures of the
// participation model. Each command lives in commands/, one file each; this
// file only finds the command in the table and runs it.

#include "Command.h"
#include "Messages.h"
#include "commands/Help.h"

#include "platform/core/FileOutput.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

using namespace tolvane;
using namespace tolvane::cli;

namespace {

bool IsHelp(const std::string& word) { return word == "--help" || word == "-h"; }
bool IsVersion(const std::string& word) { return word == "--version" || word == "-V"; }

const CommandInfo& Named(const std::string& word)
{
    const CommandInfo* info = FindCommand(word);
    if (!info)
        throw UsageError("unknown command '" + word + "'", "");
    return *info;
}

// Runs what the arguments ask for. Throws UsageError for a mistake in
// them; the command's own failures go on to main.
void Execute(const std::vector<std::string>& arguments, std::string& dataFile)
{
    if (arguments.empty())
        throw UsageError("no command given", "");
    const std::string& first = arguments[0];
    if (IsHelp(first) || first == "help") {
        if (arguments.size() > 2)
            throw UsageError("unexpected '" + arguments[2] + "' after " + first + " " + arguments[1], "");
        WriteStandardOutput(arguments.size() == 1 ? commands::Overview() : commands::CommandHelp(Named(arguments[1])));
        return;
    }
    if (IsVersion(first)) {
        if (arguments.size() > 1)
            throw UsageError("unexpected '" + arguments[1] + "' after " + first, "");
        WriteStandardOutput(commands::VersionText());
        return;
    }
    const CommandInfo& info = Named(first);
    const std::vector<std::string> rest(arguments.begin() + 1, arguments.end());
    if (std::any_of(rest.begin(), rest.end(), IsHelp)) {
        WriteStandardOutput(commands::CommandHelp(info));
        return;
    }
    if (std::any_of(rest.begin(), rest.end(), IsVersion)) {
        WriteStandardOutput(commands::VersionText());
        return;
    }
    CommandLine line(info.name);
    const auto command = info.define(line);
    line.Parse(rest);
    dataFile = command->DataFileName();
    command->Run();
}

}

int main(int argc, char** argv)
{
    // Past a file-size limit, a write fails and says so (status 1) instead
    // of the signal ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    const bool japanese = JapaneseLocale();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string dataFile;
    try {
        Execute(arguments, dataFile);
        CloseStandardOutput();
        return 0;
    } catch (const UsageError& error) {
        if (arguments.empty()) {
            // No command at all: what there is to choose from.
            std::fputs(commands::Overview().c_str(), stderr);
            return 2;
        }
        const std::string help = error.command.empty() ? "tolvane-cli --help" : "tolvane-cli " + error.command + " --help";
        std::fprintf(stderr, "tolvane-cli: %s; see '%s'\n", Printable(error.what()).c_str(), help.c_str());
        return 2;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s\n", OutOfMemoryLine(japanese).c_str());
    } catch (const std::exception& error) {
        // What was printed before the failure (a diagnosis) still goes out.
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", FailureLine(error, dataFile, japanese).c_str());
    }
    return 1;
}
