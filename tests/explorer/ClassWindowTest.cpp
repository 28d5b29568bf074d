// A class started from the explorer: students answer over loopback, the
// window's histograms and count are their answers as they come (read as the
// accessibility bus reads them), and closing the question shows the class's
// own population in the explorer and tells each phone its fate.

#include "explorer/ClassWindow.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/StartClassDialog.h"

#include "model/MemberFile.h"
#include "tests/classroom/HttpClient.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>

#include <nlohmann/json.hpp>

using namespace tolvane;
using namespace tolvane::explorer;
using json = nlohmann::json;

namespace {

struct Phone {
    std::string token;
};

test::HttpReply Post(const QString& base, const std::string& what, const std::string& body)
{
    const auto address = test::ParseAddress(base.toStdString());
    test::HttpRequest request;
    request.method = "POST";
    request.target = address->path + what;
    request.body = body;
    return test::Send(address->host, address->port, request);
}

std::string Join(const QString& base)
{
    return json::parse(Post(base, "join", "{}").body).value("token", "");
}

}

class ClassWindowTest : public QObject {
    Q_OBJECT
private slots:
    void theHistogramsAreTheAnswersAsTheyCome();
    void aClickedStudentStartsTheClassesCascade();
    void aClassThatCannotStartLeavesNothingBehind();
    void theDialogProposesWhatCanBeUsedAndRemembers();
};

void ClassWindowTest::theHistogramsAreTheAnswersAsTheyCome()
{
    test::TempDir dir;
    ExplorerWindow window;
    window.show();
    // A lesson shown before the class: the class's population is no lesson's.
    window.ShowLesson(2);
    ClassStart start;
    start.settings.askExit = true;
    start.settings.start = 5;
    start.options.address = "127.0.0.1";
    start.dataFile = QString::fromStdString((dir.Path() / "class.txt").string());
    start.journal = QString::fromStdString((dir.Path() / "class.journal").string());
    ClassWindow* room = window.StartClass(start);
    QVERIFY(room);
    const QString base = room->StudentAddress();

    // Twelve students: entries 0, 9, 10, … and every third never leaves.
    const std::vector<std::pair<int, std::optional<int>>> answers = { { 0, std::nullopt }, { 9, 50 }, { 10, 60 }, { 15, std::nullopt }, { 25, 70 },
        { 30, 90 }, { 30, std::nullopt }, { 48, 80 }, { 55, 100 }, { 70, std::nullopt }, { 90, 95 }, { 100, std::nullopt } };
    std::vector<std::string> tokens;
    std::vector<int> entries(101, 0), exits(102, 0);
    for (const auto& [entry, exit] : answers) {
        tokens.push_back(Join(base));
        const std::string body = "{\"token\":\"" + tokens.back() + "\",\"entry\":" + std::to_string(entry)
            + ",\"exit\":" + (exit ? std::to_string(*exit) : std::string("null")) + "}";
        QCOMPARE(Post(base, "answer", body).status, 200);
        ++entries[static_cast<std::size_t>(entry)];
        ++exits[static_cast<std::size_t>(exit.value_or(101))];
    }
    QTRY_COMPARE(room->Entries().Counts(), entries);
    QCOMPARE(room->Exits().Counts(), exits);
    QCOMPARE(room->Entries().accessibleDescription(),
        QStringLiteral("0–9: 2, 10–19: 2, 20–29: 1, 30–39: 2, 40–49: 1, 50–59: 1, 60–69: 0, 70–79: 1, 80–89: 0, 90–100: 2"));
    QCOMPARE(room->Exits().accessibleDescription(),
        QStringLiteral("0–9: 0, 10–19: 0, 20–29: 0, 30–39: 0, 40–49: 0, 50–59: 1, 60–69: 1, 70–79: 1, 80–89: 1, 90–100: 3, never: 5"));
    QCOMPARE(room->CountText(), QStringLiteral("12 answered (12 joined)"));
    // A phone that joined and never answered is counted as such; locked,
    // no new phone comes in.
    QVERIFY(!Join(base).empty());
    QCOMPARE(room->TheClass().Unanswered(), 1);
    room->SetLocked(true);
    QVERIFY(room->TheClass().IsLocked());
    QCOMPARE(Post(base, "join", "{}").status, 403);
    room->SetLocked(false);
    room->ShowStudents();
    auto* students = room->findChild<QDialog*>(QStringLiteral("students"));
    QVERIFY(students);
    QCOMPARE(students->findChild<QTableWidget*>()->rowCount(), 13);
    QCOMPARE(students->findChild<QTableWidget*>()->item(12, 2)->text(), QStringLiteral("not answered"));
    students->close();

    // A changed answer moves its bar.
    QCOMPARE(Post(base, "answer", "{\"token\":\"" + tokens[0] + "\",\"entry\":85,\"exit\":null}").status, 200);
    --entries[0];
    ++entries[85];
    QTRY_COMPARE(room->Entries().Counts(), entries);
    QCOMPARE(room->CountText(), QStringLiteral("12 answered (13 joined)"));

    // Closing: the explorer shows the class's population, the file holds
    // the answers, and each phone's fate is there.
    room->CloseQuestion();
    QTRY_VERIFY(!window.Opening() && window.Model().FileMembers(0).MemberCount() == 12);
    const MemberList saved = ListMembersFrom(dir.Path() / "class.txt", 0);
    QCOMPARE(saved.EntryThreshold.front(), 85);
    QCOMPARE(saved.ExitThreshold[1], 50);
    for (const std::string& token : tokens) {
        const json me = json::parse(Post(base, "me", "{\"token\":\"" + token + "\"}").body);
        QVERIFY(me.contains("fate"));
        QCOMPARE(me["fate"]["members"].get<int>(), 12);
    }
    QCOMPARE(Post(base, "answer", "{\"token\":\"" + tokens[1] + "\",\"entry\":20,\"exit\":null}").status, 409);
    // What the explorer shows is the run the fates were told from: from the
    // class's start until settled, outside the lesson shown before.
    QTRY_VERIFY(!window.Model().Runs().empty());
    QCOMPARE(window.LessonShown(), -1);
    QCOMPARE(window.Model().Runs().back().levels, room->TheClass().Population()->run);
    QVERIFY(window.Playing() || window.ShownSteps() > 0);
    room->close();
}

