// A class of simulated students over loopback, for the load test, the
// crash test and the benchmark: each student joins, answers and changes the
// answer, and listens for its fate; then every answer is checked to have
// been counted exactly once, the saved data file against the answers, and
// every fate against the companion's run of that file.
//
//   class_load STUDENT_ADDRESS PROJECTOR_ADDRESS [options]
//     --students N      simulated students (default 300)
//     --rounds R        answers each student gives (default 2: answer, change)
//     --addresses A     loopback addresses the students come from (default 60)
//     --exit            the class asks "…before you leave?"
//     --names           the class asks for pseudonyms (each student's "s<number>")
//     --close           close the question and wait for every fate
//     --verify-me       ask the server for each student's answer at the end
//     --data FILE       the data file the class saves when it closes
//     --companion CLI   check every fate against `CLI sim` of that file
//     --start L         the level the class's run starts from (default 0)
//     --deadline S      give up after S seconds (default 60)
//     --report FILE     the measures as JSON
//     --baseline        instead of answering, ask for an address the class
//                       does not have (404): the same requests without the
//                       class's work, for the benchmark's baseline
// Exit status 0 when every check holds.

#include "tests/classroom/HttpClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

using namespace tolvane::test;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// The equality takes in the exit too, so an answer with the same entry but another exit counts as
// a different one when `held` is compared at the end.
struct Given {
    int entry = 0;
    // Empty when the student never leaves. Where a plain number is needed (map keys, the data
    // file, the fate's reckoning) 999 takes its place, above any whole percent a level can have.
    std::optional<int> exit;
    bool operator==(const Given&) const = default;
};

// Each thread writes only its own element, so there is no lock. The main thread reads `problem`
// and `fate` after joining the threads.
struct Student {
    std::string token;
    std::string from;
    std::optional<Given> acked;     // the last answer the server acknowledged
    // Answers that got no reply or a 503: the server may hold one of these instead of `acked`, and
    // --verify-me accepts either. The same answer may stand here several times, which does no harm
    // to a search.
    std::vector<Given> unacked;     // sent after it without an acknowledgement
    std::vector<double> latencies;  // milliseconds, answers that were acknowledged
    std::optional<json> fate;
    // Empty while all went well. The threads leave their words here, and the main thread turns
    // them into failures once they are joined.
    std::string problem;
};

struct Options {
    Address student;
    Address projector;
    int students = 300;
    int rounds = 2;
    int addresses = 60;
    bool exit = false;
    bool close = false;
    bool verifyMe = false;
    std::string data;
    std::string companion;
    double start = 0;
    int deadline = 60;
    std::string report;
    bool baseline = false;
    bool names = false;
};

std::mutex printing;
void Complain(const std::string& text)
{
    std::lock_guard lock(printing);
    std::cerr << "class_load: " << text << "\n";
}

// Posts one JSON body to the student address, coming from the student's own loopback address. The
// 5 seconds bound a single attempt; trying again is left to the caller.
HttpReply Post(const Options& o, const std::string& path, const std::string& body, const std::string& from)
{
    HttpRequest request;
    request.method = "POST";
    request.target = path;
    request.body = body;
    request.from = from;
    request.deadline = 5s;
    return Send(o.student.host, o.student.port, request);
}

// A request sent again while the server is away or busy, until the deadline.
HttpReply Patiently(Clock::time_point until, const std::function<HttpReply()>& send)
{
    // The deadline is looked at after the reply, so at least one request goes out even when
    // `until` has passed. The last reply comes back whatever its status, and the caller must check
    // it.
    for (;;) {
        HttpReply reply = send();
        if ((reply.status != 0 && reply.status != 429 && reply.status != 503) || Clock::now() > until)
            return reply;
        // A 429 means too many requests, so the wait is a full second; a server that is away
        // (status 0) or busy may be back at any moment and is asked again soon.
        std::this_thread::sleep_for(reply.status == 429 ? 1000ms : 100ms);
    }
}

