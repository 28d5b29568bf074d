/*
 * Spawns one child process, blocks until it ends and condenses its wait status and resource usage
 * into a single result.
 */
#include "Programs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tolvane::bench {

Finished RunQuietly(std::vector<std::string> arguments, bool keepErrors)
{
    // These pointers reach into the by-value arguments, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (!keepErrors)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return { 127, 0 };
    int status = 0;
    // On Linux this also covers descendants the child waited for, so a command run through a shell
    // still shows its peak.
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    return { WIFEXITED(status) ? WEXITSTATUS(status) : 128, static_cast<double>(usage.ru_maxrss) };
}

}
