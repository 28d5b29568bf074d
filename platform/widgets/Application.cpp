/*
 * Derives the title from the executable path and turns exceptions that leave a handler into error
 * reports. RunHandler catches, ErrorReportText words the message, and the current reporter shows
 * it under the title. The message box is just the initial reporter and can be replaced.
 */
#include "Application.h"

#include "platform/core/ErrorText.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <new>

namespace tolvane {

namespace {

void ShowMessageBox(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}

QString TitleFromExecutable(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    // Cuts at the first dot, not the last: "Foo.1.bin" gives "Foo", and a name that starts with a
    // dot becomes empty.
    if (int dot = name.indexOf(u'.'); dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    // The first character may be a surrogate pair; keep it whole.
    qsizetype firstLength = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return name.left(firstLength) + name.mid(firstLength).toLower();
}

Application::Application(const QString& executablePath)
    : m_title(TitleFromExecutable(executablePath))
    , m_reporter(ShowMessageBox)
{
}

void Application::ShowException(const std::exception& error)
{
    m_reporter(m_title, QString::fromStdString(ErrorReportText(error.what())));
}

void Application::RunHandler(const std::function<void()>& handler)
{
    // std::bad_alloc derives from std::exception, so it has to be caught first to get its own
    // message. Anything not derived from std::exception passes on to the caller.
    try {
        handler();
    } catch (const std::bad_alloc&) {
        m_reporter(m_title, QString::fromUtf8(ErrorReportText(OutOfMemoryMessage)));
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

}
