// Start-up of the window program: the application object, the main window,
// and the message loop until the window closes.

#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/Glyphs.h"
#include "platform/Style.h"
#include "window/Form1.h"

#include <QApplication>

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
    QApplication qtApplication(argc, argv);
    tolvane::ApplyClassicStyle(qtApplication);
    tolvane::InstallFontSubstitutes();
    qtApplication.setWindowIcon(tolvane::ApplicationIcon());

    tolvane::Application application(QCoreApplication::applicationFilePath());
    QCoreApplication::setApplicationName(application.Title());

    tolvane::TForm1 form(application);
    tolvane::Form1 = &form;
    form.show();
    return qtApplication.exec();
}
