// The class: fates from the class's own run, the journal a class continues
// from, and the protocol over loopback, every bad request refused with its
// status and nothing changed.

#include "classroom/Class.h"
#include "classroom/Classroom.h"
#include "classroom/Server.h"

#include "model/MemberFile.h"
#include "model/MemberTable.h"
#include "tests/classroom/HttpClient.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

using namespace tolvane;
using namespace tolvane::classroom;
using namespace std::chrono_literals;
using json = nlohmann::json;

namespace {

// Holds the address of the clock's function, not a time, so each call reads the clock anew.
const auto Now = std::chrono::steady_clock::now;

// Far enough apart that the rate limit never applies.
std::chrono::steady_clock::time_point Later()
{
    // The static is set on the first call only and shared by every caller in the program. Each
    // call moves it on by two seconds, so the times run ahead of the real clock and no test that
    // uses them has to sleep.
    static auto t = Now();
    t += 2s;
    return t;
}

// Join writes the token through the pointer, and its result is tested as true or false. EXPECT
// rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
std::string JoinOne(Class& c)
{
    std::string token;
    EXPECT_TRUE(c.Join(&token));
    return token;
}

// With no exit given the field stays empty, which means a student who never leaves: the data file
// below writes that as 999.
Answer Entry(int entry, std::optional<int> exit = std::nullopt)
{
    Answer a;
    a.entry = entry;
    a.exit = exit;
    return a;
}

// The name must not exist yet in the directory when a new Class is made on it, so each test or
// case brings its own TempDir.
std::string Journal(const test::TempDir& dir, const std::string& name = "class.journal")
{
    return (dir.Path() / name).string();
}

}

// Each student's fate read off the run of the class's own population: a
// small class for each kind of fate.
TEST(ClassFates, EachFateIsReadOffTheClassesRun)
{
    // The student is an index into the answers, and so also into the tokens, as the loop below
    // joins and answers in the same order.
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        int student;
        Fate expected;
    };
    // Builds the expected fate of a student who answered. For the optional values empty and 0
    // differ: more = 0 says that no further student was needed, while an empty one says that there
    // is no such number to give.
    const auto fate = [](std::optional<int> joined, std::optional<int> left, bool atEnd, std::optional<int> more) {
        Fate f;
        f.answered = true;
        f.joined = joined;
        f.left = left;
        f.atEnd = atEnd;
        f.more = more;
        return f;
    };
    // The level at a step is the share of the class that was in at the step before, and a student
    // is in while it lies between entry and exit. With 0, 10 and 40, level 0 brings in the first,
    // one of three gives 33 and brings in the 10, two of three give 66 and bring in the 40: steps
    // 1, 2 and 3. With 0, 50 and 90 the run stops at 33. One more makes 66, enough for the 50, but
    // even both others give only 66 to the 90.
    const std::vector<Case> cases = {
        // 0, 10, 40 from 0: levels 0, 33, 66, 100.
        { "the first in", { Entry(0), Entry(10), Entry(40) }, 0, fate(1, {}, true, {}) },
        { "in at the second step", { Entry(0), Entry(10), Entry(40) }, 1, fate(2, {}, true, {}) },
        { "in at the third step", { Entry(0), Entry(10), Entry(40) }, 2, fate(3, {}, true, {}) },
        // 0, 50, 90: the level stays at 33; one more would bring in the 50.
        { "one more would have moved", { Entry(0), Entry(50), Entry(90) }, 1, fate({}, {}, false, 1) },
        { "not even all the others", { Entry(0), Entry(50), Entry(90) }, 2, fate({}, {}, false, {}) },
        // 0, 0, 40–60: the level jumps to 66, past the window.
        { "the level went past the exit", { Entry(0), Entry(0), Entry(40, 60) }, 2, fate({}, {}, false, 0) },
        // 0 and 40–90: levels 0, 50, 100, 50, 100 …: in at 2, out at 3, in at the end.
        { "in, out and in again", { Entry(0), Entry(40, 90) }, 1, fate(2, 3, true, {}) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        ClassSettings settings;
        settings.askExit = true;
        // A new class and a new journal for each case, since a closed class takes no more students
        // and a journal's name cannot be used twice.
        Class theClass(settings, Journal(dir));
        std::vector<std::string> tokens;
        for (const Answer& answer : c.answers) {
            tokens.push_back(JoinOne(theClass));
            ASSERT_TRUE(theClass.Give(tokens.back(), answer, Later()));
        }
        // Until Close there is no fate at all. This differs from a student who never answered, who
        // gets a fate after closing with answered false.
        EXPECT_FALSE(theClass.FateOf(tokens[0]).has_value()) << "no fate before the question closes";
        ASSERT_TRUE(theClass.Close());
        // Taken without a check, which relies on Close having succeeded just above: from then on
        // every token that joined has a fate.
        const Fate got = *theClass.FateOf(tokens[static_cast<std::size_t>(c.student)]);
        // Compared field by field, so that a failure shows which part of the fate is off.
        EXPECT_EQ(got.answered, c.expected.answered);
        EXPECT_EQ(got.joined, c.expected.joined);
        EXPECT_EQ(got.left, c.expected.left);
        EXPECT_EQ(got.atEnd, c.expected.atEnd);
        EXPECT_EQ(got.more, c.expected.more);
    }
}

// The saved file is read by the model as the class answered it, in the order
// of first answers, and a student who joined without answering is no member.
TEST(ClassFates, TheDataFileIsTheAnswersInTheOrderGiven)
{
    test::TempDir dir;
    ClassSettings settings;
    settings.askExit = true;
    Class theClass(settings, Journal(dir));
    // The joining order is a, b, silent, but b answers first below. The order of the file can
    // therefore only come from the answers.
    const std::string a = JoinOne(theClass), b = JoinOne(theClass), silent = JoinOne(theClass);
    ASSERT_TRUE(theClass.Give(b, Entry(30, 70), Later()));
    ASSERT_TRUE(theClass.Give(a, Entry(5), Later()));
    ASSERT_TRUE(theClass.Give(b, Entry(35, 80), Later()));  // a change keeps b first
    // Each line is the entry and exit pair written twice. The change from 30 70 to 35 80 replaces
    // b's line where it stood, and a's missing exit becomes 999.
    EXPECT_EQ(theClass.DataFileText(), "35 80 35 80\n5 999 5 999\n");
    // The pair is repeated so that the model finds the same thresholds whichever data set it is
    // told to read.
    for (int set = 0; set < DataSetCount; ++set) {
        const MemberList members = ListMembers(theClass.DataFileText(), set);
        EXPECT_EQ(members.EntryThreshold, (std::vector<std::int32_t> { 35, 5 }));
        EXPECT_EQ(members.ExitThreshold, (std::vector<std::int32_t> { 80, 999 }));
    }
    ASSERT_TRUE(theClass.Close());
    // The silent student still has a fate to read, marked as not answered, but is left out of the
    // population: two entries for three who joined.
    EXPECT_FALSE(theClass.FateOf(silent)->answered);
    EXPECT_EQ(theClass.Population()->entries.size(), 2u);
}

