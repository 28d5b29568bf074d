/*
 * Runs one classroom question: students join under random tokens, give or change answers, and the
 * teacher closes it. State lives in memory behind m_mutex; a change is checked, appended to the
 * journal as one JSON line and only then made in memory, so a failed append leaves the state as it
 * was. Joins, answers, removals, locking and closing then call Changed() after the lock is
 * released. Resume rebuilds the state by passing the journal's lines through Apply, so a line
 * written here must be one Apply accepts. Closing computes the results that the later queries
 * read.
 */
#include "classroom/Class.h"

#include "classroom/AnswerJson.h"
#include "classroom/Results.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace tolvane::classroom {

using json = nlohmann::json;

namespace {

// Written into the first line and compared by Apply; with another text here, journals already on
// disk would be refused.
constexpr const char* JournalKind = "tolvane class journal";
// Apply asks for exactly this number, so a journal of a lower version is refused just like one of
// a higher version.
constexpr int JournalVersion = 1;
// A journal line is one small JSON object; anything longer is damage.
constexpr std::size_t LongestJournalLine = 16 * 1024;

}

// The settings are checked before the journal is created, so settings out of range leave no file
// behind.
Class::Class(const ClassSettings& settings, const std::string& journal)
    : m_settings(settings)
    , m_code(RandomClassCode())
    , m_teacherKey(RandomHex(16))
    , m_joinCode(RandomJoinCode())
{
    if (settings.size < 1 || settings.size > LargestClassSize)
        throw std::runtime_error("a class has 1 … " + std::to_string(LargestClassSize) + " students");
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(settings.start >= 0 && settings.start < 100))
        throw std::runtime_error("the run starts from a level 0 ≤ L < 100");
    JournalFile::Create(m_journal, journal);
    const json header { { "kind", JournalKind }, { "version", JournalVersion }, { "code", m_code }, { "teacher", m_teacherKey }, { "short", m_joinCode },
        { "exit", settings.askExit }, { "names", settings.askNames }, { "size", settings.size }, { "start", settings.start } };
    Append(header.dump());
    // The codes exist nowhere but in this line, so it is forced to the disk before the constructor
    // returns and anyone can be given them.
    m_journal.SyncAll();
}

// Takes no lock, since nobody else can hold the object until it is returned. If a line is refused,
// the exception discards the half-built class.
std::unique_ptr<Class> Class::Resume(const std::string& journal)
{
    // The default constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<Class> resumed(new Class());
    const std::string text = JournalFile::Open(resumed->m_journal, journal);
    // Every whole line is read and accepted before anything is written: a
    // file that is no class's journal is left exactly as it was.
    const std::size_t complete = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
    long long number = 0;
    for (std::size_t at = 0; at < complete;) {
        const std::size_t end = text.find('\n', at);
        ++number;
        resumed->Apply(text.substr(at, end - at), number);
        at = end + 1;
    }
    if (number == 0)
        throw std::runtime_error("the journal " + journal + (text.empty() ? " is empty" : " holds no whole line") + ": it is no class's journal");
    resumed->m_journal.CountRead(number);
    // A line without its line break after them was being written when the
    // program stopped; it was never acknowledged, so it goes.
    if (complete < text.size())
        resumed->m_journal.DropFrom(complete);
    // A journal of a class before join codes gets one now.
    if (resumed->m_joinCode.empty()) {
        // Written as a line with this one key, which Apply accepts anywhere after the header, so
        // the next Resume finds the same code instead of drawing another.
        resumed->m_joinCode = RandomJoinCode();
        resumed->Append(json { { "short", resumed->m_joinCode } }.dump());
    }
    // Results are not in the journal. They are computed again from the replayed answers, so this
    // has to wait until the last line is applied.
    if (resumed->m_closed)
        resumed->m_results = resumed->Compute();
    return resumed;
}

Class::~Class() = default;

