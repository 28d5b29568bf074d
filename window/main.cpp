// Start-up of the window program.

#include "platform/core/DisplayText.h"
#include "window/Startup.h"

#include <cstdio>
#include <cstring>

namespace {

// Settles the command line and checks for a display setting, then hands control to RunProgram,
// whose result becomes the exit status. Arguments come first, so help and version also work on a
// machine without a display. Requested text goes to standard output, complaints to standard error.
constexpr const char* HelpText = "Usage: tolvane [--help | --version]\n"
                                 "\n"
                                 "Tolvane Simulation: a threshold model of collective participation in one window.\n"
                                 "\n"
                                 "Every member of a population has an entry and an exit threshold, both levels in\n"
                                 "percent. The window reads the data file tolvane.txt from the folder it starts in:\n"
                                 "four whole numbers a record, entry and exit of data set 0 (TV) and of data set 1\n"
                                 "(fashion). Curve draws the reaction curve of the chosen data set, the share of\n"
                                 "members taking part at each level 0 to 100 %; Sim runs it 50 steps from a random\n"
                                 "start and draws the run as a cobweb and as a time series; End quits.\n"
                                 "\n"
                                 "The window takes no other settings. Without a display, tolvane-cli draws the same\n"
                                 "charts as a picture (tolvane-cli render) and prints the numbers.\n"
                                 "\n"
                                 "Options:\n"
                                 "  --help     show this text and exit\n"
                                 "  --version  show the version and exit\n"
                                 "\n"
                                 "Exit status: 0 when the window is closed, 1 when no window can be opened,\n"
                                 "2 for a mistake in the command line.\n";

}

int main(int argc, char** argv)
{
    // Every path in this block returns, so Qt's own options, such as -platform, end with status 2
    // and never reach QApplication. The argc == 2 tests make "--help --version" (argc 3) a mistake
    // too.
    if (argc > 1) {
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            std::fputs(HelpText, stdout);
            // fputs may only fill the buffer; a full disk can show up first at the flush, which
            // then gives status 1.
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
            // TOLVANE_VERSION must be a macro for a string literal, since the compiler joins it to
            // its neighbours.
            std::fputs("tolvane " TOLVANE_VERSION "\n", stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
        std::fputs("tolvane: the window takes no arguments but --help or --version; usage: tolvane [--help | --version]\n", stderr);
        return 2;
    }
    // A display that is set but cannot be opened passes here and ends in StartupMessages, also
    // with status 1.
    if (!tolvane::HasDisplaySetting()) {
        std::fputs("tolvane: no display to open the window on; start it on a desktop, or work without one: "
                   "tolvane-cli render draws the charts as a picture, tolvane-cli curve prints the curve.\n",
            stderr);
        return 1;
    }
    return tolvane::RunProgram(argc, argv);
}