// Three lives of one journal: written by a new class, continued after a torn last line and closed,
// then read once more after the close.
TEST(ClassJournal, AClassContinuesFromItsJournal)
{
    test::TempDir dir;
    ClassSettings settings;
    settings.askNames = true;
    settings.size = 5;
    // A fraction shows that the start is not cut to a whole number, and 12.5 is exact in binary,
    // so EXPECT_EQ can compare it after its trip through the file.
    settings.start = 12.5;
    std::string code;
    std::vector<std::string> tokens;
    {
        // The inner block destroys this class before the file is appended to and resumed, so what
        // comes back can only come from the journal.
        Class theClass(settings, Journal(dir));
        code = theClass.Code();
        for (int i = 0; i < 3; ++i)
            tokens.push_back(JoinOne(theClass));
        Answer ann = Entry(10);
        ann.name = "ann";
        Answer bo = Entry(20);
        bo.name = "bo";
        // A student may name only pseudonyms already known to the class, so ann has to answer
        // before bo.
        bo.talks = { "ann" };
        ASSERT_TRUE(theClass.Give(tokens[0], ann, Later()));
        ASSERT_TRUE(theClass.Give(tokens[1], bo, Later()));
        // A second answer under the same token. On resuming, the later one must win (25, not 20)
        // and the student must still count once.
        bo.entry = 25;
        ASSERT_TRUE(theClass.Give(tokens[1], bo, Later()));
    }
    // A line cut short by a crash, never acknowledged, is dropped.
    std::ofstream(Journal(dir), std::ios::app) << "{\"answer\":\"" << tokens[2] << "\",\"ent";
    // The torn line has no newline at its end, which tells it from a damaged line in the middle of
    // the file: that one makes Resume throw, as the next test shows.
    auto resumed = Class::Resume(Journal(dir));
    EXPECT_EQ(resumed->Code(), code);
    EXPECT_EQ(resumed->Settings().size, 5);
    EXPECT_EQ(resumed->Settings().start, 12.5);
    EXPECT_TRUE(resumed->Settings().askNames);
    EXPECT_EQ(resumed->Joined(), 3);
    EXPECT_EQ(resumed->Answered(), 2);
    EXPECT_EQ(resumed->AnswerOf(tokens[1])->entry, 25);
    EXPECT_EQ(resumed->AnswerOf(tokens[1])->talks, std::vector<std::string> { "ann" });
    // The third student's join was a whole line and is kept, while the torn answer is not, so the
    // student can still give one.
    EXPECT_FALSE(resumed->AnswerOf(tokens[2]).has_value());
    // It goes on where it stopped, in the same journal.
    Answer cy = Entry(0);
    cy.name = "cy";
    ASSERT_TRUE(resumed->Give(tokens[2], cy, Later()));
    ASSERT_TRUE(resumed->Close());
    const std::string network = resumed->NetworkText();
    // The class lets go of its journal before another one is made from the same file.
    resumed.reset();
    auto again = Class::Resume(Journal(dir));
    EXPECT_TRUE(again->IsClosed());
    // The third answer reads back, so it was not simply written on behind the torn text: the two
    // together would have made one unreadable line.
    EXPECT_EQ(again->Answered(), 3);
    EXPECT_EQ(again->NetworkText(), network);
    // The tie that bo named gives one line. The third student named nobody and is named by nobody,
    // so that pseudonym does not appear.
    EXPECT_EQ(network, "ann bo\n");
    std::string late;
    // The close is in the journal too, so a class read back from it refuses newcomers just as
    // before.
    EXPECT_EQ(again->Join(&late).refusal, Refusal::Closed);
}

// The teacher's hand: a locked class takes no phone, a removed student's
// answer goes with them, and an answer sent again is taken once; all of it
// as the journal continues it.
TEST(ClassJournal, LockRemovalAndAnswersSentAgainContinue)
{
    test::TempDir dir;
    ClassSettings settings;
    settings.size = 3;
    std::vector<std::string> tokens;
    {
        Class theClass(settings, Journal(dir));
        for (int i = 0; i < 3; ++i)
            tokens.push_back(JoinOne(theClass));
        std::string fourth;
        EXPECT_EQ(theClass.Join(&fourth).refusal, Refusal::Full);
        ASSERT_TRUE(theClass.Give(tokens[0], Entry(10), Later(), 1));
        ASSERT_TRUE(theClass.Give(tokens[1], Entry(20), Later(), 1));
        const std::string before = test::ReadFile(dir.Path() / "class.journal");
        // Sent again after a lost connection, and an older one arriving late.
        EXPECT_TRUE(theClass.Give(tokens[1], Entry(20), Later(), 1));
        ASSERT_TRUE(theClass.Give(tokens[1], Entry(25), Later(), 3));
        EXPECT_TRUE(theClass.Give(tokens[1], Entry(22), Later(), 2));
        EXPECT_EQ(theClass.AnswerOf(tokens[1])->entry, 25);
        EXPECT_EQ(theClass.LastSequence(tokens[1]), 3);
        EXPECT_EQ(test::Lines(test::ReadFile(dir.Path() / "class.journal")).size(), test::Lines(before).size() + 1);
        // The first student removed: a place is free, their answer gone.
        const auto rows = theClass.Students();
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].number, 1);
        EXPECT_EQ(rows[0].answer, Entry(10));
        EXPECT_FALSE(rows[2].answer.has_value());
        EXPECT_EQ(theClass.Unanswered(), 1);
        ASSERT_TRUE(theClass.Remove(1));
        EXPECT_EQ(theClass.Remove(1).refusal, Refusal::UnknownToken);
        EXPECT_EQ(theClass.Give(tokens[0], Entry(30), Later()).refusal, Refusal::Removed);
        EXPECT_TRUE(theClass.WasRemoved(tokens[0]));
        EXPECT_EQ(theClass.Answered(), 1);
        EXPECT_EQ(theClass.DataFileText(), "25 999 25 999\n");
        // Locked: the free place stays free until joining opens again.
        EXPECT_TRUE(theClass.Lock(true));
        EXPECT_FALSE(theClass.Lock(true));
        std::string locked;
        EXPECT_EQ(theClass.Join(&locked).refusal, Refusal::Locked);
        EXPECT_TRUE(theClass.Give(tokens[2], Entry(40), Later()));
    }
    auto resumed = Class::Resume(Journal(dir));
    EXPECT_TRUE(resumed->IsLocked());
    EXPECT_EQ(resumed->Joined(), 2);
    EXPECT_EQ(resumed->DataFileText(), "25 999 25 999\n40 999 40 999\n");
    EXPECT_TRUE(resumed->WasRemoved(tokens[0]));
    EXPECT_EQ(resumed->LastSequence(tokens[1]), 3);
    EXPECT_TRUE(resumed->Give(tokens[1], Entry(5), Later(), 3));  // taken before the stop
    EXPECT_EQ(resumed->AnswerOf(tokens[1])->entry, 25);
    EXPECT_TRUE(resumed->Lock(false));
    std::string fresh;
    ASSERT_TRUE(resumed->Join(&fresh));
    EXPECT_EQ(resumed->Students().back().number, 4);  // numbers are never given twice
}

