/*
 * Keeps one list of pointers to the commands' rows, built on the first call, and finds a row in it
 * by exact name, case included.
 */
#include "Command.h"

#include "commands/Commands.h"

namespace tolvane::cli {

const std::vector<const CommandInfo*>& CommandTable()
{
    static const std::vector<const CommandInfo*> table {
        &commands::curve,
        &commands::sim,
        &commands::equilibria,
        &commands::sweep,
        &commands::render,
        &commands::generate,
        &commands::check,
        &commands::scan,
        &commands::merge,
        &commands::cascade,
        &commands::theory,
        &commands::reproduce,
        &commands::classCommand,
    };
    return table;
}

const CommandInfo* FindCommand(const std::string& name)
{
    for (const CommandInfo* info : CommandTable())
        if (name == info->name)
            return info;
    // Null stands for an unknown name, so the caller has to test before using the row.
    return nullptr;
}

}
