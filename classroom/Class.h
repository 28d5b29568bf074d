#pragma once

// A class that takes part: each student answers the threshold question from
// a phone, the teacher closes the question, and the class's own population
// is run. This is the class itself, without any network: who joined, what
// they answered, the journal every accepted change is written to before it
// is acknowledged, and what the class's population does. The server (see
// Server.h) puts it on the classroom's network.

#include "model/Network.h"
#include "model/ReactionCurve.h"

#include <atomic>
#include <chrono>
#include <nlohmann/json_fwd.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::classroom {

inline constexpr int DefaultClassSize = 200;
inline constexpr int LargestClassSize = 1000;
// The most names a student may give for "Who here do you talk to most?".
inline constexpr int MostTalks = 5;
// The longest pseudonym, in characters, and the most marks (accents,
// vowel signs) on one letter.
inline constexpr int LongestName = 24;
inline constexpr int MostMarks = 3;
// Answers a student may send in one second.
inline constexpr int UpdatesPerSecond = 2;

struct ClassSettings {
    bool askExit = false;   // "…before you leave?"
    bool askNames = false;  // a pseudonym and "Who here do you talk to most?"
    int size = DefaultClassSize;
    double start = 0;       // the level the class's run starts from, 0 ≤ start < 100
};

// One student's answer. The levels are whole percents; no exit: the student
// never leaves.
struct Answer {
    int entry = 0;
    std::optional<int> exit;
    std::string name;
    std::vector<std::string> talks;
    bool operator==(const Answer&) const = default;
};

// Why a request was refused; the server turns each into its status.
enum class Refusal {
    None,
    Malformed,      // not the JSON an answer is
    OutOfRange,     // a level outside 0 … 100, an exit not above the entry, a name that is no pseudonym
    UnknownToken,   // no student has this token
    Closed,         // the question is closed
    Full,           // the class has as many students as its size
    TooFast,        // more than UpdatesPerSecond answers in a second
    NameTaken,      // another student chose this pseudonym
    NotSaved,       // the journal could not be written: nothing changed
    Locked,         // the teacher takes no more phones
    Removed,        // the teacher removed this student
};

struct Outcome {
    Refusal refusal = Refusal::None;
    std::string message;  // for the student, in English; empty when accepted
    explicit operator bool() const { return refusal == Refusal::None; }
};

// What became of one student in the class's run. Steps count from 1; the
// run's level at step t is what the members' states at step t make.
struct Fate {
    bool answered = false;
    std::optional<int> joined;  // the first step the student took part
    std::optional<int> left;    // the first step after that the student did not
    bool atEnd = false;         // taking part at the run's last step
    // Never joined: how many more of the others taking part at the end would
    // have brought the student in; none when even all the others would not
    // have, 0 when the level went past the student's exit instead.
    std::optional<int> more;
};

// The class's population once the question is closed.
struct Results {
    std::vector<int> entries;       // members in the order they first answered
    std::vector<int> exits;         // NeverExits for a student who never leaves
    std::vector<std::string> names; // their pseudonyms (empty without names)
    Curve curve {};
    std::vector<double> run;        // from the start, as the explorers show runs
    // The class network: ties between members (their numbers from 0), each
    // once, the smaller first.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ties;
};

// A network run of the class from the members a teacher picked.
struct CascadeResult {
    std::vector<double> levels;
    std::vector<std::int32_t> firstStep;  // -1: never took part
    std::vector<std::uint8_t> finalState;
};

// A joined student as the teacher sees them: numbered in the order they
// joined (a number is never given twice), with the answer as it stands.
struct StudentRow {
    int number = 0;
    std::optional<Answer> answer;
};

// Where the class listened, kept in its journal so that a class continued
// listens there again (a browser keeps a student's token for its address
// and port, and a class on this machine alone stays on it).
struct Listening {
    std::string address;
    std::uint16_t port = 0;
    bool https = false;
    bool operator==(const Listening&) const = default;
};

// The characters of a join code typed from the board: six of the class
// code's alphabet, 30 random bits.
inline constexpr int JoinCodeLength = 6;

// Random bytes from the system, as lowercase hex (`bytes` of them).
std::string RandomHex(int bytes);
// A class code: 80 random bits in 16 characters a person can type.
std::string RandomClassCode();
std::string RandomJoinCode();
// A join code as typed: lowercase, with the letters people write for the
// digits they look like (o for 0, i and l for 1) read as those digits;
// nothing for what is no join code.
std::optional<std::string> TypedJoinCode(std::string_view typed);
// A join code as the board shows it: capitals, in two halves ("K3J 5H2").
std::string ShownJoinCode(std::string_view code);

// Why a pseudonym is refused, or nothing. Two pseudonyms that look alike
// (after NFKC, case folding and ICU's confusable skeleton) are one name.
std::optional<std::string> PseudonymProblem(std::string_view name);

class Class {
public:
    // A new class whose journal is made at `journal` (which must not exist).
    // Throws std::runtime_error with the reason when it cannot be.
    Class(const ClassSettings& settings, const std::string& journal);
    // The class its journal holds, continued: the same code, students,
    // answers and state. A last line cut short by a crash is dropped (it was
    // never acknowledged). Throws std::runtime_error for a journal that is
    // no class's.
    static std::unique_ptr<Class> Resume(const std::string& journal);
    ~Class();
    Class(const Class&) = delete;
    Class& operator=(const Class&) = delete;