TEST(ClassJournal, WhatIsNoClassJournalIsRefusedAndLeftAlone)
{
    const std::string header = R"({"code":"0123456789abcdef","exit":false,"kind":"tolvane class journal","names":false,"size":3,"start":0,"teacher":"0123456789abcdef0123456789abcdef","version":1})";
    const std::string join = R"({"join":"00000000000000000000000000000001"})";
    const struct {
        const char* what;
        std::string text;
        const char* message;
    } cases[] = {
        { "a data file", "10 20 10 20\n", "line 1" },
        { "an empty file", "", "empty" },
        { "a damaged line", header + "\n" + join + "\n{\"answer\":\n" + join + "\n", "line 3" },
        { "an answer of nobody", header + "\n{\"answer\":\"00000000000000000000000000000009\",\"entry\":5}\n", "never joined" },
        { "an answer out of range", header + "\n" + join + "\n{\"answer\":\"00000000000000000000000000000001\",\"entry\":500}\n", "line 3" },
        { "a line after the close", header + "\n{\"close\":true}\n" + join + "\n", "closing" },
        { "more students than the size",
            header + "\n" + join + "\n" + R"({"join":"00000000000000000000000000000002"})" + "\n" + R"({"join":"00000000000000000000000000000003"})" + "\n"
                + R"({"join":"00000000000000000000000000000004"})" + "\n",
            "line 5" },
        { "another version", R"({"kind":"tolvane class journal","version":2})"
                             "\n",
            "version" },
        // Nothing is cut from a file that is no journal, even one whose last
        // line has no line break (a journal's torn line would be dropped).
        { "a config without its last line break", R"({"server":{"port":8080,"host":"0.0.0.0"},"debug":false})", "no whole line" },
        { "a text with a torn last line", "first line\nsecond", "line 1" },
        { "random bytes", std::string("\x8f\x01\xff\x13z\n\x02\xfe\xaa", 9), "line 1" },
        { "a size that would wrap", R"({"code":"0123456789abcdef","exit":false,"kind":"tolvane class journal","names":false,"size":4294967301,"start":0,"teacher":"0123456789abcdef0123456789abcdef","version":1})"
                                    "\n",
            "settings" },
        { "a port that would wrap", header + "\n" + R"({"port":4294967376})" + "\n", "no port" },
        { "a code that is no code", R"({"code":"../\u001b[2J0123456789","exit":false,"kind":"tolvane class journal","names":false,"size":3,"start":0,"teacher":"0123456789abcdef0123456789abcdef","version":1})"
                                    "\n",
            "settings" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const auto path = dir.Write("x.journal", c.text);
        try {
            Class::Resume(path.string());
            ADD_FAILURE() << "resumed";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
        EXPECT_EQ(test::ReadFile(path), c.text);
    }
    // One class at a time on a journal: a second, started while the first
    // runs, is refused and changes nothing; once the first is gone it goes on.
    {
        test::TempDir held;
        const std::string journal = (held.Path() / "held.journal").string();
        auto first = std::make_unique<Class>(ClassSettings {}, journal);
        const std::string before = test::ReadFile(journal);
        try {
            Class::Resume(journal);
            ADD_FAILURE() << "resumed beside a running class";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("held by a class that is still running"), std::string::npos) << error.what();
        }
        EXPECT_EQ(test::ReadFile(journal), before);
        first.reset();
        EXPECT_NO_THROW(Class::Resume(journal));
    }
    // A continued class's data file keeps to the rule of a new one's: an
    // existing file (or a link's target) is replaced only when asked.
    {
        test::TempDir room;
        const std::string journal = (room.Path() / "lesson.journal").string();
        Class(ClassSettings {}, journal);
        const auto existing = room.Write("existing.txt", "a teacher's own notes\n");
        std::filesystem::create_symlink(existing, room.Path() / "link.txt");
        for (const char* name : { "existing.txt", "link.txt" }) {
            SCOPED_TRACE(name);
            ClassFiles files;
            files.journal = journal;
            files.data = (room.Path() / name).string();
            EXPECT_ANY_THROW(OpenClassroom(std::nullopt, files, ServerOptions {}, Replace::Never));
            EXPECT_EQ(test::ReadFile(existing), "a teacher's own notes\n");
        }
        ClassFiles files;
        files.journal = journal;
        files.data = existing.string();
        auto replaced = OpenClassroom(std::nullopt, files, ServerOptions {}, Replace::Always);
        EXPECT_TRUE(replaced.continued);
    }
    // A new class never takes over a file at its journal's name.
    test::TempDir dir;
    const auto kept = dir.Write("class.journal", "notes\n");
    EXPECT_THROW(Class(ClassSettings {}, kept.string()), std::runtime_error);
    EXPECT_EQ(test::ReadFile(kept), "notes\n");
}

TEST(ClassNames, PseudonymsAreNamesAndNothingMore)
{
    for (const char* good : { "ann", "Bo_2", "x.y-z", "さくら", "Zoë", "李", "Nguyễn", "क्षत्रिय", "Ολγα", "\u2764\uFE0F", "a\u0301\u0302\u0303" })
        EXPECT_FALSE(PseudonymProblem(good).has_value()) << good;
    const struct {
        const char* name;
        const char* why;
    } bad[] = {
        { "", "needed" },
        { "ann bo", "'-'" },
        { "a\tb", "'-'" },
        { "<b>", "'-'" },
        { "a,b", "'-'" },
        { "#1", "'-'" },
        { "\"q\"", "'-'" },
        { "ann\u3000bo", "blank" },
        { "\xff\xfe", "UTF-8" },
        { "\xc0\xaf", "UTF-8" },
        { "abcdefghijklmnopqrstuvwxy", "at most" },
        // What shows as nothing, or as a blank.
        { "An\u00ADna", "invisible" },
        { "An\u034Fna", "invisible" },
        { "\u3164", "invisible" },
        { "\u2800", "blank" },
        { "\u2800\u2800x", "blank" },
        { "ann\U000E0041", "invisible" },
        { "A\uFE00nna", "invisible" },
        { "an\u200Bna", "invisible" },
        { "an\u200Dna", "invisible" },
        { "\u202Eanna", "invisible" },
        { "\uFFA0", "invisible" },
        // A tower of accents.
        { "a\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0301", "marks" },
        { "\u0301", "a letter" },
        { "._-", "a letter" },
    };
    for (const auto& [name, why] : bad) {
        const auto problem = PseudonymProblem(name);
        ASSERT_TRUE(problem.has_value()) << name;
        EXPECT_NE(problem->find(why), std::string::npos) << name << ": " << *problem;
    }
}

// Two pseudonyms that look alike are one: case, width, another script's
// look-alike letters.
TEST(ClassNames, NamesThatLookAlikeAreOneName)
{
    test::TempDir dir;
    ClassSettings settings;
    settings.askNames = true;
    Class theClass(settings, Journal(dir));
    const std::string anna = JoinOne(theClass), other = JoinOne(theClass);
    Answer answer = Entry(10);
    answer.name = "Anna";
    ASSERT_TRUE(theClass.Give(anna, answer, Later()));
    for (const char* alike : { "anna", "ANNA", "\uFF21\uFF2E\uFF2E\uFF21", "\u0410nna", "Аnnа" }) {
        answer.name = alike;
        EXPECT_EQ(theClass.Give(other, answer, Later()).refusal, Refusal::NameTaken) << alike;
    }
    answer.name = "Anne";
    EXPECT_TRUE(theClass.Give(other, answer, Later()));
    // Nor may one talk to oneself under another look.
    answer.name = "Anne";
    answer.talks = { "Anna" };
    EXPECT_TRUE(theClass.Give(other, answer, Later()));
    answer.name = "Anna";
    answer.talks = { "Anne" };
    EXPECT_TRUE(theClass.Give(anna, answer, Later()));
}

namespace {

// A class with its server on loopback, and requests to it.
class OpenRoom {
public:
    explicit OpenRoom(ClassSettings settings, ServerOptions options = {})
        : theClass(settings, Journal(dir))
        , server(theClass, options)
    {
        const auto student = test::ParseAddress(server.StudentAddress());
        base = student->path;
        port = student->port;
        projector = test::ParseAddress(server.ProjectorAddress())->path;
    }
    test::HttpReply Post(const std::string& path, const std::string& body, const std::string& from = "127.0.0.1")
    {
        test::HttpRequest request;
        request.method = "POST";
        request.target = path;
        request.body = body;
        request.from = from;
        return test::Send("127.0.0.1", port, request);
    }
    test::HttpReply Get(const std::string& path)
    {
        test::HttpRequest request;
        request.target = path;
        return test::Send("127.0.0.1", port, request);
    }
    std::string Join(const std::string& from = "127.0.0.1")
    {
        const auto reply = Post(base + "join", "{}", from);
        EXPECT_EQ(reply.status, 200) << reply.body;
        return json::parse(reply.body).value("token", "");
    }
    std::string Journal(const test::TempDir& d) { return (d.Path() / "class.journal").string(); }

    // The order of these three matters. The class needs the directory for its journal and the
    // server needs the class, and they are destroyed the other way round: the server stops first
    // and the directory goes last.
    test::TempDir dir;
    Class theClass;
    Server server;
    std::string base;
    std::string projector;
    std::uint16_t port = 0;
};

// The extra text is put in unescaped right behind the entry's number. That lets a test add fields,
// or change the number itself: 20 followed by ".5" is sent as 20.5.
std::string AnswerBody(const std::string& token, int entry, const std::string& more = {})
{
    return "{\"token\":\"" + token + "\",\"entry\":" + std::to_string(entry) + more + "}";
}

}

TEST(ClassProtocol, JoinAnswerChangeCloseAndFate)
{
    ClassSettings settings;
    settings.askExit = true;
    OpenRoom room(settings);
    EXPECT_EQ(room.Get(room.base).status, 200);
    EXPECT_NE(room.Get(room.base).body.find("student.js"), std::string::npos);
    const std::string first = room.Join(), second = room.Join();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_NE(first, second);
    EXPECT_EQ(room.Post(room.base + "answer", AnswerBody(first, 0, ",\"exit\":null")).status, 200);
    EXPECT_EQ(room.Post(room.base + "answer", AnswerBody(second, 90, ",\"exit\":95")).status, 200);
    EXPECT_EQ(room.Post(room.base + "answer", AnswerBody(second, 50, ",\"exit\":null")).status, 200);  // changed
    // Acknowledged once on the disk: every line written is synced by the reply.
    EXPECT_EQ(room.theClass.SyncedLines(), room.theClass.WrittenLines());
    EXPECT_GE(room.theClass.WrittenLines(), 6);
    const json me = json::parse(room.Post(room.base + "me", "{\"token\":\"" + second + "\"}").body);
    EXPECT_EQ(me["answer"]["entry"], 50);
    EXPECT_TRUE(me["answer"]["exit"].is_null());
    EXPECT_EQ(me["state"], "open");

    // The projector sees the count and the histogram.
    const json status = json::parse(room.Get(room.projector + "status").body);
    EXPECT_EQ(status["answered"], 2);
    EXPECT_EQ(status["entries"][0], 1);
    EXPECT_EQ(status["entries"][50], 1);
    EXPECT_EQ(status["entries"][90], 0);

    // A phone listening hears its fate when the teacher closes the question.
    test::EventStream events("127.0.0.1", room.port, room.base + "events?token=" + second, "127.0.0.1");
    ASSERT_TRUE(events.Open());
    EXPECT_EQ(room.Post(room.projector + "close", "{}").status, 200);
    const auto fate = events.Next("fate", 10s);
    ASSERT_TRUE(fate.has_value());
    // 0 and 50 from 0: levels 0, 50, 100 …: the second joins at step 2.
    const json heard = json::parse(*fate);
    EXPECT_EQ(heard["joined"], 2);
    EXPECT_EQ(heard["end"], true);
    EXPECT_EQ(json::parse(room.Post(room.base + "me", "{\"token\":\"" + second + "\"}").body)["fate"], heard);
}

// Every bad request gets its status and leaves the class and its journal as
// they were.
TEST(ClassProtocol, EveryBadRequestIsRefusedAndChangesNothing)
{
    ClassSettings settings;
    settings.askNames = true;
    settings.size = 3;
    OpenRoom room(settings);
    const std::string ann = room.Join(), bo = room.Join();
    ASSERT_EQ(room.Post(room.base + "answer", AnswerBody(ann, 20, ",\"name\":\"ann\"")).status, 200);
    std::this_thread::sleep_for(1100ms);
    const std::string other = "/c/" + std::string(16, 'z') + "/";
    // A browser's request as another site's page makes it: a form's body
    // type, and the page's own origin.
    const auto posted = [&](const std::string& target, const std::string& type, const std::string& origin, const std::string& body) {
        test::HttpRequest r;
        r.raw = "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(room.port) + "\r\nConnection: close\r\nContent-Type: " + type
            + "\r\n" + (origin.empty() ? std::string() : "Origin: " + origin + "\r\n") + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        return test::Send("127.0.0.1", room.port, r);
    };
    const struct {
        const char* what;
        std::function<test::HttpReply()> request;
        int status;
    } cases[] = {
        { "a body over 4 KB", [&] { return room.Post(room.base + "answer", AnswerBody(bo, 20, ",\"name\":\"" + std::string(5000, 'b') + "\"")); }, 413 },
        { "malformed JSON", [&] { return room.Post(room.base + "answer", "{\"token\":\"" + bo + "\",\"entry\":"); }, 400 },
        { "no JSON object", [&] { return room.Post(room.base + "answer", "[1,2]"); }, 400 },
        { "an unknown field", [&] { return room.Post(room.base + "answer", AnswerBody(bo, 20, ",\"name\":\"bo\",\"admin\":true")); }, 400 },
        { "a level that is no whole number", [&] { return room.Post(room.base + "answer", AnswerBody(bo, 20, ".5,\"name\":\"bo\"")); }, 400 },
        { "an entry above 100", [&] { return room.Post(room.base + "answer", AnswerBody(bo, 101, ",\"name\":\"bo\"")); }, 422 },
        { "an entry below 0", [&] { return room.Post(room.base + "answer", AnswerBody(bo, -1, ",\"name\":\"bo\"")); }, 422 },
        { "an exit not asked", [&] { return room.Post(room.base + "answer", AnswerBody(bo, 20, ",\"exit\":50,\"name\":\"bo\"")); }, 422 },
        { "no pseudonym", [&] { return room.Post(room.base + "answer", AnswerBody(bo, 20)); }, 422 },
        { "a pseudonym with a blank", [&] { return room.Post(room.base + "answer", AnswerBody(bo, 20, ",\"name\":\"b o\"")); }, 422 },
        { "a pseudonym taken", [&] { return room.Post(room.base + "answer", AnswerBody(bo, 20, ",\"name\":\"ANN\"")); }, 409 },
        { "talks to nobody known", [&] { return room.Post(room.base + "answer", AnswerBody(bo, 20, ",\"name\":\"bo\",\"talks\":[\"cy\"]")); }, 422 },
        { "talks to oneself", [&] { return room.Post(room.base + "answer", AnswerBody(bo, 20, ",\"name\":\"bo\",\"talks\":[\"bo\"]")); }, 422 },
        { "talks to six", [&] { return room.Post(room.base + "answer", AnswerBody(bo, 20, ",\"name\":\"bo\",\"talks\":[\"a\",\"b\",\"c\",\"d\",\"e\",\"f\"]")); }, 422 },
        { "a wrong token", [&] { return room.Post(room.base + "answer", AnswerBody(std::string(32, 'a'), 20, ",\"name\":\"bo\"")); }, 403 },
        { "a wrong class code", [&] { return room.Post(other + "answer", AnswerBody(bo, 20, ",\"name\":\"bo\"")); }, 404 },
        { "a wrong teacher key", [&] { return room.Post("/t/" + std::string(32, '0') + "/close", "{}"); }, 404 },
        { "a GET where a POST belongs", [&] { return room.Get(room.base + "answer"); }, 405 },
        { "an answer as another site's form sends it (text/plain)",
            [&] { return posted(room.base + "answer", "text/plain", "", AnswerBody(bo, 20, ",\"name\":\"bo\"")); }, 415 },
        { "a join as a form (urlencoded)", [&] { return posted(room.base + "join", "application/x-www-form-urlencoded", "", "x=1"); }, 415 },
        { "JSON from another site's page", [&] { return posted(room.base + "answer", "application/json", "http://elsewhere.example", AnswerBody(bo, 20, ",\"name\":\"bo\"")); }, 403 },
        { "a token named twice", [&] { return room.Post(room.base + "answer", "{\"token\":\"" + ann + "\",\"entry\":5,\"name\":\"bo\",\"token\":\"" + bo + "\"}"); }, 400 },
        { "a fate stream without a token", [&] { return room.Get(room.base + "events?token=x"); }, 403 },
        { "a path beyond the pages", [&] { return room.Get(room.base + "../../etc/passwd"); }, 404 },
        { "a header over 8 KB", [&] {
             test::HttpRequest r;
             r.raw = "GET " + room.base + " HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(9000, 'x') + "\r\n\r\n";
             return test::Send("127.0.0.1", room.port, r);
         },
            431 },
        { "no HTTP at all", [&] {
             test::HttpRequest r;
             r.raw = "HELLO THERE\r\n\r\n";
             return test::Send("127.0.0.1", room.port, r);
         },
            400 },
    };
    const std::string journalBefore = test::ReadFile(room.dir.Path() / "class.journal");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const test::HttpReply reply = c.request();
        EXPECT_EQ(reply.status, c.status) << reply.body;
        if (reply.status >= 400 && reply.headers.find("application/json") != std::string::npos) {
            EXPECT_FALSE(json::parse(reply.body, nullptr, false).value("error", "").empty()) << reply.body;
        }
        EXPECT_EQ(room.theClass.Answered(), 1);
        EXPECT_FALSE(room.theClass.AnswerOf(bo).has_value());
        EXPECT_EQ(test::ReadFile(room.dir.Path() / "class.journal"), journalBefore);
    }

    // Too fast: two answers in a second are taken, the third is not.
    EXPECT_EQ(room.Post(room.base + "answer", AnswerBody(bo, 30, ",\"name\":\"bo\"")).status, 200);
    EXPECT_EQ(room.Post(room.base + "answer", AnswerBody(bo, 31, ",\"name\":\"bo\"")).status, 200);
    const auto fast = room.Post(room.base + "answer", AnswerBody(bo, 32, ",\"name\":\"bo\""));
    EXPECT_EQ(fast.status, 429);
    EXPECT_NE(fast.headers.find("Retry-After"), std::string::npos);
    EXPECT_EQ(room.theClass.AnswerOf(bo)->entry, 31);

    // Too many students: the class of three is full.
    room.Join();
    EXPECT_EQ(room.Post(room.base + "join", "{}").status, 403);
    EXPECT_EQ(room.theClass.Joined(), 3);

    // After closing: no answer, no join.
    EXPECT_EQ(room.Post(room.projector + "close", "{}").status, 200);
    const std::string closed = test::ReadFile(room.dir.Path() / "class.journal");
    std::this_thread::sleep_for(1100ms);
    EXPECT_EQ(room.Post(room.base + "answer", AnswerBody(bo, 40, ",\"name\":\"bo\"")).status, 409);
    EXPECT_EQ(room.theClass.AnswerOf(bo)->entry, 31);
    EXPECT_EQ(test::ReadFile(room.dir.Path() / "class.journal"), closed);
}

// Connections that have shown nothing are let go, the idlest first, before
// a phone that has joined is turned away: held connections from many
// addresses, or from one, never keep a class out. A connection that sends
// half a request and nothing more is closed.
TEST(ClassAdmission, ConnectionsThatShowNothingNeverCrowdOutStudents)
{
    ServerOptions options;
    options.connectionsPerAddress = 4;
    options.idle = 3s;
    ClassSettings settings;
    settings.size = 10;  // room for 2 × 10 + 64 = 84 connections that show nothing
    OpenRoom room(settings, options);
    std::vector<std::unique_ptr<test::HeldConnection>> held;
    for (int address = 1; address <= 30; ++address)
        for (int i = 0; i < 4; ++i) {
            held.push_back(std::make_unique<test::HeldConnection>("127.0.0.1", room.port, "127.0.2." + std::to_string(address)));
            ASSERT_TRUE(held.back()->Connected());
        }
    // Ten students from addresses of their own: each joins, answers and
    // holds its fate stream.
    std::vector<std::unique_ptr<test::EventStream>> streams;
    for (int i = 0; i < 10; ++i) {
        const std::string from = "127.0.3." + std::to_string(i + 1);
        const auto joined = room.Post(room.base + "join", "{}", from);
        ASSERT_EQ(joined.status, 200) << joined.body;
        const std::string token = json::parse(joined.body)["token"];
        EXPECT_EQ(room.Post(room.base + "answer", AnswerBody(token, 10 * i), from).status, 200);
        streams.push_back(std::make_unique<test::EventStream>("127.0.0.1", room.port, room.base + "events?token=" + token, from));
        EXPECT_TRUE(streams.back()->Open()) << i;
    }
    EXPECT_EQ(room.theClass.Answered(), 10);
    // The streams are kept; of the held ones, no more than the door's room.
    int open = 0;
    for (auto& connection : held)
        open += connection->StillOpen(100ms);
    EXPECT_LE(open, 84);
    for (auto& stream : streams)
        EXPECT_TRUE(stream->Open());
    // Streams hear the fates: none was let go.
    EXPECT_EQ(room.Post(room.projector + "close", "{}").status, 200);
    for (auto& stream : streams)
        EXPECT_TRUE(stream->Next("fate", 10s).has_value());

    // Half a request, then nothing: the server closes the connection.
    test::HttpRequest idle;
    idle.raw = "GET " + room.base + " HTTP/1.1\r\n";
    idle.from = "127.0.0.9";
    idle.deadline = 8s;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(test::Send("127.0.0.1", room.port, idle).status, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 6s) << "the idle connection was kept";
}

// An address that opens connections faster than any class does is told so,
// in words true to the cause and whole.
TEST(ClassAdmission, ARefusalSaysItsCauseWhole)
{
    ServerOptions options;
    options.newConnectionsPerSecond = 1;
    ClassSettings settings;
    settings.size = 1;  // 2 × 1 + 64 = 66 new connections at once
    OpenRoom room(settings, options);
    std::vector<std::unique_ptr<test::HeldConnection>> held;
    for (int i = 0; i < 66; ++i)
        held.push_back(std::make_unique<test::HeldConnection>("127.0.0.1", room.port, "127.0.0.70"));
    test::HttpRequest request;
    request.target = room.base;
    request.from = "127.0.0.70";
    const auto refused = test::Send("127.0.0.1", room.port, request);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body, "too many new connections from this address; try again in a moment");
    EXPECT_NE(refused.headers.find("Content-Length: " + std::to_string(refused.body.size())), std::string::npos) << refused.headers;
    // Another address is served all the while.
    request.from = "127.0.0.71";
    EXPECT_EQ(test::Send("127.0.0.1", room.port, request).status, 200);
}