void Class::Apply(const std::string& text, long long number)
{
    const auto damaged = [&](const std::string& why) {
        return std::runtime_error("line " + std::to_string(number) + " of the journal " + m_journal.Path() + " " + why);
    };
    if (text.size() > LongestJournalLine)
        throw damaged("is too long for a journal line");
    // With exceptions turned off, malformed text gives a discarded value, which is no object, so
    // the next check catches both cases.
    const json line = json::parse(text, nullptr, false);
    if (!line.is_object())
        throw damaged("is no JSON object");
    // at() and get() throw json::exception for a missing key or a wrong type, and the catch below
    // turns that into the same kind of error. Errors from damaged() are std::runtime_error and
    // pass through it.
    try {
        if (number == 1) {
            if (line.value("kind", "") != JournalKind)
                throw damaged("does not begin a class's journal");
            if (line.at("version").get<int>() != JournalVersion)
                throw damaged("is of a journal version this program does not read");
            // These members are filled before they are checked; that does no harm, because a throw
            // makes Resume discard the whole object.
            m_code = line.at("code").get<std::string>();
            m_teacherKey = line.at("teacher").get<std::string>();
            m_settings.askExit = line.at("exit").get<bool>();
            m_settings.askNames = line.at("names").get<bool>();
            // Read wide, so that 4294967301 is too large rather than 5.
            const int size = WholeNumber(line.at("size")).value_or(-1);
            m_settings.start = line.at("start").get<double>();
            // A code and a key as this program makes them, nothing that an
            // address or a terminal would read as more.
            const auto made = [](const std::string& text, std::string_view alphabet, std::size_t length) {
                // Exact length and no character outside the alphabet; an empty string fails on its
                // length.
                return text.size() == length && text.find_first_not_of(alphabet) == std::string::npos;
            };
            // Without the key m_joinCode stays empty, which is how Resume knows that a code has to
            // be drawn.
            if (line.contains("short"))
                m_joinCode = line.at("short").get<std::string>();
            if (!made(m_code, ClassCodeAlphabet, 16) || !made(m_teacherKey, "0123456789abcdef", 32) || size < 1 || size > LargestClassSize
                || !(m_settings.start >= 0 && m_settings.start < 100)
                || (line.contains("short") && !made(m_joinCode, ClassCodeAlphabet, JoinCodeLength)))
                throw damaged("holds settings no class has");
            m_settings.size = size;
            return;
        }
        // Where the class listened: a port alone from a class before the
        // address was kept, or the whole place.
        if (line.contains("port") && line.size() == 1) {
            // A value that is no whole number becomes -1 and fails the range check together with 0
            // and 65536.
            const int port = WholeNumber(line.at("port")).value_or(-1);
            if (port < 1 || port > 65535)
                throw damaged("holds no port");
            // Only the port is replaced; an address and https flag from an earlier line are kept.
            Listening listening = m_listening.value_or(Listening {});
            listening.port = static_cast<std::uint16_t>(port);
            m_listening = listening;
            return;
        }
        if (line.contains("listen") && line.size() == 1) {
            const json& place = line.at("listen");
            Listening listening;
            listening.address = place.at("address").get<std::string>();
            const int port = WholeNumber(place.at("port")).value_or(-1);
            listening.https = place.at("https").get<bool>();
            // Only the length and the characters are checked: digits, hex letters, dots and
            // colons. A host name such as "localhost" is refused for its "l".
            const bool numeric = !listening.address.empty() && listening.address.size() <= 45
                && listening.address.find_first_not_of("0123456789abcdefABCDEF.:") == std::string::npos;
            if (port < 1 || port > 65535 || !numeric)
                throw damaged("holds no address to listen on");
            listening.port = static_cast<std::uint16_t>(port);
            m_listening = listening;
            return;
        }
        if (line.contains("short") && line.size() == 1) {
            const std::string code = line.at("short").get<std::string>();
            if (code.size() != static_cast<std::size_t>(JoinCodeLength) || code.find_first_not_of(ClassCodeAlphabet) != std::string::npos)
                throw damaged("holds no join code");
            m_joinCode = code;
            return;
        }
        // Stands before the check for a closed question because Lock() also works on a closed
        // class. With several such lines the last one counts.
        if (line.contains("lock") && line.size() == 1) {
            m_locked = line.at("lock").get<bool>();
            return;
        }
        // From here on lines change who takes part or what they answered, which is fixed once the
        // question is closed. A second close line is refused here as well.
        if (m_closed)
            throw damaged("follows the closing of the question");
        if (line.contains("join")) {
            const auto token = line.at("join").get<std::string>();
            // Removed students no longer count towards the size but their tokens stay used up. In
            // a class of 2 where one of two was removed, a third join is accepted.
            if (token.size() != 32 || m_students.count(token) != 0 || m_removed.count(token) != 0
                || static_cast<int>(m_students.size()) >= m_settings.size)
                throw damaged("is a join no class accepts");
            Student& student = m_students[token];
            student.token = token;
            // The journal does not store numbers; they follow from the order of the join lines,
            // counted here exactly as in Join().
            student.number = ++m_lastNumber;
        } else if (line.contains("remove")) {
            const auto student = m_students.find(line.at("remove").get<std::string>());
            if (student == m_students.end())
                throw damaged("removes a student who is not in the class");
            // The same routine that Remove() uses, so the order of answers after a replay matches
            // the one before it.
            Forget(student);
        } else if (line.contains("answer")) {
            std::string token;
            Answer answer;
            std::optional<long long> sequence;
            // In the journal the token stands under "answer" rather than "token", hence the fourth
            // argument.
            const Outcome read = ParseAnswer(text, &token, &answer, "answer", &sequence);
            if (!read)
                throw damaged("holds an answer no class accepts: " + read.message);
            const auto student = m_students.find(token);
            if (student == m_students.end())
                throw damaged("answers for a student who never joined");
            // Restored so that an answer a phone sends again after a restart is still recognised
            // by Give().
            if (sequence)
                student->second.sequence = *sequence;
            // Only a first answer takes a new place; a changed one keeps the place it has.
            if (!student->second.answer) {
                student->second.order = static_cast<int>(m_answerOrder.size());
                m_answerOrder.push_back(token);
            }
            student->second.answer = answer;
            // Not in the journal, but derived from the name; Give() compares it to find pseudonyms
            // that look alike.
            student->second.looks = LooksLike(answer.name);
        } else if (line.contains("close")) {
            // Only the flag is set here; Resume computes the results once all lines are read.
            m_closed = true;
        } else {
            throw damaged("is no join, answer or close");
        }
    } catch (const json::exception&) {
        throw damaged("lacks a value or holds one of the wrong kind");
    }
}

