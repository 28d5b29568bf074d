#pragma once

#include "Command.h"

#include <string>

namespace tolvane::cli::commands {

// The overview: how to call the program and every command of the table
// with its one-line summary.
std::string Overview();

// A command's help: its synopsis, what it does, its options and an example.
std::string CommandHelp(const CommandInfo& info);

// "tolvane-cli VERSION".
std::string VersionText();

}
