#include "classroom/Class.h"

#include "model/Analysis.h"
#include "model/MemberTable.h"

#include <nlohmann/json.hpp>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uspoof.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <stdexcept>
#include <sys/random.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tolvane::classroom {

using json = nlohmann::json;

namespace {

constexpr const char* JournalKind = "tolvane class journal";
constexpr int JournalVersion = 1;
// A journal line is one small JSON object; anything longer is damage.
constexpr std::size_t LongestJournalLine = 16 * 1024;

void FillRandom(unsigned char* bytes, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = getrandom(bytes + done, count - done, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::runtime_error(std::string("no random numbers from the system: ") + std::strerror(errno));
        }
        done += static_cast<std::size_t>(got);
    }
}

std::string SystemMessage(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

// Decodes one UTF-8 character at `at`; none for a malformed one.
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    int length = 0;
    char32_t value = 0;
    if (first < 0x80) {
        ++at;
        return first;
    }
    if ((first & 0xE0) == 0xC0) {
        length = 2;
        value = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
        value = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
        value = first & 0x07;
    } else {
        return std::nullopt;
    }
    if (at + static_cast<std::size_t>(length) > text.size())
        return std::nullopt;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        value = (value << 6) | (next & 0x3F);
    }
    static constexpr char32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    at += static_cast<std::size_t>(length);
    return value;
}

// Characters a pseudonym may hold: letters, marks, digits and symbols of
// any script, never a blank or anything that shows as nothing (a soft
// hyphen, a joiner, a filler, a tag or variation selector), a control
// character, or what an edge list or a page would read as more than a name.
// Emoji keep the selector and the joiner they are made with.
std::optional<std::string> CharacterProblem(char32_t c, char32_t before, char32_t after)
{
    const auto code = static_cast<UChar32>(c);
    if (c < 0x80) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_' || c == '.')
            return std::nullopt;
        return "a pseudonym holds letters, digits, '-', '_' and '.' only";
    }
    const auto pictographic = [](char32_t other) { return other != 0 && u_hasBinaryProperty(static_cast<UChar32>(other), UCHAR_EXTENDED_PICTOGRAPHIC); };
    if ((c == 0xFE0F && pictographic(before)) || (c == 0x200D && pictographic(before) && pictographic(after)))
        return std::nullopt;
    const auto type = u_charType(code);
    if (u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT) || type == U_FORMAT_CHAR)
        return "a pseudonym holds no invisible characters";
    if (type == U_CONTROL_CHAR || type == U_PRIVATE_USE_CHAR || type == U_SURROGATE || type == U_UNASSIGNED)
        return "a pseudonym holds letters, digits, '-', '_' and '.' only";
    // Blanks, and what looks like one: the blank braille pattern, the
    // Hangul fillers (also ignorable), the Khmer inherent vowels.
    if (u_isUWhiteSpace(code) || type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR || c == 0x2800
        || c == 0x3164 || c == 0xFFA0 || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5)
        return "a pseudonym holds no blanks or characters that look like one";
    if (c == 0xFFFD || c == 0xFEFF || c == 0xFFFC)
        return "a pseudonym holds letters, digits, '-', '_' and '.' only";
    return std::nullopt;
}

// A name as it looks: NFKC with case folding (fullwidth "ＡＮＮＡ" is
// "anna"), then the confusable skeleton (Cyrillic "Аnna" is Latin "Anna").
std::string LooksLike(std::string_view name)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_FAILURE(status))
        return std::string(name);
    const icu::UnicodeString folded = fold->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(name.data(), static_cast<int32_t>(name.size()))), status);
    if (U_FAILURE(status))
        return std::string(name);
    // One checker for the program; its skeletons are safe from any thread.
    static USpoofChecker* const checker = [] {
        UErrorCode made = U_ZERO_ERROR;
        USpoofChecker* created = uspoof_open(&made);
        return U_SUCCESS(made) ? created : nullptr;
    }();
    std::string text;
    folded.toUTF8String(text);
    if (!checker)
        return text;
    icu::UnicodeString skeleton;
    uspoof_getSkeletonUnicodeString(checker, 0, folded, skeleton, &status);
    if (U_FAILURE(status))
        return text;
    text.clear();
    skeleton.toUTF8String(text);
    return text;
}

