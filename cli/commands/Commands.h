#pragma once

#include "Command.h"

// One file a command, each defining its row of the table, named as the
// command is.
namespace tolvane::cli::commands {

extern const CommandInfo curve;
extern const CommandInfo sim;
extern const CommandInfo equilibria;
extern const CommandInfo sweep;
extern const CommandInfo render;
extern const CommandInfo generate;
extern const CommandInfo check;
extern const CommandInfo scan;
extern const CommandInfo merge;
extern const CommandInfo cascade;
extern const CommandInfo theory;
extern const CommandInfo reproduce;
extern const CommandInfo classCommand;
// The class command's options and run: in tolvane-cli-class the command
// itself, in tolvane-cli a hand-over of the whole command line to that
// program, which never returns.
std::unique_ptr<Command> DefineClass(CommandLine& line);

}
