// tolvane-explorer: the live window for a class.

#include "ExplorerWindow.h"

#include "platform/core/DisplayText.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Ends with its own newline, since fputs adds none.
constexpr const char* HelpText = "Usage: tolvane-explorer [--help | --version]\n"
                                 "\n"
                                 "Tolvane Explorer: a live window on the threshold model of collective participation.\n"
                                 "\n"
                                 "It opens on its first lesson with a run playing. The Lessons menu (Alt+L) sets a\n"
                                 "population, its runs and its marks, with a text beside the charts in English or\n"
                                 "Japanese: a riot of a hundred, the spread that tips a crowd, the uniform city,\n"
                                 "joining and leaving, near chaos, and the bundled examples.\n"
                                 "\n"
                                 "Move a slider (members, the entry and exit distributions, the crowd) and watch the\n"
                                 "thresholds, the reaction curve with its cycles, basins and tipping boundaries, the\n"
                                 "runs and a bifurcation strip change at once; Many crowds draws up to 100,000\n"
                                 "random crowds and shows where they settle. Click the curve, type a start or press\n"
                                 "Random start to run the model; Space plays and pauses, Left and Right step. File\n"
                                 "opens data files (Ctrl+O), saves the population as a data file the classic window\n"
                                 "reads (Ctrl+S) and exports the charts as PNG or SVG (Ctrl+E). F11 switches to a\n"
                                 "presentation mode for a projector.\n"
                                 "\n"
                                 "Options:\n"
                                 "  --help     show this text and exit\n"
                                 "  --version  show the version and exit\n";

// A display that cannot be used ends the program with one line of ours.
void StartupMessages(QtMsgType type, const QMessageLogContext&, const QString&)
{
    // While this handler is installed, warnings and other lesser messages are dropped; a fatal one
    // alone gets through to the lines below.
    if (type != QtFatalMsg)
        return;
    std::fprintf(stderr, "tolvane-explorer: cannot open the window on the display given by %s; start the program on a desktop\n",
        tolvane::DisplaySettings().c_str());
    // _Exit skips destructors and atexit handlers, as QApplication is still under construction at
    // this point, and it need not flush streams, so the flush comes first. If the handler
    // returned, Qt would go on to abort the process.
    std::fflush(stderr);
    std::_Exit(1);
}

}

// Arguments and the display setting are checked before any Qt object exists, so --help and
// --version work without a display. Returns 0 after either of those, 2 for other arguments, 1 when
// no display is set, and otherwise the event loop's exit code.
int main(int argc, char** argv)
{
    if (argc > 1) {
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            std::fputs(HelpText, stdout);
            return 0;
        }
        if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
            std::puts("tolvane-explorer " TOLVANE_VERSION);
            return 0;
        }
        std::fputs("tolvane-explorer: the window takes no arguments but --help or --version; usage: tolvane-explorer [--help | --version]\n", stderr);
        return 2;
    }
    if (!tolvane::HasDisplaySetting()) {
        std::fputs("tolvane-explorer: no display to open the window on; start it on a desktop\n", stderr);
        return 1;
    }
    // The handler covers the constructor alone, where Qt reports an unusable display as a fatal
    // message; passing nullptr afterwards restores Qt's own handler.
    qInstallMessageHandler(StartupMessages);
    QApplication application(argc, argv);
    qInstallMessageHandler(nullptr);
    QApplication::setOrganizationName(QStringLiteral("Tolvane Simulation"));
    QApplication::setApplicationName(QStringLiteral("Tolvane Explorer"));

    // The user's language: Japanese texts where the locale asks for them.
    QTranslator own, qt;
    // installTranslator takes no ownership, so both translators live in main until exec returns.
    // Where load finds no match it returns false and the source texts stay.
    if (own.load(QLocale(), QStringLiteral("tolvane-explorer"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QApplication::installTranslator(&own);
    if (qt.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qt);

    // Built after the translators are installed, so that texts looked up in its constructor come
    // out translated, and declared after them, so that it is destroyed first.
    tolvane::explorer::ExplorerWindow window;
    window.show();
    return application.exec();
}