// Called with m_mutex held, or before the object is shared, so that the order of lines is the
// order in which memory changes. A failure arrives as an exception: Join, Give and Remove turn it
// into a NotSaved refusal, while Lock, Close and NoteListening let it through.
void Class::Append(const std::string& text)
{
    m_journal.Append(text);
}

long long Class::WrittenLines() const
{
    std::lock_guard lock(m_mutex);
    return m_journal.Written();
}

long long Class::SyncedLines() const
{
    return m_journal.Synced();
}

bool Class::Sync()
{
    // WrittenLines() releases m_mutex before the wait for the disk begins, so joins and answers go
    // on meanwhile. Lines appended after that count are not covered by the returned value.
    return m_journal.SyncThrough(WrittenLines());
}

void Class::NoteListening(const Listening& listening)
{
    std::lock_guard lock(m_mutex);
    // An unchanged place adds no line, so restarting at the same address and port does not
    // lengthen the journal.
    if (m_listening == listening)
        return;
    Append(json { { "listen", { { "address", listening.address }, { "port", listening.port }, { "https", listening.https } } } }.dump());
    m_listening = listening;
}

std::optional<Listening> Class::LastListening() const
{
    std::lock_guard lock(m_mutex);
    return m_listening;
}

void Class::OnChange(std::function<void()> changed)
{
    std::lock_guard lock(m_mutex);
    m_changed = std::move(changed);
}

// Must be called without m_mutex held. The callback is copied under the lock and run outside it,
// so it may call methods of this class; under the lock, those that take the non-recursive mutex
// would deadlock.
void Class::Changed()
{
    std::function<void()> changed;
    {
        std::lock_guard lock(m_mutex);
        changed = m_changed;
    }
    if (changed)
        changed();
}

// The caller holds m_mutex, also for as long as it uses the iterator. The map's std::less<> allows
// the lookup without building a std::string.
std::map<std::string, Class::Student, std::less<>>::const_iterator Class::StudentOf(std::string_view token) const
{
    return m_students.find(token);
}