json AnswerJson(const std::string& token, const Answer& answer, std::optional<long long> sequence)
{
    json line { { "answer", token }, { "entry", answer.entry } };
    if (sequence)
        line["seq"] = *sequence;
    line["exit"] = answer.exit ? json(*answer.exit) : json(nullptr);
    if (!answer.name.empty())
        line["name"] = answer.name;
    if (!answer.talks.empty())
        line["talks"] = answer.talks;
    return line;
}

Outcome Refuse(Refusal refusal, std::string message)
{
    return Outcome { refusal, std::move(message) };
}

// A whole number from a JSON value, or none.
std::optional<int> WholeNumber(const json& value)
{
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= -1000000 && number <= 1000000)
            return static_cast<int>(number);
        return 1000001;
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (number == static_cast<double>(static_cast<long long>(number)) && number >= -1e6 && number <= 1e6)
            return static_cast<int>(number);
    }
    return std::nullopt;
}

}

std::string RandomHex(int bytes)
{
    std::vector<unsigned char> random(static_cast<std::size_t>(bytes));
    FillRandom(random.data(), random.size());
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const unsigned char b : random) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

namespace {

// The characters of a class code: five bits each, without the letters that
// read like digits (i, l, o) or like another letter (u).
constexpr std::string_view ClassCodeAlphabet = "0123456789abcdefghjkmnpqrstvwxyz";

}

std::string RandomClassCode()
{
    // Ten random bytes in sixteen characters of five bits each, without the
    // letters that read like digits (i, l, o) or like another letter (u).
    constexpr std::string_view alphabet = ClassCodeAlphabet;
    unsigned char random[10];
    FillRandom(random, sizeof random);
    std::string code;
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const unsigned char b : random) {
        buffer = (buffer << 8) | b;
        bits += 8;
        while (bits >= 5) {
            code += alphabet[(buffer >> (bits - 5)) & 31];
            bits -= 5;
        }
    }
    return code;
}

std::string RandomJoinCode()
{
    unsigned char random[JoinCodeLength];
    FillRandom(random, sizeof random);
    std::string code;
    for (const unsigned char b : random)
        code += ClassCodeAlphabet[b & 31];
    return code;
}

std::optional<std::string> TypedJoinCode(std::string_view typed)
{
    std::string code;
    for (const char c : typed) {
        if (c == ' ' || c == '-')
            continue;
        char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower == 'o')
            lower = '0';
        else if (lower == 'i' || lower == 'l')
            lower = '1';
        if (ClassCodeAlphabet.find(lower) == std::string_view::npos || code.size() >= static_cast<std::size_t>(JoinCodeLength))
            return std::nullopt;
        code += lower;
    }
    if (code.size() != static_cast<std::size_t>(JoinCodeLength))
        return std::nullopt;
    return code;
}

std::string ShownJoinCode(std::string_view code)
{
    std::string shown;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (i == code.size() / 2)
            shown += ' ';
        shown += code[i] >= 'a' && code[i] <= 'z' ? static_cast<char>(code[i] - 'a' + 'A') : code[i];
    }
    return shown;
}

std::optional<std::string> PseudonymProblem(std::string_view name)
{
    if (name.empty())
        return "a pseudonym is needed";
    std::vector<char32_t> characters;
    for (std::size_t at = 0; at < name.size();) {
        const auto c = NextCharacter(name, at);
        if (!c)
            return "the pseudonym is not UTF-8 text";
        characters.push_back(*c);
        if (static_cast<int>(characters.size()) > LongestName)
            return "a pseudonym has at most " + std::to_string(LongestName) + " characters";
    }
    bool visible = false;
    int marks = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i];
        if (auto problem = CharacterProblem(c, i > 0 ? characters[i - 1] : 0, i + 1 < characters.size() ? characters[i + 1] : 0))
            return problem;
        // Marks stacked on one letter: a few for any script's writing, not a tower.
        marks = (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_M_MASK) != 0 ? marks + 1 : 0;
        if (marks > MostMarks)
            return "at most " + std::to_string(MostMarks) + " accents or marks on one letter";
        visible = visible || u_isalnum(static_cast<UChar32>(c)) || (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_N_MASK | U_GC_SO_MASK)) != 0;
    }
    if (!visible)
        return "a pseudonym needs a letter, a digit or a symbol";
    return std::nullopt;
}

