/*
 * Answers the web requests of one class. Handle refuses posts that are not JSON or come from
 * another origin, sorts the path into the student's, the teacher's or the open scope, looks the
 * rest up in Table and runs the handler found there. Handlers ask or change the Class and return a
 * WebReply, whose flags and holder tell the caller how to treat the connection. Spend and Forget
 * share the budgets that slow down joins and wrong codes. StatusEvent and FateEvent wrap the JSON
 * of the replies as event-stream text.
 */
#include "classroom/Routes.h"

#include "classroom/Limits.h"
#include "classroom/Pages.h"
#include "classroom/QrCode.h"

#include <nlohmann/json.hpp>

namespace tolvane::classroom {

using json = nlohmann::json;

namespace {

// Equal texts compared in a time that does not tell how much of them matched.
bool SameSecret(std::string_view a, std::string_view b)
{
    // Past this line the lengths are equal, so the loop's time depends on the length alone.
    if (a.size() != b.size())
        return false;
    // Differing bits gather here and the loop has no early way out; leaving at the first
    // difference would tell how long the matching start is.
    unsigned char differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differ |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differ == 0;
}

int StatusOf(Refusal refusal)
{
    switch (refusal) {
    case Refusal::None: return 200;
    case Refusal::Malformed: return 400;
    case Refusal::OutOfRange: return 422;
    case Refusal::UnknownToken: return 403;
    case Refusal::Closed: return 409;
    case Refusal::Full: return 403;
    case Refusal::TooFast: return 429;
    case Refusal::NameTaken: return 409;
    case Refusal::NotSaved: return 503;
    case Refusal::Locked: return 403;
    case Refusal::Removed: return 410;
    }
    // The switch has no default, so a compiler can warn when a new Refusal lacks its status. A
    // value outside the enumerators ends here.
    return 500;
}

// An empty optional is sent as null, so the keys are the same for every fate. The run holds its
// start as well, so it has one step fewer than levels: 11 levels are 10 steps.
json FateJson(const Fate& fate, const Results& results)
{
    const auto optional = [](const std::optional<int>& value) { return value ? json(*value) : json(nullptr); };
    return json { { "answered", fate.answered }, { "joined", optional(fate.joined) }, { "left", optional(fate.left) },
        { "end", fate.atEnd }, { "more", optional(fate.more) }, { "steps", results.run.empty() ? 0 : results.run.size() - 1 },
        { "final", results.run.empty() ? 0.0 : results.run.back() }, { "members", results.entries.size() } };
}

// Where the projector's page lives once its key is in a cookie.
const std::string ProjectorPagePath = "/p/";
const std::string TeacherCookie = "tolvane-teacher";

// A cookie's value from a request's Cookie header, or "".
std::string CookieValue(std::string_view cookies, std::string_view name)
{
    while (!cookies.empty()) {
        // Without a further ';' find gives npos, and min cuts that down to the end of the text.
        const std::size_t end = std::min(cookies.find(';'), cookies.size());
        std::string_view pair = cookies.substr(0, end);
        while (!pair.empty() && pair.front() == ' ')
            pair.remove_prefix(1);
        // The pair must be longer than the name before the character after it is read. That
        // character must be '=', so a cookie whose name only begins with this one does not match.
        if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
        // Steps over the ';' too. After the last pair end + 1 lies past the end, and min keeps
        // remove_prefix within the text.
        cookies.remove_prefix(std::min(end + 1, cookies.size()));
    }
    return {};
}

// A value of the query part of a target, "?token=…"; tokens are hex, so no
// decoding is needed, and anything else is no token.
std::string QueryValue(std::string_view query, std::string_view name)
{
    std::size_t at = 0;
    // `at` may equal the size, where substr still gives an empty text; after the last pair it is
    // size + 1, which ends the loop.
    while (at <= query.size()) {
        const std::size_t end = std::min(query.find('&', at), query.size());
        const std::string_view pair = query.substr(at, end - at);
        if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
        at = end + 1;
    }
    return {};
}

WebReply Text(int status, std::string type, std::string body)
{
    WebReply reply;
    reply.status = status;
    reply.type = std::move(type);
    reply.body = std::move(body);
    return reply;
}

WebReply Json(int status, const json& body)
{
    return Text(status, "application/json", body.dump());
}

WebReply Refused(int status, const std::string& message)
{
    return Json(status, json { { "error", message } });
}

// Status 303 makes the browser fetch the new address with GET.
WebReply Moved(std::string_view text, std::string location)
{
    WebReply moved = Text(303, "text/plain; charset=utf-8", std::string(text));
    moved.headers.emplace_back("Location", std::move(location));
    return moved;
}

// Joins from one address: enough at once for a class behind one address to
// come in within a minute or two, never a class filled in a moment. Wrong
// join codes, from everywhere together (see the README's arithmetic).
constexpr Rate Joins { 20, 2, true };
constexpr Rate WrongCodes { 30, 1, false };
// The handlers of these routes do not call Spend, so no budget is kept for them.
constexpr Rate Unrated {};
constexpr std::size_t Body = LargestBody;

}

using Scope = Routes::Scope;
// Every route the class has. A path known with another method is 405, an
// unknown one under a scope 404.
const std::array<Routes::Route, 21> Routes::Table { {
    { Scope::Student, "GET", "", Body, Unrated, false, &Routes::Page },
    { Scope::Student, "GET", "student.js", Body, Unrated, false, &Routes::Page },
    { Scope::Student, "GET", "class.css", Body, Unrated, false, &Routes::Page },
    { Scope::Student, "GET", "events", Body, Unrated, false, &Routes::Events },
    { Scope::Student, "POST", "join", Body, Joins, true, &Routes::Join },
    { Scope::Student, "POST", "answer", Body, Unrated, true, &Routes::GiveAnswer },
    { Scope::Student, "POST", "me", Body, Unrated, false, &Routes::Me },
    { Scope::Teacher, "GET", "", Body, Unrated, false, &Routes::Page },
    { Scope::Teacher, "GET", "projector.js", Body, Unrated, false, &Routes::Page },
    { Scope::Teacher, "GET", "class.css", Body, Unrated, false, &Routes::Page },
    { Scope::Teacher, "GET", "qr.svg", Body, Unrated, false, &Routes::Page },
    { Scope::Teacher, "GET", "status", Body, Unrated, false, &Routes::Status },
    { Scope::Teacher, "GET", "events", Body, Unrated, false, &Routes::ProjectorEvents },
    { Scope::Teacher, "GET", "students", Body, Unrated, false, &Routes::StudentList },
    { Scope::Teacher, "POST", "close", Body, Unrated, true, &Routes::Close },
    { Scope::Teacher, "POST", "cascade", Body, Unrated, true, &Routes::Cascade },
    { Scope::Teacher, "POST", "lock", Body, Unrated, true, &Routes::Lock },
    { Scope::Teacher, "POST", "remove", Body, Unrated, true, &Routes::Remove },
    { Scope::Anyone, "GET", "/", Body, Unrated, false, &Routes::Page },
    { Scope::Anyone, "GET", "/join.js", Body, Unrated, false, &Routes::Page },
    { Scope::Anyone, "GET", "/class.css", Body, Unrated, false, &Routes::Page },
} };
// Browsers ask for an icon on their own (any method); the short address's
// join codes are any one short segment.
const Routes::Route Routes::IconRoute { Scope::Anyone, "", "/favicon.ico", Body, Unrated, false, &Routes::Icon };
// The "*" is never compared with a path. Handle runs this route itself, after Table has no match,
// and uses only its method and limits.
const Routes::Route Routes::CodeRoute { Scope::Anyone, "GET", "*", Body, WrongCodes, false, &Routes::JoinCode };

// Both prefixes are built once, here, and end in '/', so what is left of a path after them matches
// the Table paths, which have no leading slash in those two scopes.
Routes::Routes(Class& theClass, std::string host, bool https)
    : m_class(theClass)
    , m_host(std::move(host))
    , m_https(https)
    , m_studentPath("/c/" + theClass.Code() + "/")
    , m_projectorPath("/t/" + theClass.TeacherKey() + "/")
{
}

WebReply Routes::Handle(const WebRequest& request, const Caller& caller)
{
    // Without a '?' the mark is npos, and substr then takes the whole target.
    const std::size_t mark = request.target.find('?');
    const std::string_view path = request.target.substr(0, mark);
    // Another site's page can make a browser post to the class (a form's
    // text/plain or urlencoded body needs no permission): every request that
    // changes something is JSON, and from the class's own pages where the
    // browser says whose page it is.
    if (request.method == "POST") {
        // Only the first 16 characters are compared, the length of "application/json", so a
        // charset after it is accepted.
        if (request.contentType.substr(0, 16) != "application/json")
            return Refused(415, "the request is sent as JSON (Content-Type: application/json)");
        // The origin must be this server's scheme and the request's own Host. An empty one passes,
        // since clients other than browsers need not send it.
        if (!request.origin.empty() && std::string(request.origin) != std::string(m_https ? "https://" : "http://") + std::string(request.host))
            return Refused(403, "a request from another site's page is refused");
    }
    // The length test comes first so that substr yields a full prefix. `rest` is written only on a
    // match, so a failed try leaves it as it was for the next branch.
    const auto under = [&](const std::string& prefix, std::string_view* rest) {
        if (path.size() < prefix.size() || !SameSecret(path.substr(0, prefix.size()), prefix))
            return false;
        *rest = path.substr(prefix.size());
        return true;
    };
    // The scope a path is in, and what follows its prefix.
    std::string_view rest;
    // The order of the branches matters: the bare teacher's address with GET must be caught before
    // the general teacher's prefix, which would match it too. Another method on that address falls
    // through to the general branch and ends as 405.
    Scope scope = Scope::Anyone;
    if (under(m_studentPath, &rest)) {
        scope = Scope::Student;
    } else if (path.size() == m_projectorPath.size() && under(m_projectorPath, &rest) && request.method == "GET") {
        // The projector's page: the teacher's address sets the key in a
        // cookie once and sends the browser on to an address without it, so
        // that what is on the wall is no key.
        WebReply moved = Moved("on to " + ProjectorPagePath, ProjectorPagePath);
        // The Path keeps the cookie to the projector's addresses, and HttpOnly keeps it from the
        // page's scripts. Secure is added only under https, as a browser does not send such a
        // cookie over plain http.
        moved.headers.emplace_back("Set-Cookie",
            TeacherCookie + "=" + m_class.TeacherKey() + "; Path=" + ProjectorPagePath + "; HttpOnly; SameSite=Strict" + (m_https ? "; Secure" : ""));
        // This reply does not pass through `run`, so it names its holder itself.
        moved.holder = TeacherHolder;
        return moved;
    } else if (under(m_projectorPath, &rest)) {
        // With the key in the path no cookie is asked for, so a tool can call the teacher's routes
        // directly.
        scope = Scope::Teacher;
    } else if (path.substr(0, ProjectorPagePath.size()) == ProjectorPagePath) {
        // The cookie does here what the key in the path does above: both lead to the same scope
        // and the same rows of Table.
        if (!SameSecret(CookieValue(request.cookie, TeacherCookie), m_class.TeacherKey()))
            return Refused(403, "the projector's page opens from the teacher's address");
        scope = Scope::Teacher;
        rest = path.substr(ProjectorPagePath.size());
    } else {
        // The whole path is kept, leading slash included, which is why the rows under
        // Scope::Anyone start with '/'.
        rest = path;
    }
    // Every handler is called through here, so the body limit, the durable mark and the teacher's
    // holder are applied in one place.
    const auto run = [&](const Route& route) {
        if (request.body.size() > route.largestBody)
            return Refused(413, "a request body has at most " + std::to_string(route.largestBody) + " bytes");
        WebReply reply = (this->*route.handler)(route, request, caller, rest);
        // A refusal is never marked durable, even on a durable route.
        reply.durable = route.durable && reply.status == 200;
        if (route.scope == Scope::Teacher)
            reply.holder = TeacherHolder;
        return reply;
    };
    bool known = false;
    for (const Route& route : Table) {
        if (route.scope != scope || route.path != rest)
            continue;
        if (route.method == request.method)
            return run(route);
        // The search goes on, as a later row may have the same path with the method asked for.
        known = true;
    }
    if (known)
        return Refused(405, "this address does not take a " + request.method + " request");
    if (scope == Scope::Anyone) {
        // The icon comes before the join codes: "/favicon.ico" has 12 characters and one segment,
        // so it has the shape of a code.
        if (rest == IconRoute.path)
            return run(IconRoute);
        // The size counts the leading slash, so a code has 1 to 15 characters. Looking for '/'
        // from position 1 turns away a second segment: "/ab/c" ends as 404. JoinCode relies on the
        // TypedJoinCode test that follows.
        if (rest.size() >= 2 && rest.size() <= 16 && rest.find('/', 1) == std::string_view::npos && request.method == CodeRoute.method)
            if (TypedJoinCode(rest.substr(1)))
                return run(CodeRoute);
    }
    return Refused(404, "nothing here");
}

bool Routes::Spend(const Route& route, const Caller& caller)
{
    // Without perAddress the empty text stands for everyone, so all callers draw on one budget.
    const std::string who = route.rate.perAddress ? caller.address : std::string();
    // The route's address is part of the key, which works because handlers are given the static
    // Route itself; a copy would start a budget of its own.
    const auto key = std::make_pair(&route, who);
    // This bounds the memory that many addresses can take. Once the map is full a new key is
    // refused, while those already in it go on as before.
    if (m_budgets.size() >= MostRemembered && m_budgets.find(key) == m_budgets.end())
        return false;
    // The first use of a key makes its budget through operator[].
    return m_budgets[key].Take(route.rate.atOnce, route.rate.perSecond, Clock::now());
}

// Drops the budgets that are full again at `now`, which makes room under MostRemembered. One
// partly spent stays, or its address would get a new one too early.
void Routes::Forget(Clock::time_point now)
{
    for (auto it = m_budgets.begin(); it != m_budgets.end();) {
        const Rate& rate = it->first.first->rate;
        // erase returns the next entry, so the loop must not step forward itself after it.
        it = it->second.Full(rate.atOnce, rate.perSecond, now) ? m_budgets.erase(it) : std::next(it);
    }
}

WebReply Routes::Stranger(const std::string& token) const
{
    // A token that is no student's: removed by the teacher, or never one.
    if (m_class.WasRemoved(token))
        return Refused(410, "the teacher removed this phone from the class");
    return Refused(403, "no student of this class has this token");
}

WebReply Routes::Page(const Route& route, const WebRequest&, const Caller&, std::string_view rest)
{
    // The picture holds the students' address, not the teacher's, and is drawn anew for each
    // request.
    if (rest == "qr.svg")
        return Text(200, "image/svg+xml", QrSvg(m_host + m_studentPath));
    const bool style = rest == "class.css" || rest == "/class.css";
    const bool script = rest == "student.js" || rest == "projector.js" || rest == "/join.js";
    // Named files are picked by `rest`. What remains is the page itself, "" or "/", and only the
    // scope tells which of the three it is.
    const std::string_view page = style ? ClassStyle
        : rest == "student.js"          ? StudentScript
        : rest == "projector.js"        ? ProjectorScript
        : rest == "/join.js"            ? JoinScript
        : route.scope == Scope::Student ? StudentPage
        : route.scope == Scope::Teacher ? ProjectorPage
                                        : JoinPage;
    return Text(200, style ? "text/css; charset=utf-8" : script ? "text/javascript; charset=utf-8"
                                                                : "text/html; charset=utf-8",
        std::string(page));
}

WebReply Routes::Events(const Route&, const WebRequest& request, const Caller&, std::string_view)
{
    // A browser's EventSource sends no body and no headers of the page's choosing, so the token
    // travels in the query. Handle cut the query off its path, hence the second search.
    const std::size_t mark = request.target.find('?');
    const std::string token = QueryValue(mark == std::string_view::npos ? std::string_view {} : request.target.substr(mark + 1), "token");
    if (!m_class.KnowsToken(token))
        return Stranger(token);
    WebReply stream;
    stream.stream = true;
    // The listener ties the stream to one student; the projector's stream leaves it unset.
    stream.listener = token;
    stream.holder = token;
    return stream;
}

WebReply Routes::Join(const Route& route, const WebRequest&, const Caller& caller, std::string_view)
{
    // A phone needs one token: a connection that has one is given it again,
    // and one address joins a few at a time.
    if (!caller.holder.empty() && caller.holder != TeacherHolder && m_class.KnowsToken(caller.holder)) {
        // No new student is made and no budget is spent, so asking twice on one connection still
        // counts as one phone.
        WebReply again = Json(200, json { { "token", caller.holder } });
        again.holder = caller.holder;
        return again;
    }
    // Spend stands last, so it runs only when the class could take the phone. A closed, locked or
    // full class costs the address nothing, and m_class.Join below gives the reason.
    if (!m_class.IsClosed() && !m_class.IsLocked() && m_class.Joined() < m_class.Settings().size && !Spend(route, caller))
        return Refused(429, "many phones joined from this address just now; joining again in a moment");
    std::string token;
    const Outcome joined = m_class.Join(&token);
    if (!joined)
        return Refused(StatusOf(joined.refusal), joined.message);
    WebReply reply = Json(200, json { { "token", token } });
    reply.holder = token;
    return reply;
}

// Gives null before the first answer. The name is left out when empty, while an answer without an
// exit has it as null.
json Routes::AnswerShown(const std::string& token) const
{
    const auto answer = m_class.AnswerOf(token);
    if (!answer)
        return json(nullptr);
    json shown { { "entry", answer->entry }, { "exit", answer->exit ? json(*answer->exit) : json(nullptr) } };
    if (!answer->name.empty())
        shown["name"] = answer->name;
    shown["talks"] = answer->talks;
    return shown;
}

WebReply Routes::GiveAnswer(const Route&, const WebRequest& request, const Caller&, std::string_view)
{
    std::string token;
    Answer answer;
    std::optional<long long> sequence;
    Outcome outcome = Class::ParseAnswer(request.body, &token, &answer, "token", &sequence);
    // Give runs only for a request that was parsed; a parse failure keeps its own refusal and
    // message for the reply below.
    if (outcome)
        outcome = m_class.Give(token, answer, Clock::now(), sequence);
    if (outcome.refusal == Refusal::UnknownToken || outcome.refusal == Refusal::Removed)
        return Stranger(token);
    if (!outcome) {
        WebReply refused = Refused(StatusOf(outcome.refusal), outcome.message);
        // The token comes from the request and may be missing or wrong, so it becomes the holder
        // only when the class knows it.
        refused.holder = m_class.KnowsToken(token) ? token : std::string();
        return refused;
    }
    // What the class holds now, so that a phone says "Saved" only for what it holds.
    WebReply saved = Json(200, json { { "saved", true }, { "seq", m_class.LastSequence(token) }, { "answer", AnswerShown(token) } });
    saved.holder = token;
    return saved;
}

WebReply Routes::Me(const Route&, const WebRequest& request, const Caller&, std::string_view)
{
    const json body = Class::ParseRequest(request.body);
    // The order counts: an object first, then the key, then its type. Reading the token as text
    // from another kind of value would throw.
    if (!body.is_object() || !body.contains("token") || !body["token"].is_string())
        return Refused(400, "the request names no token");
    const std::string token = body["token"].get<std::string>();
    if (!m_class.KnowsToken(token))
        return Stranger(token);
    json me { { "state", m_class.IsClosed() ? "closed" : "open" },
        { "questions", { { "exit", m_class.Settings().askExit }, { "names", m_class.Settings().askNames } } } };
    me["answer"] = AnswerShown(token);
    me["seq"] = m_class.LastSequence(token);
    if (m_class.Settings().askNames)
        me["names"] = m_class.OtherNames(token);
    // The population is dereferenced without a test of its own, so this counts on FateOf giving a
    // fate only once there is a population. FateEvent does the same.
    if (const auto fate = m_class.FateOf(token))
        me["fate"] = FateJson(*fate, *m_class.Population());
    WebReply reply = Json(200, me);
    reply.holder = token;
    return reply;
}

WebReply Routes::ProjectorEvents(const Route&, const WebRequest&, const Caller&, std::string_view)
{
    WebReply stream;
    stream.stream = true;
    return stream;
}

// One shape for the status reply, the status event and the replies to close, lock and remove, so a
// change here reaches all of them. "exits" is there only when the class asks for exits, and
// "population" only once there are results.
json Routes::StatusJson() const
{
    json status { { "state", m_class.IsClosed() ? "closed" : "open" }, { "joined", m_class.Joined() }, { "answered", m_class.Answered() },
        { "unanswered", m_class.Unanswered() }, { "locked", m_class.IsLocked() }, { "address", m_host + m_studentPath },
        { "short", m_host + "/" }, { "code", m_class.JoinCode() },
        { "exit", m_class.Settings().askExit }, { "names", m_class.Settings().askNames },
        { "start", m_class.Settings().start }, { "entries", m_class.EntryCounts() } };
    if (m_class.Settings().askExit)
        status["exits"] = m_class.ExitCounts();
    if (const auto results = m_class.Population()) {
        json population { { "entries", results->entries }, { "exits", results->exits }, { "curve", results->curve }, { "run", results->run } };
        // Names and ties go out together, as ties are made from names.
        if (m_class.Settings().askNames) {
            population["names"] = results->names;
            json ties = json::array();
            // Each tie becomes a pair of member numbers such as [2, 5], which index the entries,
            // exits and names beside it.
            for (const auto& [from, to] : results->ties)
                ties.push_back({ from, to });
            population["ties"] = ties;
        }
        status["population"] = population;
    }
    return status;
}

std::string Routes::StatusEvent() const
{
    // An event is a name line, a data line and a blank line that ends it. dump() without
    // indentation writes no line breaks and escapes those inside texts, so the JSON stays on one
    // data line.
    return "event: status\ndata: " + StatusJson().dump() + "\n\n";
}

std::string Routes::FateEvent(const std::string& token) const
{
    const auto fate = m_class.FateOf(token);
    // An empty text means there is no event to send for this student.
    if (!fate)
        return {};
    return "event: fate\ndata: " + FateJson(*fate, *m_class.Population()).dump() + "\n\n";
}

WebReply Routes::Status(const Route&, const WebRequest&, const Caller&, std::string_view)
{
    return Json(200, StatusJson());
}

// The rows carry no tokens, only the number, which is what Remove takes back. A student without an
// answer has just "number" and "answered": false.
WebReply Routes::StudentList(const Route&, const WebRequest&, const Caller&, std::string_view)
{
    json rows = json::array();
    for (const StudentRow& row : m_class.Students()) {
        json item { { "number", row.number }, { "answered", row.answer.has_value() } };
        if (row.answer) {
            item["entry"] = row.answer->entry;
            item["exit"] = row.answer->exit ? json(*row.answer->exit) : json(nullptr);
            if (!row.answer->name.empty())
                item["name"] = row.answer->name;
        }
        rows.push_back(item);
    }
    return Json(200, json { { "students", rows }, { "locked", m_class.IsLocked() } });
}

WebReply Routes::Close(const Route&, const WebRequest&, const Caller&, std::string_view)
{
    // An exception from Close becomes a 503 with its message, so the teacher's page learns that
    // closing failed instead of getting a status.
    try {
        m_class.Close();
    } catch (const std::exception& error) {
        return Refused(503, error.what());
    }
    return Json(200, StatusJson());
}

WebReply Routes::Cascade(const Route&, const WebRequest& request, const Caller&, std::string_view)
{
    const json body = Class::ParseRequest(request.body);
    if (!body.is_object() || !body.contains("seeds") || !body["seeds"].is_array())
        return Refused(400, "the request names no seeds");
    std::vector<std::uint32_t> seeds;
    for (const auto& seed : body["seeds"]) {
        // Negative and fractional numbers fail the first test. The comparison is made in 64 bits
        // before the seed is narrowed to 32, or 4294967296 would turn into member 0.
        if (!seed.is_number_unsigned() || seed.get<std::uint64_t>() >= static_cast<std::uint64_t>(LargestClassSize))
            return Refused(422, "a seed is a member's number");
        seeds.push_back(seed.get<std::uint32_t>());
    }
    const auto cascade = m_class.Cascade(seeds);
    // The loop above checks a seed only against the largest class there can be; whether it is a
    // member of this one is decided by the run, which then gives nothing.
    if (!cascade)
        return Refused(409, "no class network to run: the question is open, or a seed is no member");
    return Json(200, json { { "levels", cascade->levels }, { "first", cascade->firstStep }, { "final", cascade->finalState } });
}

WebReply Routes::Lock(const Route&, const WebRequest& request, const Caller&, std::string_view)
{
    const json body = Class::ParseRequest(request.body);
    // Only a JSON boolean will do: 1 or "true" is refused, not converted.
    if (!body.is_object() || !body.contains("locked") || !body["locked"].is_boolean())
        return Refused(400, "the request says neither \"locked\": true nor false");
    try {
        m_class.Lock(body["locked"].get<bool>());
    } catch (const std::exception& error) {
        return Refused(503, error.what());
    }
    return Json(200, StatusJson());
}

WebReply Routes::Remove(const Route&, const WebRequest& request, const Caller&, std::string_view)
{
    const json body = Class::ParseRequest(request.body);
    // The bound of 2^30 is tested in 64 bits, so the cast to int below cannot overflow.
    if (!body.is_object() || !body.contains("student") || !body["student"].is_number_unsigned()
        || body["student"].get<std::uint64_t>() > static_cast<std::uint64_t>(1) << 30)
        return Refused(400, "the request names no student's number");
    const Outcome removed = m_class.Remove(static_cast<int>(body["student"].get<std::uint64_t>()));
    // An unknown student is 404 here, not the 403 of StatusOf: the teacher may ask, but the number
    // leads to nobody.
    if (!removed)
        return Refused(removed.refusal == Refusal::UnknownToken ? 404 : StatusOf(removed.refusal), removed.message);
    return Json(200, StatusJson());
}

WebReply Routes::Icon(const Route&, const WebRequest&, const Caller&, std::string_view)
{
    return Text(204, "image/x-icon", {});
}

WebReply Routes::JoinCode(const Route& route, const WebRequest&, const Caller& caller, std::string_view rest)
{
    // The short address a student can type: the code from the board, then on
    // to the class's page. Wrong codes from all phones together are few a
    // second, so that guessing one is hopeless within a class's life.
    const auto typed = TypedJoinCode(rest.substr(1));
    // The right code is tested before the budget, so it still leads to the class when wrong codes
    // have used the budget up. Handle has checked that `typed` holds a value.
    if (SameSecret(*typed, m_class.JoinCode()))
        return Moved("on to the class", m_studentPath);
    if (!Spend(route, caller))
        return Refused(429, "many wrong codes were typed just now; try again in a minute");
    // Back to the join page, with the text as typed in `wrong` and without the code's normal form.
    return Moved("no class has this code", "/?wrong=" + std::string(rest.substr(1)));
}

}