// A phone is one student: joining again on its connection gives its token,
// and one address brings a few phones at a time (then says why it waits),
// so that one person cannot fill the class. The teacher locks joining and
// removes a student, and sees who joined without answering.
TEST(ClassAdmission, OnePersonCannotFillTheClass)
{
    ClassSettings settings;
    settings.size = 40;
    OpenRoom room(settings);
    // Two joins on one keep-alive connection: one token.
    test::HttpRequest twice;
    const std::string join = "POST " + room.base + "join HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: 2\r\n";
    twice.raw = join + "\r\n{}" + join + "Connection: close\r\n\r\n{}";
    twice.from = "127.0.0.60";
    const auto both = test::Send("127.0.0.1", room.port, twice);
    ASSERT_EQ(both.status, 200);
    EXPECT_EQ(room.theClass.Joined(), 1);
    // From one address, each on a connection of its own: a few at once, then
    // a wait said as such.
    int joined = 1, waited = 0;
    std::string lastRefusal;
    for (int i = 0; i < 30; ++i) {
        const auto reply = room.Post(room.base + "join", "{}", "127.0.0.61");
        joined += reply.status == 200;
        if (reply.status == 429) {
            ++waited;
            lastRefusal = reply.body;
            EXPECT_NE(reply.headers.find("Retry-After"), std::string::npos);
        }
    }
    EXPECT_EQ(joined, 21);
    EXPECT_EQ(waited, 10);
    EXPECT_NE(lastRefusal.find("from this address"), std::string::npos) << lastRefusal;
    EXPECT_EQ(room.Post(room.base + "join", "{}", "127.0.0.62").status, 200);

    // 22 joined, none answered; one answers.
    const std::string ann = room.Join("127.0.0.63");
    ASSERT_EQ(room.Post(room.base + "answer", AnswerBody(ann, 30)).status, 200);
    json status = json::parse(room.Get(room.projector + "status").body);
    EXPECT_EQ(status["joined"], 23);
    EXPECT_EQ(status["unanswered"], 22);
    // Locked: no new phone; those in still answer.
    ASSERT_EQ(room.Post(room.projector + "lock", R"({"locked":true})").status, 200);
    const auto refused = room.Post(room.base + "join", "{}", "127.0.0.64");
    EXPECT_EQ(refused.status, 403);
    EXPECT_NE(refused.body.find("no more phones"), std::string::npos) << refused.body;
    // The students, by number: the last is ann, who answered.
    const json students = json::parse(room.Get(room.projector + "students").body);
    ASSERT_EQ(students["students"].size(), 23u);
    EXPECT_EQ(students["students"][22]["entry"], 30);
    EXPECT_EQ(students["locked"], true);
    // Removed: her answer goes, and her phone hears why.
    ASSERT_EQ(room.Post(room.projector + "remove", R"({"student":23})").status, 200);
    EXPECT_EQ(room.theClass.Answered(), 0);
    EXPECT_EQ(room.Post(room.base + "me", "{\"token\":\"" + ann + "\"}").status, 410);
    EXPECT_EQ(room.Post(room.base + "answer", AnswerBody(ann, 40)).status, 410);
    EXPECT_EQ(room.Get(room.base + "events?token=" + ann).status, 410);
    EXPECT_EQ(room.Post(room.projector + "remove", R"({"student":23})").status, 404);
    EXPECT_EQ(room.Post(room.projector + "lock", R"({"locked":"yes"})").status, 400);
    ASSERT_EQ(room.Post(room.projector + "lock", R"({"locked":false})").status, 200);
    EXPECT_EQ(room.Post(room.base + "join", "{}", "127.0.0.64").status, 200);
}