Class::Class(const ClassSettings& settings, const std::string& journal)
    : m_settings(settings)
    , m_code(RandomClassCode())
    , m_teacherKey(RandomHex(16))
    , m_joinCode(RandomJoinCode())
    , m_journalPath(journal)
{
    if (settings.size < 1 || settings.size > LargestClassSize)
        throw std::runtime_error("a class has 1 … " + std::to_string(LargestClassSize) + " students");
    if (!(settings.start >= 0 && settings.start < 100))
        throw std::runtime_error("the run starts from a level 0 ≤ L < 100");
    // The journal is new: an existing file, whatever it is, is left alone.
    m_journal = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_journal < 0) {
        if (errno == EEXIST)
            throw std::runtime_error("the journal " + journal + " exists already: continue that class with --resume, or choose another name");
        throw std::runtime_error(SystemMessage("cannot make the journal", journal));
    }
    HoldJournal();
    const json header { { "kind", JournalKind }, { "version", JournalVersion }, { "code", m_code }, { "teacher", m_teacherKey }, { "short", m_joinCode },
        { "exit", settings.askExit }, { "names", settings.askNames }, { "size", settings.size }, { "start", settings.start } };
    Append(header.dump());
    ::fsync(m_journal);
    m_synced = m_written;
}

std::unique_ptr<Class> Class::Resume(const std::string& journal)
{
    std::unique_ptr<Class> resumed(new Class());
    resumed->m_journalPath = journal;
    resumed->m_journal = ::open(journal.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (resumed->m_journal < 0 && errno == ELOOP)
        throw std::runtime_error("the journal " + journal + " is a symbolic link: give the journal itself");
    if (resumed->m_journal < 0)
        throw std::runtime_error(SystemMessage("cannot open the journal", journal));
    struct stat info {};
    if (::fstat(resumed->m_journal, &info) != 0 || !S_ISREG(info.st_mode))
        throw std::runtime_error("the journal " + journal + " is no regular file");
    resumed->HoldJournal();
    // A class of a thousand students, each answering twice a second for an
    // hour, writes well under this.
    constexpr off_t LargestJournal = off_t { 1 } << 30;
    if (info.st_size > LargestJournal)
        throw std::runtime_error("the journal " + journal + " is larger than any class's");
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t got = ::pread(resumed->m_journal, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw std::runtime_error(SystemMessage("cannot read the journal", journal));
        done += static_cast<std::size_t>(got);
    }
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
    resumed->m_written = number;
    resumed->m_synced = number;
    // A line without its line break after them was being written when the
    // program stopped; it was never acknowledged, so it goes.
    if (complete < text.size() && ::ftruncate(resumed->m_journal, static_cast<off_t>(complete)) != 0)
        throw std::runtime_error(SystemMessage("cannot drop the journal's unfinished last line in", journal));
    // A journal of a class before join codes gets one now.
    if (resumed->m_joinCode.empty()) {
        resumed->m_joinCode = RandomJoinCode();
        resumed->Append(json { { "short", resumed->m_joinCode } }.dump());
    }
    if (resumed->m_closed)
        resumed->m_results = resumed->Compute();
    return resumed;
}

void Class::HoldJournal()
{
    // One class at a time on a journal: a second that continued it while the
    // first runs would append beside it and lose answers.
    if (::flock(m_journal, LOCK_EX | LOCK_NB) != 0)
        throw std::runtime_error(errno == EWOULDBLOCK ? "the journal " + m_journalPath + " is held by a class that is still running; close that class first"
                                                      : SystemMessage("cannot hold the journal", m_journalPath));
}

Class::~Class()
{
    if (m_journal >= 0)
        ::close(m_journal);
}

void Class::Apply(const std::string& text, long long number)
{
    const auto damaged = [&](const std::string& why) {
        return std::runtime_error("line " + std::to_string(number) + " of the journal " + m_journalPath + " " + why);
    };
    if (text.size() > LongestJournalLine)
        throw damaged("is too long for a journal line");
    const json line = json::parse(text, nullptr, false);
    if (!line.is_object())
        throw damaged("is no JSON object");
    try {
        if (number == 1) {
            if (line.value("kind", "") != JournalKind)
                throw damaged("does not begin a class's journal");
            if (line.at("version").get<int>() != JournalVersion)
                throw damaged("is of a journal version this program does not read");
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
                return text.size() == length && text.find_first_not_of(alphabet) == std::string::npos;
            };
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
            const int port = WholeNumber(line.at("port")).value_or(-1);
            if (port < 1 || port > 65535)
                throw damaged("holds no port");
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
        if (line.contains("lock") && line.size() == 1) {
            m_locked = line.at("lock").get<bool>();
            return;
        }
        if (m_closed)
            throw damaged("follows the closing of the question");
        if (line.contains("join")) {
            const auto token = line.at("join").get<std::string>();
            if (token.size() != 32 || m_students.count(token) != 0 || m_removed.count(token) != 0
                || static_cast<int>(m_students.size()) >= m_settings.size)
                throw damaged("is a join no class accepts");
            Student& student = m_students[token];
            student.token = token;
            student.number = ++m_lastNumber;
        } else if (line.contains("remove")) {
            const auto student = m_students.find(line.at("remove").get<std::string>());
            if (student == m_students.end())
                throw damaged("removes a student who is not in the class");
            Forget(student);
        } else if (line.contains("answer")) {
            std::string token;
            Answer answer;
            std::optional<long long> sequence;
            const Outcome read = ParseAnswer(text, &token, &answer, "answer", &sequence);
            if (!read)
                throw damaged("holds an answer no class accepts: " + read.message);
            const auto student = m_students.find(token);
            if (student == m_students.end())
                throw damaged("answers for a student who never joined");
            if (sequence)
                student->second.sequence = *sequence;
            if (!student->second.answer) {
                student->second.order = static_cast<int>(m_answerOrder.size());
                m_answerOrder.push_back(token);
            }
            student->second.answer = answer;
            student->second.looks = LooksLike(answer.name);
        } else if (line.contains("close")) {
            m_closed = true;
        } else {
            throw damaged("is no join, answer or close");
        }
    } catch (const json::exception&) {
        throw damaged("lacks a value or holds one of the wrong kind");
    }
}

void Class::Append(const std::string& text)
{
    const std::string line = text + '\n';
    // One write of the whole line; a short write is rolled back so that the
    // journal holds whole lines only.
    struct stat before {};
    if (::fstat(m_journal, &before) != 0)
        throw std::runtime_error(SystemMessage("cannot look at the journal", m_journalPath));
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t wrote = ::write(m_journal, line.data() + done, line.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            const int error = errno;
            // Whether or not the part written can be taken back, the write failed.
            [[maybe_unused]] const int truncated = ::ftruncate(m_journal, before.st_size);
            errno = error;
            throw std::runtime_error(SystemMessage("cannot write to the journal", m_journalPath));
        }
        done += static_cast<std::size_t>(wrote);
    }
    ++m_written;
}