    const ClassSettings& Settings() const { return m_settings; }
    const std::string& Code() const { return m_code; }
    const std::string& TeacherKey() const { return m_teacherKey; }
    // The short code a student types at the class's short address.
    const std::string& JoinCode() const { return m_joinCode; }

    // A new student's token, or a refusal (full, closed, locked).
    Outcome Join(std::string* token);
    bool KnowsToken(std::string_view token) const;
    // A token the teacher removed from the class.
    bool WasRemoved(std::string_view token) const;
    // An answer, given or changed; `now` for the rate limit. A phone numbers
    // its answers (`sequence`, from 1): one numbered as or before the last
    // taken was sent again after a lost connection, and is taken once, not
    // twice (accepted, changing nothing).
    Outcome Give(std::string_view token, const Answer& answer, std::chrono::steady_clock::time_point now,
        std::optional<long long> sequence = std::nullopt);
    // The number of the last answer taken from this student; 0 for none.
    long long LastSequence(std::string_view token) const;
    // Reads an answer's JSON: {"token":"…","entry":30,"exit":60|null,"name":"…","talks":[…],"seq":7}.
    // (The journal keeps the token under "answer".)
    static Outcome ParseAnswer(std::string_view body, std::string* token, Answer* answer, std::string_view tokenKey = "token",
        std::optional<long long>* sequence = nullptr);

    // The teacher's hand on who is in the class: joining locked (no new
    // phone, those joined keep answering) or open again, and a student
    // removed with their answer (their phone is told so). Written to the
    // journal; false when nothing changed. Remove refuses while the
    // question is closed.
    bool Lock(bool locked);
    bool IsLocked() const;
    Outcome Remove(int number);
    std::vector<StudentRow> Students() const;
    // A request's JSON, or a discarded value (is_discarded) for text that
    // is none or that names a key twice in one object ({"token":…,
    // "token":…} is never last-wins).
    static nlohmann::json ParseRequest(std::string_view body);

    // Closes the question and runs the class's population. False when it
    // was closed already; throws when the journal cannot be written.
    bool Close();
    bool IsClosed() const;

    int Joined() const;
    int Answered() const;
    // Joined but not answered: phones a teacher may wonder about.
    int Unanswered() const;
    std::optional<Answer> AnswerOf(std::string_view token) const;
    // The pseudonyms the other students chose, sorted.
    std::vector<std::string> OtherNames(std::string_view token) const;
    // How many students gave each entry level (and each exit level, with
    // index 101 for "never"), as answers stand now.
    std::vector<int> EntryCounts() const;
    std::vector<int> ExitCounts() const;

    // Once closed: the population, the run and each student's fate.
    std::optional<Results> Population() const;
    std::optional<Fate> FateOf(std::string_view token) const;
    // The class network run from members held taking part (their numbers),
    // with each student's own thresholds as shares of the people they talk to.
    std::optional<CascadeResult> Cascade(const std::vector<std::uint32_t>& seeds) const;

    // The data file of the answers: one record a member in the order they
    // first answered, "ENTRY EXIT ENTRY EXIT" (the same in both data sets),
    // an exit of 999 for never; no names. Empty before the first answer.
    std::string DataFileText() const;
    // The class network as an edge list of pseudonyms, one tie a line.
    std::string NetworkText() const;

    // Where the class listens, kept in the journal (see Listening).
    void NoteListening(const Listening& listening);
    std::optional<Listening> LastListening() const;

    // The journal's lines written so far, and those on the disk for sure:
    // Sync() puts every line written before it began there (fdatasync), so
    // that the server acknowledges a change only once it would outlive a
    // power cut. Safe to call from any thread; false when the disk refused.
    long long WrittenLines() const;
    long long SyncedLines() const;
    bool Sync();

    // Told after every accepted change (join, answer, close), outside the lock.
    void OnChange(std::function<void()> changed);

private:
    Class() = default;
    struct Student {
        std::string token;
        std::optional<Answer> answer;
        int number = 0;  // in the order of joining, from 1
        long long sequence = 0;
        std::string looks;  // the pseudonym as it looks (see PseudonymProblem)
        int order = -1;  // among those who answered
        // The rate limit: the times of the last UpdatesPerSecond answers.
        std::chrono::steady_clock::time_point recent[UpdatesPerSecond] {};
    };
    void Append(const std::string& line);
    // Locks the journal for this class alone, or says who holds it.
    void HoldJournal();
    void Apply(const std::string& line, long long number);
    // A student out of the class, their answer with them.
    void Forget(std::map<std::string, Student, std::less<>>::iterator student);
    Results Compute() const;
    void Changed();
    std::map<std::string, Student, std::less<>>::const_iterator StudentOf(std::string_view token) const;

    ClassSettings m_settings;
    std::string m_code;
    std::string m_teacherKey;
    std::string m_joinCode;
    std::string m_journalPath;
    int m_journal = -1;
    long long m_written = 0;
    std::atomic<long long> m_synced { 0 };
    mutable std::mutex m_mutex;
    std::map<std::string, Student, std::less<>> m_students;
    std::vector<std::string> m_answerOrder;  // tokens, in the order of first answers
    bool m_closed = false;
    bool m_locked = false;
    int m_lastNumber = 0;
    std::set<std::string, std::less<>> m_removed;
    std::optional<Listening> m_listening;
    std::optional<Results> m_results;
    std::function<void()> m_changed;
};

}