// An answer sent again (a phone whose connection went before the reply)
// is taken once, and the reply says what the class holds.
TEST(ClassProtocol, AnAnswerSentAgainIsTakenOnce)
{
    OpenRoom room(ClassSettings {});
    const std::string token = room.Join();
    const auto first = room.Post(room.base + "answer", AnswerBody(token, 37, ",\"seq\":1"));
    ASSERT_EQ(first.status, 200);
    const std::string journal = test::ReadFile(room.dir.Path() / "class.journal");
    const auto again = room.Post(room.base + "answer", AnswerBody(token, 37, ",\"seq\":1"));
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(json::parse(again.body)["answer"]["entry"], 37);
    EXPECT_EQ(test::ReadFile(room.dir.Path() / "class.journal"), journal);
    // A later one counts even within the second; an older one is no change.
    const auto later = room.Post(room.base + "answer", AnswerBody(token, 61, ",\"seq\":2"));
    EXPECT_EQ(json::parse(later.body)["seq"], 2);
    const auto late = room.Post(room.base + "answer", AnswerBody(token, 50, ",\"seq\":1"));
    EXPECT_EQ(late.status, 200);
    EXPECT_EQ(json::parse(late.body)["answer"]["entry"], 61);
    EXPECT_EQ(room.theClass.AnswerOf(token)->entry, 61);
    EXPECT_EQ(json::parse(room.Post(room.base + "me", "{\"token\":\"" + token + "\"}").body)["seq"], 2);
    for (const char* bad : { ",\"seq\":0", ",\"seq\":-1", ",\"seq\":1.5", ",\"seq\":\"3\"", ",\"seq\":9007199254740993" })
        EXPECT_EQ(room.Post(room.base + "answer", AnswerBody(token, 5, bad)).status, 400) << bad;
}