long long Class::WrittenLines() const
{
    std::lock_guard lock(m_mutex);
    return m_written;
}

long long Class::SyncedLines() const
{
    return m_synced.load();
}

bool Class::Sync()
{
    const long long through = WrittenLines();
    if (::fdatasync(m_journal) != 0)
        return false;
    for (long long seen = m_synced.load(); seen < through && !m_synced.compare_exchange_weak(seen, through);) {
    }
    return true;
}

void Class::NoteListening(const Listening& listening)
{
    std::lock_guard lock(m_mutex);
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

std::map<std::string, Class::Student, std::less<>>::const_iterator Class::StudentOf(std::string_view token) const
{
    return m_students.find(token);
}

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

long long Class::LastSequence(std::string_view token) const
{
    std::lock_guard lock(m_mutex);
    const auto found = StudentOf(token);
    return found == m_students.end() ? 0 : found->second.sequence;
}

void Class::Forget(std::map<std::string, Student, std::less<>>::iterator student)
{
    if (student->second.order >= 0) {
        m_answerOrder.erase(m_answerOrder.begin() + student->second.order);
        for (std::size_t order = static_cast<std::size_t>(student->second.order); order < m_answerOrder.size(); ++order)
            m_students.at(m_answerOrder[order]).order = static_cast<int>(order);
    }
    m_removed.insert(student->first);
    m_students.erase(student);
}

bool Class::Lock(bool locked)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_locked == locked)
            return false;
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
    std::sort(rows.begin(), rows.end(), [](const StudentRow& a, const StudentRow& b) { return a.number < b.number; });
    return rows;
}

