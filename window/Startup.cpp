#include "Startup.h"

#include "Form1.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/Style.h"

#include <QApplication>

namespace tolvane {

int RunProgram(int argc, char** argv, const std::function<void(TForm1&)>& created)
{
    QApplication qtApplication(argc, argv);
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
