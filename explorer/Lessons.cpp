/*
 * Turns the lesson book into the lessons the window shows, in one language, and finds the folder
 * their example files lie in. Lessons() builds the list on its first call and hands out that same
 * list afterwards; the language is read during that build, so a later change of locale does not
 * reach it. The karate club's graph is read in the same build, from under ExamplesFolder().
 * ApplyLessonStep() then puts a single view into a model.
 */
#include "Lessons.h"
#include "graph/GraphFiles.h"

#include <QCoreApplication>
#include <QLocale>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tolvane::explorer {

namespace {

// The lessons' words in Japanese where the interface speaks it (the
// translator main() installs for the same locale).
bool Japanese()
{
    return QLocale().language() == QLocale::Japanese;
}

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// A lesson's text in three parts, each a paragraph.
QString Parts(const Paragraphs& text, bool japanese)
{
    // All six strings go in through one arg() call: a percent sign followed by a digit inside a
    // lesson's text is then left alone, where chained calls would take it for a place marker.
    return QStringLiteral("<p><b>%1</b> %2</p><p><b>%3</b> %4</p><p><b>%5</b> %6</p>")
        .arg(Text(SeeHeading().In(japanese)), Text(text.see), Text(TryHeading().In(japanese)), Text(text.tryThis), Text(AskHeading().In(japanese)), Text(text.ask));
}

// The karate club of the examples, read once; none where the examples are
// not there.
std::shared_ptr<const graph::GraphFile> KarateClub()
{
    static const std::shared_ptr<const graph::GraphFile> club = []() -> std::shared_ptr<const graph::GraphFile> {
        try {
            return std::make_shared<graph::GraphFile>(graph::ReadGraphFile(QFile::encodeName(KarateClubPath()).toStdString(), false));
        } catch (const std::exception&) {
            // A failed reading is kept as a success would be: the static holds null from then on
            // and the file is not tried again.
            return nullptr;
        }
    }();
    return club;
}

std::vector<Lesson> MakeLessons()
{
    const bool japanese = Japanese();
    std::vector<Lesson> lessons;
    for (BookLesson& book : MakeLessonBook(KarateClub(), QFile::encodeName(KarateClubPath()).toStdString())) {
        Lesson lesson;
        lesson.key = Text(book.key);
        lesson.title = Text(book.title.In(japanese));
        lesson.summary = Text(book.summary.In(japanese));
        for (BookStep& step : book.steps) {
            QString shown = Text(step.label.In(japanese));
            // The inner braces fill the BookStep base, the second value is shownLabel. The label
            // is taken before the move, which may leave the step's own strings empty.
            lesson.steps.push_back({ { std::move(step) }, std::move(shown) });
        }
        lesson.results = book.results;
        lesson.text = [text = std::move(book.text), japanese](const ExplorerModel& model, int step) { return Parts(text(model, step, japanese), japanese); };
        lessons.push_back(std::move(lesson));
    }
    return lessons;
}

}

QString ExamplesFolder()
{
    // applicationDirPath() needs an application object; without one, or without tolvane.txt in the
    // installed folder, the source tree's examples are used.
    if (QCoreApplication::instance()) {
        const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tolvane/examples");
        if (QFileInfo::exists(installed + QStringLiteral("/tolvane.txt")))
            return QDir::cleanPath(installed);
    }
    return QStringLiteral(TOLVANE_SOURCE_EXAMPLES);
}

QString KarateClubPath()
{
    return QDir(ExamplesFolder()).filePath(QStringLiteral("graphs/karate.txt"));
}

const std::vector<Lesson>& Lessons()
{
    // Built on first use, after the translator is installed.
    static const std::vector<Lesson> lessons = MakeLessons();
    return lessons;
}

bool ApplyLessonStep(ExplorerModel& model, const LessonStep& step)
{
    if (!step.exampleFile.empty())
        return false;
    ApplyView(model, step.plan, step.members, step.shownLabel.toStdString(), step.starts);
    return true;
}

}
