// Start-up of the window program.

#include "window/Startup.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool HasDisplay()
{
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

}

int main(int argc, char** argv)
{
    if (!HasDisplay()) {
        std::fputs("tolvane: no display to open the window on; start it on a desktop, under xvfb-run, or use tolvane-cli curve for the curve as text.\n", stderr);
        return 1;
    }
    return tolvane::RunProgram(argc, argv);
}
