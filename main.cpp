// Start-up of the window program.

#include "window/Startup.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A variable set to empty text counts as unset. QT_QPA_PLATFORM is enough alone, because Qt has
// platforms that need no display, such as offscreen.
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
    // Checked before the program starts, so that the user gets this message and exit code 1.
    if (!HasDisplay()) {
        std::fputs("tolvane: no display to open the window on; start it on a desktop, or work without one: "
                   "tolvane-cli render draws the charts as a picture, tolvane-cli curve prints the curve.\n",
            stderr);
        return 1;
    }
    return tolvane::RunProgram(argc, argv);
}
