#pragma once

// The classic window as the window tests use it: the classic style and fonts,
// a fresh temporary folder as the current one, an all-zero program-wide
// curve, an application object whose error boxes are recorded instead of
// shown, and the window, shown. Start() in a test's init(), Stop() in its
// cleanup().

#include "model/ReactionCurve.h"
#include "platform/gui/Fonts.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Style.h"
#include "tests/support/TempDir.h"
#include "window/Form1.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

#include <memory>

namespace tolvane::test {

struct WindowFixture {
    std::unique_ptr<TempDir> folder;
    std::unique_ptr<CurrentDirectory> inside;
    std::unique_ptr<Application> application;
    std::unique_ptr<TForm1> form;
    // Each error box as "caption: text".
    QStringList reports;

    void Start()
    {
        ApplyClassicStyle(*qApp);
        InstallFontSubstitutes();
        ReactionCurve.fill(0.0);
        folder = std::make_unique<TempDir>();
        inside = std::make_unique<CurrentDirectory>(folder->Path());
        application = std::make_unique<Application>(QStringLiteral("/usr/bin/tolvane"));
        reports.clear();
        application->SetErrorReporter([this](const QString& caption, const QString& text) { reports << caption + ": " + text; });
        form = std::make_unique<TForm1>(*application);
        form->show();
    }

    void Stop()
    {
        form.reset();
        application.reset();
        inside.reset();
        folder.reset();
    }
};

}
