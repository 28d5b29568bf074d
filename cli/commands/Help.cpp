// tolvane-cli help, --help and --version: the list of commands from the
// table, and each command's own help from its options.

#include "commands/Help.h"

#include <algorithm>

namespace tolvane::cli::commands {

// Builds the program's help texts from the command table and from the options each command
// defines, so a new table row shows up without a change here.
std::string Overview()
{
    std::size_t width = 0;
    // A first pass finds the longest name, so the second can line up the summaries. With a longest
    // name of 10, "sim" is followed by 10 - 3 + 2 = 9 spaces.
    for (const CommandInfo* info : CommandTable())
        width = std::max(width, std::string(info->name).size());
    std::string text = "Usage: tolvane-cli COMMAND [OPTIONS]\n\n"
                       "The threshold model of collective participation, from the command line.\n\n"
                       "Commands:\n";
    for (const CommandInfo* info : CommandTable())
        text += "  " + std::string(info->name) + std::string(width - std::string(info->name).size() + 2, ' ') + info->summary + "\n";
    text += "\n"
            "  tolvane-cli COMMAND --help   what a command does, with its options and an example (also -h)\n"
            "  tolvane-cli --version        the version (also -V)\n\n"
            "Exit status: 0 done, 1 the data or a file could not be used (the message says why),\n"
            "2 a mistake in the command line.\n";
    return text;
}

std::string CommandHelp(const CommandInfo& info)
{
    CommandLine line(info.name);
    // Must come before Synopsis and OptionHelp, which describe the options defined on this line.
    // Nothing is parsed or run.
    info.define(line);
    return "usage: tolvane-cli " + line.Synopsis() + "\n\n" + info.description + "\n\n" + line.OptionHelp() + "\nExample:\n  " + info.example + "\n";
}

std::string VersionText()
{
    // The parts are joined as adjacent literals, so TOLVANE_VERSION must be a string literal.
    return "tolvane-cli " TOLVANE_VERSION "\n";
}

}