// The text goes in without escaping, so the token and the name must hold no quotes or backslashes;
// the names made here are "s" and a number. With --exit the key is sent even for a student who
// never leaves: entry 30 then gives "entry":30,"exit":null.
std::string AnswerBody(const std::string& token, const Given& g, bool exit, const std::string& name)
{
    std::string body = "{\"token\":\"" + token + "\",\"entry\":" + std::to_string(g.entry);
    if (exit)
        body += ",\"exit\":" + (g.exit ? std::to_string(*g.exit) : std::string("null"));
    if (!name.empty())
        body += ",\"name\":\"" + name + "\"";
    return body + "}";
}

// What the student's fate must be, from the levels of the companion's run:
// in at step t when the level of step t − 1, cut to a whole percent, is at
// least the entry and below the exit.
json ExpectedFate(const Given& g, const std::vector<double>& levels, const std::vector<Given>& members)
{
    const int exit = g.exit.value_or(999);
    // The entry is inclusive and the exit exclusive: with entry 50 and exit 80, a level of 49.9 is
    // cut to 49 and is out, 79.9 is in and 80 is out.
    const auto in = [&](double level, int entry, int ex) {
        const int whole = static_cast<int>(std::floor(level));
        return entry <= whole && whole < ex;
    };
    std::optional<int> joined, left;
    // The first level is the start, before any step, hence one step fewer than levels. At least
    // two levels are needed, since the end is read at steps − 1.
    const int steps = static_cast<int>(levels.size()) - 1;
    // Only the first joining and the first leaving after it are kept. With entry 20, exit 60 and
    // levels 25, 65, 30 and one more, the student joins at step 1, leaves at step 2 and is in
    // again at step 3: `joined` stays 1, `left` stays 2, and `end` is true.
    for (int t = 1; t <= steps; ++t) {
        const bool now = in(levels[static_cast<std::size_t>(t - 1)], g.entry, exit);
        if (now && !joined)
            joined = t;
        if (!now && joined && !left)
            left = t;
    }
    // This is compared whole with what the server sent, so the keys and the nulls must match as
    // well as the numbers. `more` stays null unless the student never joined and the others could
    // still bring them in.
    json fate { { "answered", true }, { "joined", joined ? json(*joined) : json(nullptr) }, { "left", left ? json(*left) : json(nullptr) },
        { "end", in(levels[static_cast<std::size_t>(steps - 1)], g.entry, exit) }, { "more", nullptr } };
    // For a student who never joined: how many more of the others would have to take part for the
    // level to reach the entry. `taking` counts the members who are in at the last step.
    if (!joined) {
        const double last = levels[static_cast<std::size_t>(steps - 1)];
        long long taking = 0;
        for (const Given& m : members)
            taking += in(last, m.entry, m.exit.value_or(999));
        const long long n = static_cast<long long>(members.size());
        long long needed = 0;
        // The smallest count whose share reaches the entry, found in whole numbers so that no
        // rounding can shift it. Entry 30 among 7 members: 2 give 200, short of 210, and 3 give
        // 300, so 3 are needed.
        while (100 * needed < static_cast<long long>(g.entry) * n)
            ++needed;
        const long long more = needed - taking;
        // Zero when those taking part already suffice. Otherwise only the others still out can
        // help, n − 1 − taking of them, as the student is out too. Entry 100 among 4 members with
        // nobody in needs 4, but only 3 others are left, so `more` stays null.
        if (more <= 0)
            fate["more"] = 0;
        else if (more <= n - 1 - taking)
            fate["more"] = more;
    }
    return fate;
}

// Gives back what the command prints on standard output, or nothing when it cannot be started. Its
// exit status is not looked at; a failed run shows up as a wrong number of levels.
std::string RunCompanion(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        out.append(chunk, got);
    ::pclose(pipe);
    return out;
}

