/*
 * Writes a student's answer as a JSON object and reads one back from a request's body. Reading
 * goes through ParseRequest, which turns broken JSON and repeated keys into a discarded value, and
 * then checks the fields one by one, stopping at the first problem with a Refusal and a message.
 * The answer is handed over only once its fields have passed.
 */
#include "classroom/AnswerJson.h"

#include <algorithm>
#include <set>

namespace tolvane::classroom {

using json = nlohmann::json;

// The exit is written even when there is none, as null; the name, the talks and the number are
// left out when absent. ParseAnswer reads such a line back when its `tokenKey` is "answer".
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

std::optional<int> WholeNumber(const json& value)
{
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= -1000000 && number <= 1000000)
            return static_cast<int>(number);
        // Stands for a number too large to matter: 5000000 becomes 1000001, so the caller's range
        // check refuses it as OutOfRange and not as Malformed.
        return 1000001;
    }
    // JSON may write a whole number with a fraction part: 7.0 is taken as 7, while 7.5 gives
    // nothing.
    if (value.is_number_float()) {
        const double number = value.get<double>();
        if (number == static_cast<double>(static_cast<long long>(number)) && number >= -1e6 && number <= 1e6)
            return static_cast<int>(number);
    }
    return std::nullopt;
}

// The parser by itself would accept a repeated key and keep one of its values, so the callback
// watches for them.
json Class::ParseRequest(std::string_view body)
{
    // The keys of each object open at the time, one set a depth.
    std::vector<std::set<std::string>> keys;
    bool twice = false;
    json value = json::parse(
        body, [&](int depth, json::parse_event_t event, json& parsed) {
            const auto at = static_cast<std::size_t>(std::max(depth, 0));
            if (event == json::parse_event_t::object_start) {
                // A key is reported one level deeper than the start of its object, hence `at - 1`
                // below: in {"a":{"b":1}} the inner object starts at depth 1 and "b" comes at
                // depth 2. The set is cleared because a sibling object at the same depth may have
                // used it.
                keys.resize(at + 1);
                keys[at].clear();
            } else if (event == json::parse_event_t::key && at > 0 && at <= keys.size()) {
                twice = twice || !keys[at - 1].insert(parsed.get<std::string>()).second;
            }
            return true;
        },
        false);
    // Discarded is also what the parser returns for broken JSON, as exceptions are switched off,
    // so callers need a single check.
    return twice ? json(json::value_t::discarded) : value;
}

Outcome Class::ParseAnswer(std::string_view body, std::string* token, Answer* answer, std::string_view tokenKey, std::optional<long long>* sequence)
{
    const json value = ParseRequest(body);
    if (!value.is_object())
        return Refuse(Refusal::Malformed, "the answer is no JSON object");
    // Refused and not ignored: a misspelt "exit" would otherwise be read as a student who never
    // leaves.
    for (const auto& item : value.items())
        if (item.key() != tokenKey && item.key() != "entry" && item.key() != "exit" && item.key() != "name"
            && item.key() != "talks" && item.key() != "seq")
            return Refuse(Refusal::Malformed, "the answer holds an unknown field \"" + item.key() + "\"");
    const std::string key(tokenKey);
    if (!value.contains(key) || !value[key].is_string())
        return Refuse(Refusal::Malformed, "the answer has no token");
    *token = value[key].get<std::string>();
    // Filled on the side, so that a refusal leaves the caller's answer untouched; the token has
    // been handed over already by then.
    Answer read;
    if (!value.contains("entry"))
        return Refuse(Refusal::Malformed, "the answer has no entry level");
    const auto entry = WholeNumber(value["entry"]);
    if (!entry)
        return Refuse(Refusal::Malformed, "the entry level is no whole number");
    if (*entry < 0 || *entry > 100)
        return Refuse(Refusal::OutOfRange, "the entry level is 0 … 100");
    read.entry = *entry;
    // A missing exit and a null one both mean never.
    if (value.contains("exit") && !value["exit"].is_null()) {
        const auto exit = WholeNumber(value["exit"]);
        if (!exit)
            return Refuse(Refusal::Malformed, "the exit level is no whole number");
        if (*exit < 1 || *exit > 100)
            return Refuse(Refusal::OutOfRange, "the exit level is 1 … 100, or null for never");
        // With an entry of 40 the lowest exit is 41; with an entry of 100 only never is left.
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
        // The type is tested first, so negative numbers and 3.0 are refused before the value is
        // read as unsigned.
        if (!value["seq"].is_number_unsigned() || value["seq"].get<std::uint64_t>() < 1 || value["seq"].get<std::uint64_t>() > largest)
            return Refuse(Refusal::Malformed, "the answer's number is a whole number from 1");
        number = static_cast<long long>(value["seq"].get<std::uint64_t>());
    }
    // An answer without a number empties the caller's, so that no earlier value stays behind.
    if (sequence)
        *sequence = number;
    *answer = std::move(read);
    return {};
}

}