// An exit at the entry is refused with the rule, not a false statement.
TEST(ClassProtocol, AnExitAtTheEntrySaysTheRule)
{
    std::string token;
    Answer answer;
    const Outcome same = Class::ParseAnswer(R"({"token":"t","entry":40,"exit":40})", &token, &answer);
    EXPECT_EQ(same.refusal, Refusal::OutOfRange);
    EXPECT_NE(same.message.find("must be above the level to join at"), std::string::npos) << same.message;
    EXPECT_TRUE(Class::ParseAnswer(R"({"token":"t","entry":40,"exit":41})", &token, &answer));
}

// A student types the short address and the code from the board; wrong
// codes from everyone together are few a second.
TEST(ClassProtocol, TheShortAddressAndItsCodeLeadToTheClass)
{
    OpenRoom room(ClassSettings {});
    const std::string code = room.theClass.JoinCode();
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(TypedJoinCode(ShownJoinCode(code)), code);
    const auto page = room.Get("/");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("join.js"), std::string::npos);
    std::string upper = ShownJoinCode(code);
    upper.erase(std::remove(upper.begin(), upper.end(), ' '), upper.end());
    const auto right = room.Get("/" + upper);
    EXPECT_EQ(right.status, 303);
    EXPECT_NE(right.headers.find("Location: " + room.base), std::string::npos) << right.headers;
    EXPECT_EQ(room.Get("/robots.txt").status, 404);
    // A wrong code is sent back to the page with what was typed; after the
    // many a class ever needs, a wait.
    std::string wrong = code;
    wrong[0] = wrong[0] == '2' ? '3' : '2';
    int back = 0, waited = 0;
    for (int i = 0; i < 40; ++i) {
        const auto reply = room.Get("/" + wrong);
        back += reply.status == 303 && reply.headers.find("Location: /?wrong=") != std::string::npos;
        waited += reply.status == 429;
    }
    EXPECT_EQ(back, 30);
    EXPECT_EQ(waited, 10);
    EXPECT_EQ(room.Get("/" + upper).status, 303);  // the right code still leads on
}