// A closed question is reported before a locked class, and a locked class before a full one.
// *token is written only on success.
Outcome Class::Join(std::string* token)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return Refuse(Refusal::Closed, "the question is closed");
        if (m_locked)
            return Refuse(Refusal::Locked, "the teacher takes no more phones into this class");
        if (static_cast<int>(m_students.size()) >= m_settings.size)
            return Refuse(Refusal::Full, "the class is full: it has " + std::to_string(m_settings.size) + " students");
        std::string fresh = RandomHex(16);
        // Journal first: if this fails, no student exists and no number is used up, so a later
        // replay still counts the same.
        try {
            Append(json { { "join", fresh } }.dump());
        } catch (const std::exception& error) {
            return Refuse(Refusal::NotSaved, error.what());
        }
        Student& student = m_students[fresh];
        student.token = fresh;
        student.number = ++m_lastNumber;
        *token = std::move(fresh);
    }
    Changed();
    return {};
}

bool Class::KnowsToken(std::string_view token) const
{
    std::lock_guard lock(m_mutex);
    return StudentOf(token) != m_students.end();
}

bool Class::WasRemoved(std::string_view token) const
{
    std::lock_guard lock(m_mutex);
    return m_removed.find(token) != m_removed.end();
}

// 0 is returned for an unknown token as well as for a student whose answers carried no number.
long long Class::LastSequence(std::string_view token) const
{
    std::lock_guard lock(m_mutex);
    const auto found = StudentOf(token);
    return found == m_students.end() ? 0 : found->second.sequence;
}

// Needs m_mutex held, or an object not yet shared. Later answers move up one place so that order
// stays the index into m_answerOrder: with A, B, C at 0, 1, 2, removing B makes the loop start at
// 1 and set C to 1. A student who never answered has order -1 and skips this.
void Class::Forget(std::map<std::string, Student, std::less<>>::iterator student)
{
    if (student->second.order >= 0) {
        m_answerOrder.erase(m_answerOrder.begin() + student->second.order);
        for (std::size_t order = static_cast<std::size_t>(student->second.order); order < m_answerOrder.size(); ++order)
            m_students.at(m_answerOrder[order]).order = static_cast<int>(order);
    }
    // Before the erase, which destroys the key that student->first refers to. The remembered token
    // lets Give() answer Removed instead of UnknownToken.
    m_removed.insert(student->first);
    m_students.erase(student);
}

bool Class::Lock(bool locked)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_locked == locked)
            return false;
        // If the append throws, m_locked keeps its old value and nobody is notified.
        Append(json { { "lock", locked } }.dump());
        m_locked = locked;
    }
    Changed();
    return true;
}

bool Class::IsLocked() const
{
    std::lock_guard lock(m_mutex);
    return m_locked;
}

Outcome Class::Remove(int number)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return Refuse(Refusal::Closed, "the question is closed: the class's population is kept as it was");
        // The map is keyed by token, so a number has to be searched for. Numbers are not reused,
        // so at most one student matches.
        const auto student = std::find_if(m_students.begin(), m_students.end(), [&](const auto& s) { return s.second.number == number; });
        if (student == m_students.end())
            return Refuse(Refusal::UnknownToken, "no student of this class has the number " + std::to_string(number));
        try {
            Append(json { { "remove", student->first } }.dump());
        } catch (const std::exception& error) {
            return Refuse(Refusal::NotSaved, error.what());
        }
        Forget(student);
    }
    Changed();
    return {};
}

std::vector<StudentRow> Class::Students() const
{
    std::lock_guard lock(m_mutex);
    std::vector<StudentRow> rows;
    for (const auto& [token, student] : m_students)
        rows.push_back(StudentRow { student.number, student.answer });
    // The map runs in the order of the random tokens; sorting restores the order of joining.
    std::sort(rows.begin(), rows.end(), [](const StudentRow& a, const StudentRow& b) { return a.number < b.number; });
    return rows;
}