json Class::ParseRequest(std::string_view body)
{
    // The keys of each object open at the time, one set a depth.
    std::vector<std::set<std::string>> keys;
    bool twice = false;
    json value = json::parse(body, [&](int depth, json::parse_event_t event, json& parsed) {
        const auto at = static_cast<std::size_t>(std::max(depth, 0));
        if (event == json::parse_event_t::object_start) {
            keys.resize(at + 1);
            keys[at].clear();
        } else if (event == json::parse_event_t::key && at > 0 && at <= keys.size()) {
            twice = twice || !keys[at - 1].insert(parsed.get<std::string>()).second;
        }
        return true;
    }, false);
    return twice ? json(json::value_t::discarded) : value;
}

Outcome Class::ParseAnswer(std::string_view body, std::string* token, Answer* answer, std::string_view tokenKey, std::optional<long long>* sequence)
{
    const json value = ParseRequest(body);
    if (!value.is_object())
        return Refuse(Refusal::Malformed, "the answer is no JSON object");
    for (const auto& item : value.items())
        if (item.key() != tokenKey && item.key() != "entry" && item.key() != "exit" && item.key() != "name"
            && item.key() != "talks" && item.key() != "seq")
            return Refuse(Refusal::Malformed, "the answer holds an unknown field \"" + item.key() + "\"");
    const std::string key(tokenKey);
    if (!value.contains(key) || !value[key].is_string())
        return Refuse(Refusal::Malformed, "the answer has no token");
    *token = value[key].get<std::string>();
    Answer read;
    if (!value.contains("entry"))
        return Refuse(Refusal::Malformed, "the answer has no entry level");
    const auto entry = WholeNumber(value["entry"]);
    if (!entry)
        return Refuse(Refusal::Malformed, "the entry level is no whole number");
    if (*entry < 0 || *entry > 100)
        return Refuse(Refusal::OutOfRange, "the entry level is 0 … 100");
    read.entry = *entry;
    if (value.contains("exit") && !value["exit"].is_null()) {
        const auto exit = WholeNumber(value["exit"]);
        if (!exit)
            return Refuse(Refusal::Malformed, "the exit level is no whole number");
        if (*exit < 1 || *exit > 100)
            return Refuse(Refusal::OutOfRange, "the exit level is 1 … 100, or null for never");
        if (*exit <= read.entry)
            return Refuse(Refusal::OutOfRange, "the level to leave at must be above the level to join at: one who left at the level they join at would never take part");
        read.exit = *exit;
    }
    if (value.contains("name")) {
        if (!value["name"].is_string())
            return Refuse(Refusal::Malformed, "the pseudonym is no text");
        read.name = value["name"].get<std::string>();
        if (auto problem = PseudonymProblem(read.name))
            return Refuse(Refusal::OutOfRange, *problem);
    }
    if (value.contains("talks")) {
        if (!value["talks"].is_array())
            return Refuse(Refusal::Malformed, "the people talked to are no list");
        if (value["talks"].size() > static_cast<std::size_t>(MostTalks))
            return Refuse(Refusal::OutOfRange, "at most " + std::to_string(MostTalks) + " people talked to");
        for (const auto& talk : value["talks"]) {
            if (!talk.is_string())
                return Refuse(Refusal::Malformed, "a person talked to is no text");
            std::string other = talk.get<std::string>();
            if (auto problem = PseudonymProblem(other))
                return Refuse(Refusal::OutOfRange, "a person talked to: " + *problem);
            if (std::find(read.talks.begin(), read.talks.end(), other) != read.talks.end())
                return Refuse(Refusal::OutOfRange, "a person talked to is named twice");
            read.talks.push_back(std::move(other));
        }
    }
    std::optional<long long> number;
    if (value.contains("seq")) {
        // Whole numbers a page's JavaScript counts exactly.
        constexpr std::uint64_t largest = std::uint64_t { 1 } << 53;
        if (!value["seq"].is_number_unsigned() || value["seq"].get<std::uint64_t>() < 1 || value["seq"].get<std::uint64_t>() > largest)
            return Refuse(Refusal::Malformed, "the answer's number is a whole number from 1");
        number = static_cast<long long>(value["seq"].get<std::uint64_t>());
    }
    if (sequence)
        *sequence = number;
    *answer = std::move(read);
    return {};
}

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
        if (m_settings.askExit != answer.exit.has_value() && answer.exit.has_value())
            return Refuse(Refusal::OutOfRange, "this class is not asked when they would leave");
        if (!m_settings.askNames && (!answer.name.empty() || !answer.talks.empty()))
            return Refuse(Refusal::OutOfRange, "this class is not asked for names");
        if (m_settings.askNames) {
            if (answer.name.empty())
                return Refuse(Refusal::OutOfRange, "a pseudonym is needed");
            const std::string looks = LooksLike(answer.name);
            for (const auto& [otherToken, other] : m_students) {
                if (otherToken == token || !other.answer)
                    continue;
                if (other.looks == looks)
                    return Refuse(Refusal::NameTaken, "another student chose this pseudonym, or one that looks the same");
            }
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
        std::move(std::begin(student.recent) + 1, std::end(student.recent), std::begin(student.recent));
        student.recent[UpdatesPerSecond - 1] = now;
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
        ::fsync(m_journal);
        m_closed = true;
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
    return static_cast<int>(m_students.size() - m_answerOrder.size());
}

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
    std::vector<int> counts(101, 0);
    for (const auto& [token, student] : m_students)
        if (student.answer)
            ++counts[static_cast<std::size_t>(student.answer->entry)];
    return counts;
}

