#pragma once

// A class that takes part: each student answers the threshold question from
// a phone, the teacher closes the question, and the class's own population
// is run. This is the class itself, without any network: who joined, what
// they answered, the journal every accepted change is written to before it
// is acknowledged, and what the class's population does. The server (see
// Server.h) puts it on the classroom's network.

#include "classroom/Answer.h"
#include "classroom/Codes.h"
#include "classroom/Journal.h"
#include "classroom/Pseudonyms.h"
#include "classroom/Results.h"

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
// Answers a student may send in one second.
inline constexpr int UpdatesPerSecond = 2;

struct ClassSettings {
    bool askExit = false;   // "…before you leave?"
    bool askNames = false;  // a pseudonym and "Who here do you talk to most?"
    int size = DefaultClassSize;
    double start = 0;  // the level the class's run starts from, 0 ≤ start < 100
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
        int order = -1;     // among those who answered
        // The rate limit: the times of the last UpdatesPerSecond answers.
        std::chrono::steady_clock::time_point recent[UpdatesPerSecond] {};
    };
    void Append(const std::string& line);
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
    JournalFile m_journal;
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