// The order of checks matters: an answer sent again is accepted before the closed question or the
// rate limit can refuse it, and nothing is recorded until the journal has the line. A refused
// answer therefore does not count towards the rate limit.
Outcome Class::Give(std::string_view token, const Answer& answer, std::chrono::steady_clock::time_point now, std::optional<long long> sequence)
{
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_students.find(token);
        if (found == m_students.end()) {
            if (m_removed.find(token) != m_removed.end())
                return Refuse(Refusal::Removed, "the teacher removed this phone from the class");
            return Refuse(Refusal::UnknownToken, "no student of this class has this token");
        }
        // With 7 as the last number taken, 7 or 5 sent again returns success without a journal
        // line, while 8 goes on to the checks below. An answer without a number skips this test.
        Student& student = found->second;
        // Sent again: the answer was taken the first time (or a later one
        // was), whether the question is open or closed now.
        if (sequence && *sequence <= student.sequence)
            return {};
        if (m_closed)
            return Refuse(Refusal::Closed, "the question is closed");
        // At most UpdatesPerSecond answers within any second.
        if (student.recent[0] != std::chrono::steady_clock::time_point {} && now - student.recent[0] < std::chrono::seconds(1))
            return Refuse(Refusal::TooFast, "at most " + std::to_string(UpdatesPerSecond) + " answers a second");
        // True only when an exit is given in a class that is not asked for one. A missing exit
        // passes in both kinds of class; where exits are asked, it counts as never leaving.
        if (m_settings.askExit != answer.exit.has_value() && answer.exit.has_value())
            return Refuse(Refusal::OutOfRange, "this class is not asked when they would leave");
        if (!m_settings.askNames && (!answer.name.empty() || !answer.talks.empty()))
            return Refuse(Refusal::OutOfRange, "this class is not asked for names");
        if (m_settings.askNames) {
            if (answer.name.empty())
                return Refuse(Refusal::OutOfRange, "a pseudonym is needed");
            const std::string looks = LooksLike(answer.name);
            // The student's own entry is skipped so that an answer can be changed under the same
            // pseudonym. Students without an answer hold no pseudonym yet.
            for (const auto& [otherToken, other] : m_students) {
                if (otherToken == token || !other.answer)
                    continue;
                if (other.looks == looks)
                    return Refuse(Refusal::NameTaken, "another student chose this pseudonym, or one that looks the same");
            }
            // The student's own name is recognised by its looks, but a name talked to must be
            // spelt exactly as another student's current pseudonym.
            for (const std::string& talk : answer.talks) {
                if (LooksLike(talk) == looks)
                    return Refuse(Refusal::OutOfRange, "the people talked to are others");
                const bool known = std::any_of(m_students.begin(), m_students.end(),
                    [&](const auto& other) { return other.first != token && other.second.answer && other.second.answer->name == talk; });
                if (!known)
                    return Refuse(Refusal::OutOfRange, "nobody in this class chose the pseudonym \"" + talk + "\"");
            }
        }
        try {
            Append(AnswerJson(std::string(token), answer, sequence).dump());
        } catch (const std::exception& error) {
            return Refuse(Refusal::NotSaved, error.what());
        }
        // Drops the oldest time and puts the new one last, so recent[0] is the one to compare
        // with. After answers at 0.0 s and 0.4 s, one at 0.9 s is refused; one at 1.1 s is taken
        // and leaves 0.4 and 1.1. A default time_point marks a slot not used yet.
        std::move(std::begin(student.recent) + 1, std::end(student.recent), std::begin(student.recent));
        student.recent[UpdatesPerSecond - 1] = now;
        // The index is the size before the push, which is the place the token then gets.
        if (!student.answer) {
            student.order = static_cast<int>(m_answerOrder.size());
            m_answerOrder.push_back(student.token);
        }
        student.answer = answer;
        student.looks = LooksLike(answer.name);
        if (sequence)
            student.sequence = *sequence;
    }
    Changed();
    return {};
}

bool Class::Close()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return false;
        Append(json { { "close", true } }.dump());
        // Closing waits for the disk itself, where the other changes leave that to Sync().
        // m_closed is set only after both calls have succeeded.
        m_journal.SyncAll();
        m_closed = true;
        // Still under the lock, so no caller can see a closed question without its results.
        // Compute() does not lock, as the mutex is held already.
        m_results = Compute();
    }
    Changed();
    return true;
}