std::vector<int> Class::ExitCounts() const
{
    std::lock_guard lock(m_mutex);
    std::vector<int> counts(102, 0);
    for (const auto& [token, student] : m_students)
        if (student.answer)
            ++counts[static_cast<std::size_t>(student.answer->exit.value_or(101))];
    return counts;
}

Results Class::Compute() const
{
    Results results;
    MemberTable table;
    std::map<std::string, std::uint32_t, std::less<>> numbers;
    for (const std::string& token : m_answerOrder) {
        const Answer& answer = *m_students.at(token).answer;
        const int exit = answer.exit.value_or(NeverExits);
        results.entries.push_back(answer.entry);
        results.exits.push_back(exit);
        results.names.push_back(answer.name);
        if (!answer.name.empty())
            numbers[answer.name] = static_cast<std::uint32_t>(results.names.size() - 1);
        table.Add(answer.entry, exit);
    }
    if (results.entries.empty())
        return results;
    BuildReactionCurve(table, results.curve);
    results.run = ShownRun(results.curve, m_settings.start, 0);
    // Ties by the names as they stand now; a name no longer anyone's is dropped.
    std::set<std::pair<std::uint32_t, std::uint32_t>> ties;
    for (std::uint32_t member = 0; member < results.names.size(); ++member) {
        for (const std::string& talk : m_students.at(m_answerOrder[member]).answer->talks) {
            const auto other = numbers.find(talk);
            if (other == numbers.end() || other->second == member)
                continue;
            ties.insert({ std::min(member, other->second), std::max(member, other->second) });
        }
    }
    results.ties.assign(ties.begin(), ties.end());
    return results;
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
    Fate fate;
    if (!found->second.answer)
        return fate;
    fate.answered = true;
    const Results& results = *m_results;
    const auto members = static_cast<std::int64_t>(results.entries.size());
    const int entry = found->second.answer->entry;
    const int exit = found->second.answer->exit.value_or(NeverExits);
    // At step t the member takes part when the level of step t − 1, cut to
    // a whole percent, is at least the entry and below the exit: the rule
    // the reaction curve counts.
    const auto takesPart = [&](double level) {
        const int whole = static_cast<int>(level);
        return entry <= whole && whole < exit;
    };
    const int steps = static_cast<int>(results.run.size()) - 1;
    for (int step = 1; step <= steps; ++step) {
        const bool in = takesPart(results.run[static_cast<std::size_t>(step - 1)]);
        if (in && !fate.joined)
            fate.joined = step;
        if (!in && fate.joined && !fate.left)
            fate.left = step;
    }
    fate.atEnd = steps > 0 && takesPart(results.run[static_cast<std::size_t>(steps - 1)]);
    if (!fate.joined && steps > 0) {
        // Those taking part at the last step, and how many more would make a
        // level of at least the entry: 100·(c + k) ≥ entry·members.
        const int last = static_cast<int>(results.run[static_cast<std::size_t>(steps - 1)]);
        std::int64_t taking = 0;
        for (std::size_t m = 0; m < results.entries.size(); ++m)
            taking += results.entries[m] <= last && last < results.exits[m];
        const std::int64_t needed = (static_cast<std::int64_t>(entry) * members + 99) / 100;
        const std::int64_t more = needed - taking;
        if (more <= 0)
            fate.more = 0;
        else if (more <= members - 1 - taking)
            fate.more = static_cast<int>(more);
    }
    return fate;
}

