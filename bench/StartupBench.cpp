// Start-up to the first painted frame, and peak memory, of the program
// against a bare Qt window with the same kinds of controls, started side by
// side, on Qt's offscreen platform and in an X server (Xvfb).

#include "RatioReporter.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Start hands the child an edited copy of this list; XServer passes it on untouched.
extern char** environ;

namespace {

// Nanoseconds as one integer: 2 s and 5 ns give 2000000005. CLOCK_MONOTONIC has one origin for all
// processes of a machine, so Start can subtract a reading taken here from one that a child took.
long long Now()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Launch {
    double seconds;
    double peakMegabytes;
};

// Starts `program` with `environment` added, reads the time of its first
// frame from its output and waits for it to end.
Launch Start(const char* program, const std::vector<std::string>& environment)
{
    // An inherited platform or display is dropped first, so the values appended below are the only
    // ones the child finds, and an offscreen launch gets no DISPLAY at all.
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        std::string text = *variable;
        if (!text.starts_with("QT_QPA_PLATFORM=") && !text.starts_with("DISPLAY="))
            variables.push_back(text);
    }
    variables.insert(variables.end(), environment.begin(), environment.end());
    // These pointers reach into the strings of `variables`, which therefore must not change or go
    // away before the spawn.
    std::vector<char*> envp;
    for (auto& text : variables)
        envp.push_back(text.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    char* argv[] = { const_cast<char*>(program), nullptr };

    // Read before the spawn, so that creating the process and loading its libraries count as
    // start-up.
    const long long started = Now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, envp.data()) != 0)
        throw std::runtime_error(std::string("cannot start ") + program);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);

    // The parent has just closed its own write end; with it open, the loop below would wait for an
    // end of file that never comes.
    std::string output;
    char buffer[256];
    for (ssize_t count; (count = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(count));
    ::close(pipeFds[0]);
    int status = 0;
    // wait4 reports the usage of this one child, where getrusage would give the largest of all
    // children waited for so far.
    rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    if (output.empty())
        throw std::runtime_error(std::string(program) + " painted no frame");
    // Takes the leading number and ignores what follows it; text that begins with no number
    // throws.
    const long long painted = std::stoll(output);
    // Linux gives ru_maxrss in kilobytes, so 51200 becomes 50 megabytes.
    return { static_cast<double>(painted - started) / 1e9, static_cast<double>(usage.ru_maxrss) / 1024.0 };
}

// An X server for the whole run, on a display number it picks itself.
class XServer {
public:
    // Failure throws nothing: it leaves m_display empty, which StartUp looks for before it uses
    // the server.
    XServer()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Descriptor 3 is the one named after -displayfd below; the two must agree, since Xvfb
        // writes its chosen number there.
        posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
        char* argv[] = { const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), const_cast<char*>("3"), const_cast<char*>("-screen"),
            const_cast<char*>("0"), const_cast<char*>("1024x768x24"), const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr };
        if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv, environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        // The zeros and the byte held back from read keep the text terminated for atoi. The read
        // blocks until Xvfb writes its number, and returns 0 if it exits without one.
        char number[32] = {};
        if (m_pid && ::read(fds[0], number, sizeof number - 1) > 0)
            m_display = std::string(":") + std::to_string(std::atoi(number));
        ::close(fds[0]);
    }
    ~XServer()
    {
        if (m_pid) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    const std::optional<std::string>& Display() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::optional<std::string> m_display;
};

// Points at a local of main, which outlives the benchmark runs started from there.
XServer* Server = nullptr;

void StartUp(benchmark::State& state, const char* program, bool inXServer)
{
    std::vector<std::string> environment { "QT_QPA_PLATFORM=offscreen" };
    if (inXServer) {
        if (!Server->Display()) {
            state.SkipWithError("Xvfb could not be started");
            return;
        }
        // Replaces the list, so the offscreen setting does not travel along.
        environment = { "QT_QPA_PLATFORM=xcb", "DISPLAY=" + *Server->Display() };
    }
    Start(program, environment);  // warm the page cache
    double peak = 0;
    for (auto _ : state) {
        Launch launch = Start(program, environment);
        // The time reported is launch to first frame; the child's shutdown and the wait for it
        // stay out.
        state.SetIterationTime(launch.seconds);
        peak += launch.peakMegabytes;
    }
    state.counters["peak_MB"] = peak / static_cast<double>(state.iterations());
}

}

int main(int argc, char** argv)
{
    XServer server;
    Server = &server;
    const struct {
        const char* name;
        const char* program;
        bool inXServer;
    } runs[] = {
        { "BareWindowOffscreen", BARE_WINDOW, false },
        { "TolvaneOffscreen", STARTUP_PROBE, false },
        { "BareWindowXvfb", BARE_WINDOW, true },
        { "TolvaneXvfb", STARTUP_PROBE, true },
        { "ExplorerOffscreen", EXPLORER_STARTUP_PROBE, false },
    };
    // UseManualTime makes the library take the seconds StartUp sets instead of its own clock.
    for (const auto& run : runs)
        benchmark::RegisterBenchmark(run.name, StartUp, run.program, run.inXServer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
    return tolvane::bench::RunWithRatios(argc, argv, { { "TolvaneOffscreen", "BareWindowOffscreen" }, { "TolvaneXvfb", "BareWindowXvfb" }, { "ExplorerOffscreen", "TolvaneOffscreen" } });
}