bool Class::IsClosed() const
{
    std::lock_guard lock(m_mutex);
    return m_closed;
}

int Class::Joined() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_students.size());
}

int Class::Answered() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_answerOrder.size());
}

int Class::Unanswered() const
{
    std::lock_guard lock(m_mutex);
    // Tokens in m_answerOrder belong to students in m_students, since Forget() takes a student out
    // of both; the unsigned subtraction cannot wrap.
    return static_cast<int>(m_students.size() - m_answerOrder.size());
}

// An unknown token and a student who has not answered both give nullopt.
std::optional<Answer> Class::AnswerOf(std::string_view token) const
{
    std::lock_guard lock(m_mutex);
    const auto found = StudentOf(token);
    if (found == m_students.end())
        return std::nullopt;
    return found->second.answer;
}

std::vector<std::string> Class::OtherNames(std::string_view token) const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    for (const auto& [otherToken, other] : m_students)
        if (otherToken != token && other.answer && !other.answer->name.empty())
            names.push_back(other.answer->name);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<int> Class::EntryCounts() const
{
    std::lock_guard lock(m_mutex);
    // One slot for each level from 0 to 100. The entry is used directly as the index, so it must
    // lie in that range.
    std::vector<int> counts(101, 0);
    for (const auto& [token, student] : m_students)
        if (student.answer)
            ++counts[static_cast<std::size_t>(student.answer->entry)];
    return counts;
}

std::vector<int> Class::ExitCounts() const
{
    std::lock_guard lock(m_mutex);
    // Slots 0 to 100 are levels and 101 collects the answers without an exit.
    std::vector<int> counts(102, 0);
    for (const auto& [token, student] : m_students)
        if (student.answer)
            ++counts[static_cast<std::size_t>(student.answer->exit.value_or(101))];
    return counts;
}

// The caller holds m_mutex, or the object is not yet shared. The pointers refer to answers inside
// m_students and are good only while the map is unchanged. Members stand in the order of first
// answers; students who never answered are left out.
Results Class::Compute() const
{
    std::vector<const Answer*> members;
    for (const std::string& token : m_answerOrder)
        members.push_back(&*m_students.at(token).answer);
    return ComputeResults(members, m_settings.start);
}

std::optional<Results> Class::Population() const
{
    std::lock_guard lock(m_mutex);
    return m_results;
}

std::optional<Fate> Class::FateOf(std::string_view token) const
{
    std::lock_guard lock(m_mutex);
    const auto found = StudentOf(token);
    if (!m_results || found == m_students.end())
        return std::nullopt;
    // A student who joined but never answered is passed as a null pointer; nullopt is kept for an
    // open question or an unknown token.
    return FateIn(*m_results, found->second.answer ? &*found->second.answer : nullptr);
}

std::optional<CascadeResult> Class::Cascade(const std::vector<std::uint32_t>& seeds) const
{
    std::lock_guard lock(m_mutex);
    if (!m_results)
        return std::nullopt;
    // Works on the stored results and leaves them as they are, so different seeds can be tried one
    // after another.
    return CascadeIn(*m_results, seeds);
}

std::string Class::DataFileText() const
{
    std::lock_guard lock(m_mutex);
    std::string text;
    for (const std::string& token : m_answerOrder) {
        const Answer& answer = *m_students.at(token).answer;
        // An entry of 30 with an exit of 60 becomes the line "30 60 30 60"; without an exit
        // NeverExits takes the place of the 60.
        const std::string pair = std::to_string(answer.entry) + ' ' + std::to_string(answer.exit.value_or(NeverExits));
        text += pair + ' ' + pair + '\n';
    }
    return text;
}

std::string Class::NetworkText() const
{
    std::lock_guard lock(m_mutex);
    // While the question is open the results are computed for this call and not stored, because a
    // filled m_results is what Population, FateOf and Cascade take as closed.
    const Results results = m_results ? *m_results : Compute();
    std::string text;
    // A tie is a pair of indexes into results.names; without ties the text is empty.
    for (const auto& [from, to] : results.ties)
        text += results.names[from] + ' ' + results.names[to] + '\n';
    return text;
}

}
