#pragma once

#include "CommandLine.h"

#include <memory>
#include <string>
#include <vector>

namespace tolvane::cli {

// A command with its options read, ready to run.
class Command {
public:
    virtual ~Command() = default;
    // Does the work and prints the output; throws for a failure (status 1).
    virtual void Run() = 0;
    // The data file the command reads, for its messages; empty for none.
    virtual std::string DataFileName() const { return {}; }
};

// A row of the table of commands: what main dispatches from, and what the
// overview help and the manual page list.
struct CommandInfo {
    const char* name;
    const char* summary;      // one line, for the list of commands
    const char* description;  // the body of the command's --help
    const char* example;
    // Declares the command's options on `line` and returns what runs it
    // with the values read into it.
    std::unique_ptr<Command> (*define)(CommandLine& line);
};

// What a row's `define` is for a command class built from a CommandLine.
template <typename Kind>
std::unique_ptr<Command> Define(CommandLine& line)
{
    return std::make_unique<Kind>(line);
}

// Every command, in the order the help lists them.
const std::vector<const CommandInfo*>& CommandTable();
const CommandInfo* FindCommand(const std::string& name);

}
