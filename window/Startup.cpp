#include "Startup.h"

#include "Form1.h"
#include "platform/core/DisplayText.h"
#include "platform/widgets/Application.h"
#include "platform/gui/Fonts.h"
#include "platform/widgets/Style.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tolvane {

namespace {

// While the application object connects to the display, Qt's own notices
// about it are held back: a display that cannot be used ends the program
// with one line of ours and status 1, instead of Qt's abort and its advice to
// reinstall the application.
void StartupMessages(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type != QtFatalMsg)
        return;
    std::fprintf(stderr, "tolvane: cannot open the window on the display given by %s; start the program on a desktop, "
                         "or draw the charts without a display: tolvane-cli render --help\n",
        DisplaySettings().c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

}

int RunProgram(int argc, char** argv, const std::function<void(TForm1&)>& created)
{
    qInstallMessageHandler(StartupMessages);
    QApplication qtApplication(argc, argv);
    qInstallMessageHandler(nullptr);
    ApplyClassicStyle(qtApplication);
    InstallFontSubstitutes();

    Application application(QCoreApplication::applicationFilePath());
    QCoreApplication::setApplicationName(application.Title());

    TForm1 form(application);
    Form1 = &form;
    if (created)
        created(form);
    form.show();
    const int status = qtApplication.exec();
    Form1 = nullptr;
    return status;
}

}
