#pragma once

// What the class answers, as a table: each route's method, address, who may
// call it, its limits and its handler, over plain requests and replies. The
// HTTP itself (connections, parsing, TLS, event streams) is the server's
// (Server.cpp); nothing here knows of it, so a route changes in seconds.

#include "classroom/Class.h"
#include "classroom/Door.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tolvane::classroom {

// A request as the routes read it.
struct WebRequest {
    std::string method;       // "GET", "POST", …
    std::string_view target;  // path and query, as sent
    std::string_view body;
    std::string_view contentType;
    std::string_view origin;
    std::string_view host;
    std::string_view cookie;
};

// Who sent it: the connection's address and whose it is (a student's token,
// TeacherHolder, or "" for none yet).
struct Caller {
    std::string address;
    std::string holder;
};

struct WebReply {
    int status = 200;
    std::string type;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // beyond those every reply has
    bool stream = false;                                       // an event stream: for `listener` (a token, or "" for the projector)
    std::string listener;
    std::string holder;    // whose the connection is now, when it says
    bool durable = false;  // a change: acknowledged once the journal is on the disk
};

// A budget a route spends: so many at once, then so many a second, for each
// address or for everyone together.
struct Rate {
    double atOnce = 0;
    double perSecond = 0;
    bool perAddress = true;
};

class Routes {
public:
    // `host`: "http://HOST:PORT" as the phones reach it.
    Routes(Class& theClass, std::string host, bool https);

    WebReply Handle(const WebRequest& request, const Caller& caller);

    const std::string& StudentPath() const { return m_studentPath; }
    const std::string& ProjectorPath() const { return m_projectorPath; }
    // The projector's news and a student's fate, as event-stream events.
    std::string StatusEvent() const;
    std::string FateEvent(const std::string& token) const;
    // Budgets back to full are forgotten with their addresses.
    void Forget(Clock::time_point now);

    enum class Scope { Anyone,
        Student,
        Teacher };
    struct Route;
    using Handler = WebReply (Routes::*)(const Route&, const WebRequest&, const Caller&, std::string_view rest);
    struct Route {
        Scope scope;
        std::string_view method;
        std::string_view path;  // after the scope's prefix; "*" for one short segment (a join code)
        std::size_t largestBody;
        Rate rate;     // none where atOnce is 0
        bool durable;  // its success is a change in the journal
        Handler handler;
    };

private:
    // Every route the class has, and the two matched otherwise (see Routes.cpp).
    static const std::array<Route, 21> Table;
    static const Route IconRoute;
    static const Route CodeRoute;

    WebReply Page(const Route&, const WebRequest&, const Caller&, std::string_view rest);
    WebReply Events(const Route&, const WebRequest&, const Caller&, std::string_view rest);
    WebReply Join(const Route&, const WebRequest&, const Caller&, std::string_view rest);
    WebReply GiveAnswer(const Route&, const WebRequest&, const Caller&, std::string_view rest);
    WebReply Me(const Route&, const WebRequest&, const Caller&, std::string_view rest);
    WebReply ProjectorEvents(const Route&, const WebRequest&, const Caller&, std::string_view rest);
    WebReply Status(const Route&, const WebRequest&, const Caller&, std::string_view rest);
    WebReply StudentList(const Route&, const WebRequest&, const Caller&, std::string_view rest);
    WebReply Close(const Route&, const WebRequest&, const Caller&, std::string_view rest);
    WebReply Cascade(const Route&, const WebRequest&, const Caller&, std::string_view rest);
    WebReply Lock(const Route&, const WebRequest&, const Caller&, std::string_view rest);
    WebReply Remove(const Route&, const WebRequest&, const Caller&, std::string_view rest);
    WebReply Icon(const Route&, const WebRequest&, const Caller&, std::string_view rest);
    WebReply JoinCode(const Route&, const WebRequest&, const Caller&, std::string_view rest);

    // Takes one of the route's budget for the caller; false when spent.
    bool Spend(const Route& route, const Caller& caller);
    WebReply Stranger(const std::string& token) const;
    nlohmann::json StatusJson() const;
    nlohmann::json AnswerShown(const std::string& token) const;

    Class& m_class;
    std::string m_host;
    bool m_https;
    std::string m_studentPath;
    std::string m_projectorPath;
    // The rated routes' budgets, by route and address ("" for everyone).
    std::map<std::pair<const Route*, std::string>, Bucket> m_budgets;
};

}
