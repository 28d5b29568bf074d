// tolvane-cli's class command: the whole command line handed to
// tolvane-cli-class, the program with the class's server, which then is
// this process (its output, its signals, its status).
#include "Drawing.h"
#include "commands/Commands.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace tolvane::cli::commands {

std::unique_ptr<Command> DefineClass(CommandLine&)
{
    const std::string program = FindOwnProgram("tolvane-cli-class", "start a class", "the class program");
    // This process's own arguments, as it was started.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> words;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = all.find('\0', at);
        words.push_back(all.substr(at, end - at));
        at = end == std::string::npos ? all.size() : end + 1;
    }
    if (words.empty())
        throw std::runtime_error("cannot start a class: this program's command line cannot be read");
    words.front() = program;
    std::vector<char*> arguments;
    for (std::string& word : words)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    ::execv(program.c_str(), arguments.data());
    throw std::runtime_error("cannot start a class: " + program + ": " + std::strerror(errno));
}

}