// ann – bo – cy, entries 0, 50, 50 of the people they talk to: ann clicked
// brings bo (one of two), and bo brings cy.
void ClassWindowTest::aClickedStudentStartsTheClassesCascade()
{
    test::TempDir dir;
    ExplorerWindow window;
    ClassStart start;
    start.settings.askNames = true;
    start.options.address = "127.0.0.1";
    start.dataFile = QString::fromStdString((dir.Path() / "class.txt").string());
    start.networkFile = QString::fromStdString((dir.Path() / "class-network.txt").string());
    start.journal = QString::fromStdString((dir.Path() / "class.journal").string());
    ClassWindow* room = window.StartClass(start);
    QVERIFY(room);
    room->resize(900, 700);
    const QString base = room->StudentAddress();
    const char* answers[] = { R"("entry":0,"name":"ann")", R"("entry":50,"name":"bo","talks":["ann"])", R"("entry":50,"name":"cy","talks":["bo"])" };
    for (const char* answer : answers)
        QCOMPARE(Post(base, "answer", "{\"token\":\"" + Join(base) + "\"," + answer + "}").status, 200);
    room->CloseQuestion();
    QTRY_VERIFY(room->Network().isVisible());
    QCOMPARE(test::ReadFile(dir.Path() / "class-network.txt"), std::string("ann bo\nbo cy\n"));
    QTest::mouseClick(&room->Network(), Qt::LeftButton, {}, room->Network().NodeCentre(0).toPoint());
    QCOMPARE(room->Network().Seeds(), std::vector<std::uint32_t> { 0 });
    room->RunCascade();
    QVERIFY2(room->CascadeText().startsWith(QStringLiteral("3 of 3 taking part after 3 steps")), qPrintable(room->CascadeText()));
    // The button's words fit it.
    QPushButton* run = nullptr;
    for (auto* button : room->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("Run from the clicked"))
            run = button;
    QVERIFY(run);
    QTRY_VERIFY(run->isVisible());
    QVERIFY2(run->width() >= run->fontMetrics().horizontalAdvance(run->text()) + 12, qPrintable(QString::number(run->width())));
    room->close();
}

void ClassWindowTest::aClassThatCannotStartLeavesNothingBehind()
{
    test::TempDir dir;
    ExplorerWindow window;
    // A journal in the way is left as it is; a data file in the way too.
    const auto journal = dir.Write("class.journal", "notes\n");
    ClassStart start;
    start.options.address = "127.0.0.1";
    start.dataFile = QString::fromStdString((dir.Path() / "class.txt").string());
    start.journal = QString::fromStdString(journal.string());
    QVERIFY(!window.StartClass(start));
    QCOMPARE(test::ReadFile(journal), std::string("notes\n"));
    QVERIFY(!std::filesystem::exists(dir.Path() / "class.txt"));
    // An address that is not this machine's: no journal is left.
    start.journal = QString::fromStdString((dir.Path() / "other.journal").string());
    start.options.address = "192.0.2.1";
    QVERIFY(!window.StartClass(start));
    QVERIFY(!std::filesystem::exists(dir.Path() / "other.journal"));
    QVERIFY(window.findChild<QMessageBox*>(QStringLiteral("classError")));
}

// Where no Documents folder is, the dialog proposes a folder that is; what
// the teacher chose for a class that started is proposed for the next.
void ClassWindowTest::theDialogProposesWhatCanBeUsedAndRemembers()
{
    test::TempDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.Path().string()));
    QSettings().remove(QStringLiteral("class"));
    {
        StartClassDialog dialog;
        const QString folder = QFileInfo(dialog.Start().dataFile).dir().path();
        QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
        dialog.findChildren<QCheckBox*>().first()->setChecked(true);
        dialog.findChild<QSpinBox*>()->setValue(31);
        dialog.Remember();
    }
    StartClassDialog again;
    QVERIFY(again.Start().settings.askExit);
    QCOMPARE(again.Start().settings.size, 31);
    QSettings().remove(QStringLiteral("class"));
    qputenv("HOME", oldHome);
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ClassWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ClassWindowTest.moc"
