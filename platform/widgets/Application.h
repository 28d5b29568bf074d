#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace tolvane {

// The application title: the executable's file name without folder and
// without everything from its first "." on, its first character kept and the
// rest in lower case ("/opt/TOLVANE.bin" gives "Tolvane").
QString TitleFromExecutable(const QString& path);

// The program-wide application object: its title, and the report of errors
// that leave a click handler.
class Application {
public:
    // Shows an error: a caption and a text. The default shows a modal message
    // box with the stop icon and one OK button; tests put their own in.
    using ErrorReporter = std::function<void(const QString& caption, const QString& text)>;

    explicit Application(const QString& executablePath);

    const QString& Title() const { return m_title; }

    // Runs a click handler. An error that leaves it is reported, and the
    // program goes on; nothing is rolled back.
    void RunHandler(const std::function<void()>& handler);

    void ShowException(const std::exception& error);

    void SetErrorReporter(ErrorReporter reporter) { m_reporter = std::move(reporter); }

private:
    QString m_title;
    ErrorReporter m_reporter;
};

}