// The teacher's address sets the key in a cookie and leads on to an
// address without it: what the projector shows on the wall is no key.
TEST(ClassProtocol, TheProjectedAddressHoldsNoKey)
{
    OpenRoom room(ClassSettings {});
    const std::string key = room.theClass.TeacherKey();
    const auto opened = room.Get(room.projector);
    ASSERT_EQ(opened.status, 303);
    EXPECT_NE(opened.headers.find("Location: /p/"), std::string::npos);
    EXPECT_NE(opened.headers.find("Set-Cookie: tolvane-teacher=" + key + "; Path=/p/; HttpOnly; SameSite=Strict"), std::string::npos)
        << opened.headers;
    const auto withCookie = [&](const std::string& method, const std::string& target, const std::string& cookie) {
        test::HttpRequest r;
        r.raw = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(room.port) + "\r\nConnection: close\r\n"
            + (cookie.empty() ? "" : "Cookie: theme=dark; tolvane-teacher=" + cookie + "\r\n")
            + (method == "POST" ? "Content-Type: application/json\r\nContent-Length: 2\r\n\r\n{}" : "\r\n");
        return test::Send("127.0.0.1", room.port, r);
    };
    const auto page = withCookie("GET", "/p/", key);
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body.find(key), std::string::npos);
    const auto status = withCookie("GET", "/p/status", key);
    EXPECT_EQ(status.status, 200);
    EXPECT_EQ(status.body.find(key), std::string::npos);
    EXPECT_EQ(withCookie("GET", "/p/status", "").status, 403);
    EXPECT_EQ(withCookie("GET", "/p/status", std::string(32, '0')).status, 403);
    EXPECT_EQ(withCookie("POST", "/p/close", "").status, 403);
    EXPECT_FALSE(room.theClass.IsClosed());
    EXPECT_EQ(withCookie("POST", "/p/close", key).status, 200);
    EXPECT_TRUE(room.theClass.IsClosed());
}