std::optional<CascadeResult> Class::Cascade(const std::vector<std::uint32_t>& seeds) const
{
    std::lock_guard lock(m_mutex);
    if (!m_results || m_results->entries.empty())
        return std::nullopt;
    const Results& results = *m_results;
    const auto nodes = static_cast<std::uint32_t>(results.entries.size());
    for (const std::uint32_t seed : seeds)
        if (seed >= nodes)
            return std::nullopt;
    const Adjacency graph = BuildAdjacency(nodes, false, [&](const auto& edge) {
        for (const auto& [from, to] : results.ties)
            edge(from, to);
    });
    NodeThresholds thresholds;
    for (std::uint32_t node = 0; node < nodes; ++node) {
        thresholds.entry.push_back(results.entries[node] * 100);
        const int exit = results.exits[node];
        thresholds.exit.push_back(exit > 100 ? NodeThresholds::NeverLeaves : exit * 100);
    }
    CascadeResult cascade;
    NetworkRunSetup setup;
    setup.settleLimit = 1000;
    const NetworkRun run = RunNetwork(graph, thresholds, seeds, {}, setup, &cascade.firstStep, &cascade.finalState);
    cascade.levels = run.levels;
    return cascade;
}

std::string Class::DataFileText() const
{
    std::lock_guard lock(m_mutex);
    std::string text;
    for (const std::string& token : m_answerOrder) {
        const Answer& answer = *m_students.at(token).answer;
        const std::string pair = std::to_string(answer.entry) + ' ' + std::to_string(answer.exit.value_or(NeverExits));
        text += pair + ' ' + pair + '\n';
    }
    return text;
}

std::string Class::NetworkText() const
{
    std::lock_guard lock(m_mutex);
    const Results results = m_results ? *m_results : Compute();
    std::string text;
    for (const auto& [from, to] : results.ties)
        text += results.names[from] + ' ' + results.names[to] + '\n';
    return text;
}

}
