/*
 * Finds the drawing program and runs it as a child process, with three channels: a pipe for its
 * input, a pipe for the PNG and a file in memory for its messages. Draw starts the child, feeds it
 * from a second thread while reading the picture, then joins the thread, waits for the child and
 * judges the outcome. Failures on the way are thrown as std::runtime_error.
 */
#include "Drawing.h"

#include "platform/core/NumberText.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tolvane::cli {

namespace {

constexpr const char* RenderProgramName = "tolvane-render";

std::filesystem::path OwnFolder()
{
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Descriptor() { Close(); }
    // A copy would close the same descriptor a second time.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return m_fd; }
    void Close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        // Marks it closed, so that the destructor does not close a number the system has since
        // given to another file.
        m_fd = -1;
    }

private:
    int m_fd;
};

[[noreturn]] void Fail(const std::string& what, int error = 0)
{
    throw std::runtime_error("cannot draw the picture: " + what + (error ? std::string(" (") + std::strerror(error) + ")" : std::string()));
}

}

std::string CurveText(const Curve& curve)
{
    std::string text;
    for (double value : curve)
        text += ShortestDecimal(value) + '\n';
    return text;
}

namespace {

std::string ReadAll(int fd)
{
    std::string bytes;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t count = ::read(fd, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            Fail("reading from the drawing program failed", errno);
        if (count == 0)
            return bytes;
        bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

// The first line the drawing program wrote on its standard error.
std::string FirstLine(int fd)
{
    ::lseek(fd, 0, SEEK_SET);
    // The child wrote through the same open file and left its offset at the end; the rewind above
    // makes reading begin at the first message.
    std::string text = ReadAll(fd);
    if (const auto end = text.find('\n'); end != std::string::npos)
        text.resize(end);
    return text;
}

}

std::filesystem::path FindOwnProgram(const std::string& name, const std::string& purpose, const std::string& what)
{
    const auto folder = OwnFolder();
    // For a program in /opt/x/bin these are /opt/x/bin/NAME and /opt/x/libexec/tolvane/NAME; the
    // first that is executable wins.
    const std::filesystem::path places[] = {
        folder / name,
        folder.parent_path() / "libexec" / "tolvane" / name,
    };
    for (const auto& place : places)
        if (::access(place.c_str(), X_OK) == 0)
            return place;
    throw std::runtime_error("cannot " + purpose + ": " + what + " " + name + " is neither in " + places[0].parent_path().string() + " nor in "
        + places[1].parent_path().string());
}

std::filesystem::path FindRenderProgram()
{
    return FindOwnProgram(RenderProgramName, "draw the picture", "the drawing program");
}

// Runs the drawing program with `arguments`, hands it `input` and returns the
// PNG it wrote.
std::string Draw(std::vector<std::string> arguments, const std::string& input)
{
    const auto program = FindRenderProgram();
    arguments.insert(arguments.begin(), RenderProgramName);
    std::vector<char*> argv;
    // These pointers lead into the strings of `arguments`, so the vector must not change from here
    // until the child is started.
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int inputPipe[2], outputPipe[2];
    // Close-on-exec leaves the child just the copies made by dup2 below. If it inherited the
    // writing end of its own input, it would never see that input end.
    if (::pipe2(inputPipe, O_CLOEXEC) != 0)
        Fail("no pipe", errno);
    Descriptor inputRead(inputPipe[0]), inputWrite(inputPipe[1]);
    if (::pipe2(outputPipe, O_CLOEXEC) != 0)
        Fail("no pipe", errno);
    Descriptor outputRead(outputPipe[0]), outputWrite(outputPipe[1]);
    // A file in memory does not fill up like a pipe, so the child cannot block on its messages
    // while only the picture is being read.
    Descriptor errors(::memfd_create("tolvane-render-errors", MFD_CLOEXEC));
    if (errors.Get() < 0)
        Fail("no room for its messages", errno);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inputRead.Get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputWrite.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors.Get(), STDERR_FILENO);
    pid_t child = 0;
    // posix_spawn returns the error number itself, so that is what Fail gets, not errno.
    const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        Fail("cannot start " + program.string(), spawned);
    // With outputWrite still open here, ReadAll would never reach the end; with inputRead open,
    // feeding a child that has exited could block instead of failing.
    inputRead.Close();
    outputWrite.Close();

    // The input may be larger than a pipe holds while the picture is not yet
    // read; a thread of its own hands it over.
    bool handedOver = false;
    std::thread feeder([&] {
        std::size_t written = 0;
        while (written < input.size()) {
            const ssize_t count = ::write(inputWrite.Get(), input.data() + written, input.size() - written);
            if (count < 0 && errno == EINTR)
                continue;
            if (count <= 0)
                break;
            written += static_cast<std::size_t>(count);
        }
        handedOver = written == input.size();
        // Closing the pipe is what tells the child that its input is complete.
        inputWrite.Close();
    });
    std::string png;
    try {
        png = ReadAll(outputRead.Get());
    } catch (...) {
        // Destroying a thread that was not joined would end the whole program, so the join comes
        // before the error goes on.
        feeder.join();
        throw;
    }
    feeder.join();
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    // A child that exits with 0 without having been handed all the input counts as failed too,
    // even if a picture arrived. handedOver may be read here because the thread has been joined.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !handedOver) {
        const std::string message = FirstLine(errors.Get());
        Fail(message.empty() ? program.string() + " failed" : message);
    }
    return png;
}

}