// Wraps a word for the shell that popen runs, so that spaces and special characters in a path
// reach the companion unchanged. A quote inside closes the string, adds an escaped quote and opens
// it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: class_load STUDENT_ADDRESS PROJECTOR_ADDRESS [--students N] [--rounds R] [--addresses A] [--exit] [--close]"
                     " [--verify-me] [--data FILE] [--companion CLI] [--start L] [--deadline S] [--report FILE]\n";
        return 2;
    }
    Options o;
    const auto student = ParseAddress(argv[1]);
    const auto projector = ParseAddress(argv[2]);
    if (!student || !projector) {
        std::cerr << "class_load: the addresses are http://HOST:PORT/…\n";
        return 2;
    }
    // The requests append their names ("join", "answer", "status") straight to these addresses'
    // paths, with nothing put in between.
    o.student = *student;
    o.projector = *projector;
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        // Takes the next argument and moves the loop's own `i` past it, so that the value is not
        // read as an option in the next turn.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "class_load: " << option << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (option == "--students")
            o.students = std::stoi(value());
        else if (option == "--rounds")
            o.rounds = std::stoi(value());
        else if (option == "--addresses")
            o.addresses = std::stoi(value());
        else if (option == "--exit")
            o.exit = true;
        else if (option == "--close")
            o.close = true;
        else if (option == "--verify-me")
            o.verifyMe = true;
        else if (option == "--data")
            o.data = value();
        else if (option == "--companion")
            o.companion = value();
        else if (option == "--start")
            o.start = std::stod(value());
        else if (option == "--deadline")
            o.deadline = std::stoi(value());
        else if (option == "--report")
            o.report = value();
        else if (option == "--baseline")
            o.baseline = true;
        else if (option == "--names")
            o.names = true;
        else {
            std::cerr << "class_load: unknown option " << option << "\n";
            return 2;
        }
    }
    // One deadline for the whole run: joining, answering, waiting for the fates and waiting for
    // the data file all draw on the same time.
    const auto until = Clock::now() + std::chrono::seconds(o.deadline);
    // Sized before the first thread starts and not resized after, because the threads hold
    // references to its elements.
    std::vector<Student> students(static_cast<std::size_t>(o.students));
    // `answered` counts the students who are done answering, whether it went well or not;
    // `listening` counts those who have come to their fate stream. The main thread waits on both.
    std::atomic<int> answered { 0 }, listening { 0 };
    std::atomic<bool> closed { false };
    // Microseconds of the steady clock, shared by all threads; 0 means not yet set. Between them
    // lies the span that the answers per second are reckoned over.
    std::atomic<long long> firstSent { 0 }, lastAcked { 0 };
    const auto stamp = [] { return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count(); };

    std::vector<std::thread> threads;
    for (int i = 0; i < o.students; ++i) {
        threads.emplace_back([&, i] {
            Student& s = students[static_cast<std::size_t>(i)];
            s.from = "127.0.0." + std::to_string(2 + i % std::max(1, std::min(o.addresses, 250)));
            // Seeded by the student's number, so the same options draw the same answers in each
            // run, however the threads are scheduled.
            std::mt19937 random(static_cast<unsigned>(i) * 7919u + 1u);
            const HttpReply joined = Patiently(until, [&] { return Post(o, o.student.path + "join", "{}", s.from); });
            if (joined.status != 200) {
                s.problem = "join: HTTP " + std::to_string(joined.status) + " " + joined.body;
                // Counted although it failed, or the main thread would wait for this student until
                // the deadline.
                ++answered;
                return;
            }
            s.token = json::parse(joined.body)["token"];
            std::string pseudonym;
            if (o.names)
                pseudonym.append("s").append(std::to_string(i));
            for (int round = 0; round < o.rounds; ++round) {
                // Rounds 0 and 1 follow at once, then a pause comes before rounds 2, 4 and so on.
                // The pauses lie inside the measured span, so more than two rounds lower the
                // answers per second.
                if (round >= 2 && round % 2 == 0)
                    std::this_thread::sleep_for(1050ms);  // two answers a second at most
                Given g;
                g.entry = static_cast<int>(random() % 101);
                // About a third of the students give no exit, and entry 100 leaves no room for
                // one. The others get an exit from entry + 1 to 100: with entry 97, one of 98, 99
                // and 100.
                if (o.exit && g.entry < 100 && random() % 3 != 0)
                    g.exit = g.entry + 1 + static_cast<int>(random() % static_cast<unsigned>(100 - g.entry));
                // The exchange succeeds only while `firstSent` is still 0, so the first student to
                // get here sets it and later stamps are dropped.
                long long expected = 0;
                firstSent.compare_exchange_strong(expected, stamp());
                // The answer is repeated here and not through Patiently, since each attempt is
                // timed by itself and an attempt of unknown outcome must be noted in `unacked`.
                for (;;) {
                    // Taken anew for each attempt, so a latency covers the successful request
                    // alone, without earlier failures or the waits between them.
                    const auto sent = Clock::now();
                    const HttpReply reply = Post(o, o.student.path + (o.baseline ? "nothing" : "answer"), AnswerBody(s.token, g, o.exit, pseudonym), s.from);
                    // For the baseline the 404 is the success. `acked` stays empty, so the checks
                    // further down expect the class to have counted nothing.
                    if (o.baseline && reply.status == 404) {
                        s.latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                        // Raises `lastAcked` to this moment unless another thread has already put
                        // a later one there. A failed exchange reloads `seen`, and the loop ends
                        // once `seen` is no longer earlier than `now`.
                        for (long long seen = lastAcked.load(), now = stamp(); seen < now && !lastAcked.compare_exchange_weak(seen, now);) {
                        }
                        break;
                    }
                    if (reply.status == 200) {
                        s.latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                        s.acked = g;
                        // The acknowledged answer replaces whatever was sent before it, so none of
                        // the uncertain ones may be accepted as the held answer any more.
                        s.unacked.clear();
                        for (long long seen = lastAcked.load(), now = stamp(); seen < now && !lastAcked.compare_exchange_weak(seen, now);) {
                        }
                        break;
                    }
                    if (Clock::now() > until) {
                        s.problem = "answer: gave up, HTTP " + std::to_string(reply.status);
                        break;
                    }
                    if (reply.status == 0 || reply.status == 503) {
                        // Perhaps taken before the connection went: either may stand.
                        s.unacked.push_back(g);
                        std::this_thread::sleep_for(100ms);
                    } else if (reply.status == 429) {
                        // A 429 is taken as a plain refusal, so unlike after a lost connection the
                        // answer is not noted in `unacked`.
                        std::this_thread::sleep_for(1000ms);
                    } else {
                        // Any other status ends this round only. The later rounds are still
                        // played, but the problem stays and makes the run fail.
                        s.problem = "answer: HTTP " + std::to_string(reply.status) + " " + reply.body;
                        break;
                    }
                }
            }
            // Must follow the last write to `acked` and `latencies`: the main thread reads both
            // once all students are counted, while this thread may go on to wait for its fate.
            ++answered;
            if (!o.close)
                return;
            EventStream events(o.student.host, o.student.port, o.student.path + "events?token=" + s.token, s.from);
            // Counted before the stream is known to be open, so that a failure to open does not
            // hold up the close.
            ++listening;
            if (!events.Open()) {
                s.problem = "the fate stream did not open";
                return;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (auto fate = events.Next("fate", left))
                s.fate = json::parse(*fate);
            else
                s.problem = "no fate came";
        });
    }

    // Every student has answered; then the teacher closes the question.
    while (answered < o.students && Clock::now() < until)
        std::this_thread::sleep_for(5ms);
    // Zero when nothing was acknowledged, as `lastAcked` is then still 0; the report gives a rate
    // of 0 in that case.
    const double seconds = lastAcked > firstSent ? static_cast<double>(lastAcked - firstSent) / 1e6 : 0.0;
    int failures = 0;
    // Called from the main thread alone, which is why the count needs no atomic.
    const auto fail = [&](const std::string& text) {
        ++failures;
        Complain(text);
    };

    std::vector<double> latencies;
    // How many students ended on each pair of entry and exit, so that the saved file can be
    // compared whatever the order of its rows. Two students with entry 30 and no exit give { 30,
    // 999 } the count 2.
    std::map<std::pair<int, int>, int> acked;
    std::vector<int> entries(101, 0);
    int answers = 0;
    for (const Student& s : students) {
        latencies.insert(latencies.end(), s.latencies.begin(), s.latencies.end());
        // Counts successful requests, not students: 300 students with 2 rounds make 600. In a
        // baseline run these are the 404s.
        answers += static_cast<int>(s.latencies.size());
        if (s.acked) {
            ++acked[{ s.acked->entry, s.acked->exit.value_or(999) }];
            ++entries[static_cast<std::size_t>(s.acked->entry)];
        }
    }

    if (o.verifyMe) {
        for (Student& s : students) {
            // Without a token the student never joined, which is reported through `problem`.
            if (s.token.empty())
                continue;
            const HttpReply reply = Patiently(until, [&] { return Post(o, o.student.path + "me", "{\"token\":\"" + s.token + "\"}", s.from); });
            if (reply.status != 200) {
                fail("me: HTTP " + std::to_string(reply.status));
                continue;
            }
            const json me = json::parse(reply.body);
            std::optional<Given> held;
            if (!me["answer"].is_null())
                held = Given { me["answer"]["entry"].get<int>(), me["answer"]["exit"].is_null() ? std::nullopt : std::optional<int>(me["answer"]["exit"].get<int>()) };
            // Two empty values match as well: a student with nothing acknowledged may have nothing
            // held. `unacked` has entries here only when a student's last attempts did not end in
            // a 200.
            const bool fine = held == s.acked || (held && std::find(s.unacked.begin(), s.unacked.end(), *held) != s.unacked.end());
            if (!fine)
                fail("a student's acknowledged answer was lost: the server holds " + (held ? std::to_string(held->entry) : std::string("none")));
        }
    }

    // Counted exactly once: the projector's count and histogram are the answers.
    {
        HttpRequest request;
        request.target = o.projector.path + "status";
        const HttpReply reply = Send(o.projector.host, o.projector.port, request);
        if (reply.status != 200) {
            fail("status: HTTP " + std::to_string(reply.status));
        } else {
            const json status = json::parse(reply.body);
            int withAnswer = 0;
            for (const Student& s : students)
                withAnswer += s.acked.has_value();
            // A student who changed the answer must count once, so this is compared with the
            // number of students and not with `answers`.
            if (status["answered"] != withAnswer)
                fail("the projector counts " + status["answered"].dump() + " answers, the students gave " + std::to_string(withAnswer));
            // The histogram has 101 places, for entries 0 to 100, and holds each student's last
            // acknowledged answer. A list of another length fails too.
            if (status["entries"].get<std::vector<int>>() != entries)
                fail("the projector's histogram is not the students' answers");
        }
    }

    if (o.close) {
        // The question is closed only when the students have come to their streams, so that the
        // fates go out to listeners already there.
        while (listening < o.students && Clock::now() < until)
            std::this_thread::sleep_for(5ms);
        std::this_thread::sleep_for(200ms);  // the streams' first bytes are in
        HttpRequest request;
        request.method = "POST";
        request.target = o.projector.path + "close";
        request.body = "{}";
        if (Send(o.projector.host, o.projector.port, request).status != 200)
            fail("the question could not be closed");
    }
    // From here on `problem` and `fate` are final and can be read.
    for (std::thread& t : threads)
        t.join();
    for (const Student& s : students)
        if (!s.problem.empty())
            fail(s.problem);

    int fatesChecked = 0;
    if (!o.data.empty()) {
        // The class saves its data file when the question closes.
        std::string text;
        // Reads the file anew every 50 ms until it holds at least one line; when no answer was
        // acknowledged, an empty file will do. If it never appears, `text` stays empty and the
        // comparison with `acked` fails for any answers given.
        for (; Clock::now() < until; std::this_thread::sleep_for(50ms)) {
            std::ifstream file(o.data);
            if (!file)
                continue;
            std::stringstream read;
            read << file.rdbuf();
            text = read.str();
            if (std::count(text.begin(), text.end(), '\n') >= static_cast<long>(acked.size() ? 1 : 0))
                break;
        }
        std::map<std::pair<int, int>, int> saved;
        std::vector<Given> members;
        std::istringstream rows(text);
        int e0, x0, e1, x1;
        // A row holds an entry and an exit for each of two data sets. The class asks for one
        // answer, so both pairs must be the same, and only the first is kept.
        while (rows >> e0 >> x0 >> e1 >> x1) {
            if (e0 != e1 || x0 != x1)
                fail("a saved row's data sets differ");
            ++saved[{ e0, x0 }];
            members.push_back(Given { e0, x0 == 999 ? std::nullopt : std::optional<int>(x0) });
        }
        if (saved != acked)
            fail("the saved data file is not the answers (" + std::to_string(members.size()) + " rows)");
        if (!o.companion.empty() && o.close && !members.empty()) {
            int steps = 0;
            // The companion must run as many steps as the class did, and that number is known only
            // from the fates.
            for (const Student& s : students)
                if (s.fate)
                    steps = (*s.fate)["steps"].get<int>();
            const std::string out = RunCompanion(Quoted(o.companion) + " sim --file " + Quoted(o.data) + " --start " + std::to_string(o.start)
                + " --steps " + std::to_string(steps) + " --format csv");
            std::vector<double> levels;
            std::istringstream lines(out);
            std::string line;
            // Drops the heading. Of each line after it only the part behind the comma counts:
            // "3,41.5" gives 41.5.
            std::getline(lines, line);  // step,level
            while (std::getline(lines, line))
                levels.push_back(std::stod(line.substr(line.find(',') + 1)));
            // The start and one level after each step: 10 steps make 11 levels. A companion that
            // could not be run gives none and is caught here.
            if (static_cast<int>(levels.size()) != steps + 1) {
                fail("the companion's run has " + std::to_string(levels.size()) + " levels");
            } else {
                for (const Student& s : students) {
                    // A student without a fate or without an acknowledged answer has a `problem`,
                    // already counted as a failure.
                    if (!s.fate || !s.acked)
                        continue;
                    json expected = ExpectedFate(*s.acked, levels, members);
                    json got = *s.fate;
                    // These keys are not part of the expected fate. Whatever else the server sends
                    // is compared, so a key unknown here makes the fates differ.
                    for (const char* key : { "steps", "final", "members" })
                        got.erase(key);
                    if (got != expected)
                        fail("a fate " + got.dump() + " is not the companion's " + expected.dump());
                    ++fatesChecked;
                }
                if ((*students.front().fate)["final"] != levels.back())
                    fail("the final level is not the companion's");
            }
        }
    }

    std::sort(latencies.begin(), latencies.end());
    const auto quantile = [&](double q) {
        // The latencies must be sorted by now. With 600 of them, q = 0.5 takes index 300, the
        // 301st smallest; the bound keeps a q of 1 on the last element.
        return latencies.empty() ? 0.0 : latencies[std::min(latencies.size() - 1, static_cast<std::size_t>(q * static_cast<double>(latencies.size())))];
    };
    const json report { { "students", o.students }, { "answers", answers }, { "seconds", seconds },
        { "answers_per_second", seconds > 0 ? answers / seconds : 0.0 }, { "p50_ms", quantile(0.5) }, { "p99_ms", quantile(0.99) },
        { "fates_checked", fatesChecked }, { "failures", failures } };
    if (!o.report.empty())
        std::ofstream(o.report) << report.dump(2) << "\n";
    // The report goes to standard output as a single line and the complaints to standard error, so
    // a caller can parse the output even when checks fail.
    std::cout << report.dump() << std::endl;
    return failures == 0 ? 0 : 1;
}