// A class continued listens where it listened: on this machine alone when
// it began so, over HTTPS only as HTTPS.
TEST(ClassJournal, AContinuedClassListensWhereItDid)
{
    test::TempDir dir;
    ClassFiles files { (dir.Path() / "class.txt").string(), {}, {} };
    ServerOptions options;
    options.address = "127.0.0.1";
    std::uint16_t port = 0;
    {
        Classroom room = OpenClassroom(ClassSettings {}, files, options, Replace::Never);
        port = room.server->Port();
        files = room.files;
    }
    const ServerOptions unnamed = [] {
        ServerOptions none;
        none.address.clear();
        return none;
    }();
    {
        Classroom room = OpenClassroom(std::nullopt, { {}, {}, files.journal }, unnamed, Replace::Always);
        EXPECT_EQ(room.server->StudentAddress().rfind("http://127.0.0.1:" + std::to_string(port) + "/", 0), 0u) << room.server->StudentAddress();
        EXPECT_EQ(room.theClass->LastListening(), (Listening { "127.0.0.1", port, false }));
        ASSERT_TRUE(room.before.has_value());
        EXPECT_EQ(*room.before, (Listening { "127.0.0.1", port, false }));
    }
    // A journal whose class was served over HTTPS is not continued as HTTP.
    std::ofstream(files.journal, std::ios::app) << "{\"listen\":{\"address\":\"127.0.0.1\",\"https\":true,\"port\":" << port << "}}\n";
    try {
        OpenClassroom(std::nullopt, { {}, {}, files.journal }, unnamed, Replace::Always);
        ADD_FAILURE() << "an HTTPS class continued as HTTP";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("HTTPS"), std::string::npos) << error.what();
    }
}

// The journal and the saved files hold the answers and the pseudonyms the
// students typed: no address, no device, nothing else a phone sent.
TEST(ClassPrivacy, TheFilesHoldNoAddressesOrDevices)
{
    ClassSettings settings;
    settings.askNames = true;
    settings.askExit = true;
    OpenRoom room(settings);
    std::vector<std::string> tokens;
    const char* names[] = { "kiwi", "さくら", "Zoë" };
    for (int i = 0; i < 3; ++i) {
        const std::string from = "127.0.0." + std::to_string(40 + i);
        tokens.push_back(room.Join(from));
        test::HttpRequest request;
        request.method = "POST";
        request.target = room.base + "answer";
        request.from = from;
        request.raw = "POST " + request.target + " HTTP/1.1\r\nHost: phone.local\r\nUser-Agent: SecretPhone/9 (device-of-student-" + std::to_string(i)
            + ")\r\nX-Forwarded-For: 10.1.2.3\r\nCookie: session=private\r\nContent-Type: application/json\r\nConnection: close\r\n";
        const std::string body = AnswerBody(tokens.back(), 10 * i, ",\"exit\":null,\"name\":" + test::JsonText(names[i]) + (i > 0 ? ",\"talks\":[\"kiwi\"]" : ""));
        *request.raw += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        ASSERT_EQ(test::Send("127.0.0.1", room.port, request).status, 200);
    }
    ASSERT_TRUE(room.theClass.Close());
    const std::string journal = test::ReadFile(room.dir.Path() / "class.journal");
    for (const std::string& text : { journal, room.theClass.DataFileText(), room.theClass.NetworkText() })
        for (const char* secret : { "127.0.0.4", "10.1.2.3", "SecretPhone", "device-of", "phone.local", "session", "private" })
            EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in:\n"
                                                            << text;
    // Line by line: only the class's own fields, and names only as typed.
    const std::set<std::string> allowed = { "kind", "version", "code", "teacher", "exit", "names", "size", "start", "join", "answer", "entry",
        "name", "talks", "close", "port", "short", "listen", "seq" };
    for (const std::string& line : test::Lines(journal)) {
        const json value = json::parse(line);
        for (const auto& item : value.items())
            EXPECT_TRUE(allowed.count(item.key())) << item.key();
        if (value.contains("name")) {
            EXPECT_TRUE(std::find(std::begin(names), std::end(names), value["name"].get<std::string>()) != std::end(names));
        }
    }
    EXPECT_EQ(room.theClass.DataFileText().find_first_not_of("0123456789 \n"), std::string::npos);
}
