#include "classroom/Server.h"

#include "classroom/Pages.h"

// Boost 1.74's asio uses std::exchange without including it.
#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <nlohmann/json.hpp>
#include <qrencode.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <ifaddrs.h>
#include <map>
#include <net/if.h>
#include <set>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace tolvane::classroom {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using json = nlohmann::json;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

namespace {

// Equal texts compared in a time that does not tell how much of them matched.
bool SameSecret(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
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
    }
    return 500;
}

std::string HostInAddress(const std::string& address)
{
    return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

json FateJson(const Fate& fate, const Results& results)
{
    const auto optional = [](const std::optional<int>& value) { return value ? json(*value) : json(nullptr); };
    return json { { "answered", fate.answered }, { "joined", optional(fate.joined) }, { "left", optional(fate.left) },
        { "end", fate.atEnd }, { "more", optional(fate.more) }, { "steps", results.run.empty() ? 0 : results.run.size() - 1 },
        { "final", results.run.empty() ? 0.0 : results.run.back() }, { "members", results.entries.size() } };
}

// A value of the query part of a target, "?token=…"; tokens are hex, so no
// decoding is needed, and anything else is no token.
std::string QueryValue(std::string_view query, std::string_view name)
{
    std::size_t at = 0;
    while (at <= query.size()) {
        const std::size_t end = std::min(query.find('&', at), query.size());
        const std::string_view pair = query.substr(at, end - at);
        if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
        at = end + 1;
    }
    return {};
}

}

// Who is listening for news: a phone waiting for its fate, or a projector
// page waiting for the count.
class Listener {
public:
    virtual ~Listener() = default;
    virtual void Send(std::string event) = 0;
    virtual void Shut() = 0;
    virtual bool IsShut() const = 0;
};

class Server::Impl : public std::enable_shared_from_this<Server::Impl> {
public:
    Impl(Class& theClass, const ServerOptions& options);
    void Begin();
    void Accept();
    void Finish();

    // What a request gets: a response, or (for an event stream) nothing yet.
    struct Reply {
        Response response;
        bool stream = false;
        std::string listener;  // a student's token, or "" for the projector
    };
    Reply Handle(const Request& request);
    Response Json(int status, const json& body) const;
    Response Text(int status, std::string_view type, std::string body) const;
    Response Refused(int status, const std::string& message) const { return Json(status, json { { "error", message } }); }
    json Status() const;
    std::string StatusEvent() const { return "event: status\ndata: " + Status().dump() + "\n\n"; }

    void AddListener(const std::string& key, std::shared_ptr<Listener> listener);
    void Broadcast(const std::string& key, const std::string& event);
    void Forget(const Listener* listener);
    void Changed();
    void TellFates();
    // Connection accounting by address.
    bool Admit(const std::string& address);
    void Leave(const std::string& address);

    Class& theClass;
    ServerOptions options;
    asio::io_context io { 1 };
    std::optional<ssl::context> tls;
    tcp::acceptor acceptor { io };
    std::thread thread;
    std::string studentPath;
    std::string projectorPath;
    std::string host;
    std::uint16_t port = 0;
    std::function<void()> watcher;
    // Listening streams are kept here, and only here, until they are shut.
    std::multimap<std::string, std::shared_ptr<Listener>> listeners;
    std::set<std::weak_ptr<Listener>, std::owner_less<std::weak_ptr<Listener>>> sessions;
    asio::steady_timer heartbeat { io };
    asio::steady_timer statusTimer { io };
    bool statusPending = false;
    bool fatesTold = false;
    struct Door {
        int open = 0;
        std::chrono::steady_clock::time_point second {};
        int newThisSecond = 0;
    };
    std::map<std::string, Door> doors;
    int openConnections = 0;
    std::atomic<std::uint64_t> refused { 0 };
    bool stopping = false;
};

namespace {

template <bool Tls>
using StreamOf = std::conditional_t<Tls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

template <bool Tls>
class Session : public Listener, public std::enable_shared_from_this<Session<Tls>> {
public:
    Session(std::shared_ptr<Server::Impl> server, tcp::socket socket, std::string address)
        : m_server(std::move(server))
        , m_stream(MakeStream(std::move(socket)))
        , m_address(std::move(address))
    {
    }
    ~Session() override { m_server->Leave(m_address); }

    void Run()
    {
        if constexpr (Tls) {
            Lowest().expires_after(m_server->options.idle);
            m_stream.async_handshake(ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code error) {
                if (!error)
                    self->Read();
            });
        } else {
            Read();
        }
    }

    void Send(std::string event) override
    {
        if (m_shut)
            return;
        m_queue.push_back(std::move(event));
        if (m_queue.size() > 64)  // a phone that reads nothing is let go
            return Shut();
        if (m_queue.size() == 1)
            WriteQueued();
    }

    void Shut() override
    {
        m_shut = true;
        beast::error_code ignored;
        Lowest().socket().shutdown(tcp::socket::shutdown_both, ignored);
        Lowest().close();
    }

    bool IsShut() const override { return m_shut; }

private:
    StreamOf<Tls> MakeStream(tcp::socket socket)
    {
        if constexpr (Tls)
            return StreamOf<Tls>(std::move(socket), *m_server->tls);
        else
            return StreamOf<Tls>(std::move(socket));
    }
    beast::tcp_stream& Lowest() { return beast::get_lowest_layer(m_stream); }

    void Read()
    {
        m_parser.emplace();
        m_parser->header_limit(static_cast<std::uint32_t>(LargestHeader));
        m_parser->body_limit(LargestBody);
        Lowest().expires_after(m_server->options.idle);
        http::async_read(m_stream, m_buffer, *m_parser, [self = this->shared_from_this()](beast::error_code error, std::size_t) {
            self->OnRead(error);
        });
    }

    void OnRead(beast::error_code error)
    {
        if (error == http::error::end_of_stream || error == beast::error::timeout || error == asio::error::operation_aborted
            || error == asio::error::eof || error == asio::error::connection_reset)
            return Shut();
        if (error == http::error::body_limit)
            return Answer(m_server->Refused(413, "a request body has at most " + std::to_string(LargestBody) + " bytes"), false);
        if (error == http::error::header_limit)
            return Answer(m_server->Refused(431, "the request's header is too large"), false);
        if (error)
            return Answer(m_server->Refused(400, "no HTTP request"), false);
        const Request request = m_parser->release();
        Server::Impl::Reply reply = m_server->Handle(request);
        if (reply.stream)
            return Stream(std::move(reply.listener));
        Answer(std::move(reply.response), request.keep_alive());
    }

    void Answer(Response response, bool keepAlive)
    {
        response.keep_alive(keepAlive);
        response.prepare_payload();
        auto kept = std::make_shared<Response>(std::move(response));
        Lowest().expires_after(m_server->options.idle);
        http::async_write(m_stream, *kept, [self = this->shared_from_this(), kept](beast::error_code error, std::size_t) {
            if (error || !kept->keep_alive())
                return self->Shut();
            self->Read();
        });
    }

    // An event stream: the header, then events as they come, a comment now
    // and then so that a dead connection is noticed.
    void Stream(std::string key)
    {
        Lowest().expires_never();
        m_server->AddListener(key, std::static_pointer_cast<Listener>(this->shared_from_this()));
        std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\n"
                           "X-Content-Type-Options: nosniff\r\nConnection: keep-alive\r\n\r\nretry: 2000\n\n";
        WaitForClose();
        if (key.empty())
            head += m_server->StatusEvent();
        else if (auto fate = m_server->theClass.FateOf(key))
            head += "event: fate\ndata: " + FateJson(*fate, *m_server->theClass.Population()).dump() + "\n\n";
        Send(std::move(head));
    }

    // A stream's phone sends nothing more; a read ends when it goes away,
    // and so does the stream.
    void WaitForClose()
    {
        m_stream.async_read_some(asio::buffer(m_sink), [self = this->shared_from_this()](beast::error_code error, std::size_t) {
            if (!error && !self->m_shut)
                return self->WaitForClose();
            self->Shut();
            self->m_server->Forget(self.get());
        });
    }

    void WriteQueued()
    {
        Lowest().expires_after(std::chrono::seconds(20));
        asio::async_write(m_stream, asio::buffer(m_queue.front()), [self = this->shared_from_this()](beast::error_code error, std::size_t) {
            if (error)
                return self->Shut();
            self->Lowest().expires_never();
            self->m_queue.pop_front();
            if (!self->m_queue.empty())
                self->WriteQueued();
        });
    }

    std::shared_ptr<Server::Impl> m_server;
    StreamOf<Tls> m_stream;
    std::string m_address;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    std::deque<std::string> m_queue;
    char m_sink[512];
    bool m_shut = false;
};

}

Server::Impl::Impl(Class& theClass, const ServerOptions& options)
    : theClass(theClass)
    , options(options)
{
    beast::error_code error;
    const auto address = asio::ip::make_address(options.address, error);
    if (error)
        throw std::runtime_error("\"" + options.address + "\" is no numeric IP address");
    if (!options.certificate.empty() || !options.key.empty()) {
        if (options.certificate.empty() || options.key.empty())
            throw std::runtime_error("HTTPS needs both a certificate and its key");
        tls.emplace(ssl::context::tls_server);
        tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 | ssl::context::no_tlsv1
            | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
        // Which file and why, in words: OpenSSL's own say "asio.ssl error".
        const auto readable = [](const std::string& path, const char* what) {
            std::error_code failure;
            if (!std::filesystem::is_regular_file(path, failure))
                throw std::runtime_error(std::string("the ") + what + " " + path + (std::filesystem::exists(path, failure) ? " is no regular file" : " does not exist"));
            if (::access(path.c_str(), R_OK) != 0)
                throw std::runtime_error(std::string("the ") + what + " " + path + " cannot be read (" + std::strerror(errno) + ")");
        };
        readable(options.certificate, "certificate");
        readable(options.key, "key");
        // A key under a passphrase is refused, never asked for on the
        // terminal (OpenSSL's default would prompt and wait).
        bool asked = false;
        tls->set_password_callback([&asked](std::size_t, ssl::context::password_purpose) {
            asked = true;
            return std::string();
        });
        tls->use_certificate_chain_file(options.certificate, error);
        if (error)
            throw std::runtime_error("the certificate " + options.certificate + " is no PEM certificate chain (" + error.message() + ")");
        tls->use_private_key_file(options.key, ssl::context::pem, error);
        if (asked)
            throw std::runtime_error("the key " + options.key + " is locked with a passphrase; give the key without one (openssl pkey -in KEY -out PLAIN.pem)");
        if (error)
            throw std::runtime_error("the key " + options.key + " is no PEM private key, or not the certificate's (" + error.message() + ")");
    }
    const tcp::endpoint endpoint(address, options.port);
    acceptor.open(endpoint.protocol(), error);
    if (!error)
        acceptor.set_option(asio::socket_base::reuse_address(true), error);
    if (!error && address.is_v6())
        acceptor.set_option(asio::ip::v6_only(true), error);
    if (!error)
        acceptor.bind(endpoint, error);
    if (!error)
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error)
        throw std::runtime_error("cannot listen on " + HostInAddress(options.address) + ":" + std::to_string(options.port) + ": " + error.message());
    port = acceptor.local_endpoint().port();
    theClass.NotePort(port);
    host = (tls ? "https://" : "http://") + HostInAddress(options.address) + ":" + std::to_string(port);
    studentPath = "/c/" + theClass.Code() + "/";
    projectorPath = "/t/" + theClass.TeacherKey() + "/";
}

void Server::Impl::Begin()
{
    std::weak_ptr<Impl> weak = weak_from_this();
    theClass.OnChange([weak] {
        if (auto self = weak.lock())
            asio::post(self->io, [self] { self->Changed(); });
    });
    Accept();
    // A comment to every listener now and then: a connection gone dead is
    // noticed when the comment cannot be written.
    struct Beat {
        std::shared_ptr<Impl> self;
        void operator()(beast::error_code error) const
        {
            if (error || self->stopping)
                return;
            for (auto it = self->listeners.begin(); it != self->listeners.end();) {
                if (!it->second->IsShut())
                    it->second->Send(": still here\n\n");
                it = it->second->IsShut() ? self->listeners.erase(it) : std::next(it);
            }
            for (auto it = self->sessions.begin(); it != self->sessions.end();)
                it = it->expired() ? self->sessions.erase(it) : std::next(it);
            // Addresses with nothing open are forgotten.
            for (auto it = self->doors.begin(); it != self->doors.end();)
                it = it->second.open <= 0 ? self->doors.erase(it) : std::next(it);
            self->heartbeat.expires_after(std::chrono::seconds(15));
            self->heartbeat.async_wait(*this);
        }
    };
    heartbeat.expires_after(std::chrono::seconds(15));
    heartbeat.async_wait(Beat { shared_from_this() });
    if (theClass.IsClosed())
        fatesTold = true;
    thread = std::thread([this] { io.run(); });
}

bool Server::Impl::Admit(const std::string& address)
{
    const auto now = std::chrono::steady_clock::now();
    Door& door = doors[address];
    if (now - door.second >= std::chrono::seconds(1)) {
        door.second = now;
        door.newThisSecond = 0;
    }
    const int mostInAll = 2 * theClass.Settings().size + 64;
    if (door.open >= options.connectionsPerAddress || door.newThisSecond >= options.newConnectionsPerSecond || openConnections >= mostInAll) {
        ++refused;
        return false;
    }
    ++door.open;
    ++door.newThisSecond;
    ++openConnections;
    return true;
}

void Server::Impl::Leave(const std::string& address)
{
    // Called from a session's destructor, on the server's thread.
    const auto door = doors.find(address);
    if (door != doors.end()) {
        --door->second.open;
        if (door->second.open <= 0 && std::chrono::steady_clock::now() - door->second.second >= std::chrono::seconds(1))
            doors.erase(door);
    }
    --openConnections;
}

void Server::Impl::Accept()
{
    acceptor.async_accept([self = shared_from_this()](beast::error_code error, tcp::socket socket) {
        if (self->stopping)
            return;
        if (!error) {
            beast::error_code ignored;
            auto address = socket.remote_endpoint(ignored).address();
            if (address.is_v6() && address.to_v6().is_v4_mapped())
                address = asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
            const std::string peer = address.to_string();
            if (!self->Admit(peer)) {
                // Told plainly where the connection speaks HTTP; a TLS one is just closed.
                if (!self->tls) {
                    static const std::string busy = "HTTP/1.1 429 Too Many Requests\r\nContent-Type: text/plain\r\nContent-Length: 45\r\n"
                                                    "Retry-After: 2\r\nConnection: close\r\n\r\ntoo many connections from here; try again soon";
                    socket.non_blocking(true, ignored);
                    socket.write_some(asio::buffer(busy.data(), busy.size() - 1), ignored);
                }
                socket.shutdown(tcp::socket::shutdown_both, ignored);
                socket.close(ignored);
            } else if (self->tls) {
                auto session = std::make_shared<Session<true>>(self, std::move(socket), peer);
                self->sessions.insert(std::static_pointer_cast<Listener>(session));
                session->Run();
            } else {
                auto session = std::make_shared<Session<false>>(self, std::move(socket), peer);
                self->sessions.insert(std::static_pointer_cast<Listener>(session));
                session->Run();
            }
        } else if (error == asio::error::operation_aborted) {
            return;
        }
        self->Accept();
    });
}

void Server::Impl::Finish()
{
    // No more news from the class: it may outlive the server.
    theClass.OnChange({});
    asio::post(io, [self = shared_from_this()] {
        self->stopping = true;
        beast::error_code ignored;
        self->acceptor.close(ignored);
        self->heartbeat.cancel();
        self->statusTimer.cancel();
        for (const auto& weak : self->sessions)
            if (auto session = weak.lock())
                session->Shut();
        for (auto& [key, listener] : self->listeners)
            listener->Shut();
        self->listeners.clear();
        self->sessions.clear();
        self->io.stop();
    });
    if (thread.joinable())
        thread.join();
    // What was cancelled still waits to be told so; it holds the server.
    io.restart();
    while (io.poll() > 0)
        io.restart();
}

void Server::Impl::AddListener(const std::string& key, std::shared_ptr<Listener> listener)
{
    // A phone that reconnects replaces its older stream.
    if (!key.empty()) {
        const auto [first, last] = listeners.equal_range(key);
        for (auto it = first; it != last; ++it)
            it->second->Shut();
        listeners.erase(key);
    }
    listeners.emplace(key, std::move(listener));
}

void Server::Impl::Forget(const Listener* listener)
{
    for (auto it = listeners.begin(); it != listeners.end();)
        it = it->second.get() == listener ? listeners.erase(it) : std::next(it);
}

void Server::Impl::Broadcast(const std::string& key, const std::string& event)
{
    const auto [first, last] = listeners.equal_range(key);
    for (auto it = first; it != last;) {
        if (!it->second->IsShut())
            it->second->Send(event);
        it = it->second->IsShut() ? listeners.erase(it) : std::next(it);
    }
}

void Server::Impl::Changed()
{
    if (watcher)
        watcher();
    if (theClass.IsClosed() && !fatesTold) {
        fatesTold = true;
        TellFates();
    }
    // The projector hears the count at most four times a second.
    if (statusPending)
        return;
    statusPending = true;
    statusTimer.expires_after(std::chrono::milliseconds(250));
    statusTimer.async_wait([self = shared_from_this()](beast::error_code error) {
        self->statusPending = false;
        if (error)
            return;
        self->Broadcast({}, self->StatusEvent());
    });
}

void Server::Impl::TellFates()
{
    const auto results = theClass.Population();
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (it->first.empty())
            continue;
        if (!it->second->IsShut())
            if (auto fate = theClass.FateOf(it->first))
                it->second->Send("event: fate\ndata: " + FateJson(*fate, *results).dump() + "\n\n");
    }
}

Response Server::Impl::Text(int status, std::string_view type, std::string body) const
{
    Response response { static_cast<http::status>(status), 11 };
    response.set(http::field::server, "tolvane-class");
    response.set(http::field::content_type, beast::string_view(type.data(), type.size()));
    response.set(http::field::cache_control, "no-store");
    response.set("X-Content-Type-Options", "nosniff");
    response.set("Referrer-Policy", "no-referrer");
    response.set("X-Frame-Options", "DENY");
    response.set("Content-Security-Policy",
        "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; base-uri 'none'; "
        "form-action 'none'; frame-ancestors 'none'");
    if (status == 429)
        response.set(http::field::retry_after, "1");
    response.body() = std::move(body);
    return response;
}

Response Server::Impl::Json(int status, const json& body) const
{
    return Text(status, "application/json", body.dump());
}

json Server::Impl::Status() const
{
    json status { { "state", theClass.IsClosed() ? "closed" : "open" }, { "joined", theClass.Joined() }, { "answered", theClass.Answered() },
        { "address", host + studentPath }, { "exit", theClass.Settings().askExit }, { "names", theClass.Settings().askNames },
        { "start", theClass.Settings().start }, { "entries", theClass.EntryCounts() } };
    if (theClass.Settings().askExit)
        status["exits"] = theClass.ExitCounts();
    if (const auto results = theClass.Population()) {
        json population { { "entries", results->entries }, { "exits", results->exits }, { "curve", results->curve }, { "run", results->run } };
        if (theClass.Settings().askNames) {
            population["names"] = results->names;
            json ties = json::array();
            for (const auto& [from, to] : results->ties)
                ties.push_back({ from, to });
            population["ties"] = ties;
        }
        status["population"] = population;
    }
    return status;
}

Server::Impl::Reply Server::Impl::Handle(const Request& request)
{
    const std::string_view target(request.target().data(), request.target().size());
    const std::size_t mark = target.find('?');
    const std::string_view path = target.substr(0, mark);
    const std::string_view query = mark == std::string_view::npos ? std::string_view {} : target.substr(mark + 1);
    const auto method = request.method();
    const auto reply = [](Response response) { return Reply { std::move(response), false, {} }; };
    const auto only = [&](http::verb verb) { return method == verb; };
    const auto wrongMethod = [&] {
        Response response = Refused(405, "this address does not take a " + std::string(request.method_string()) + " request");
        return reply(std::move(response));
    };

    const auto under = [&](const std::string& prefix, std::string_view* rest) {
        if (path.size() < prefix.size() || !SameSecret(path.substr(0, prefix.size()), prefix))
            return false;
        *rest = path.substr(prefix.size());
        return true;
    };
    // Another site's page can make a browser post to the class (a form's
    // text/plain or urlencoded body needs no permission): every request that
    // changes something is JSON, and from the class's own pages where the
    // browser says whose page it is.
    if (method == http::verb::post) {
        const auto type = request[http::field::content_type];
        if (type.substr(0, 16) != "application/json")
            return reply(Refused(415, "the request is sent as JSON (Content-Type: application/json)"));
        const auto origin = request[http::field::origin];
        const auto hostHeader = request[http::field::host];
        if (!origin.empty() && std::string(origin) != std::string(tls ? "https://" : "http://") + std::string(hostHeader))
            return reply(Refused(403, "a request from another site's page is refused"));
    }
    std::string_view rest;
    if (under(studentPath, &rest)) {
        if (rest.empty() || rest == "student.js" || rest == "class.css") {
            if (!only(http::verb::get))
                return wrongMethod();
            if (rest.empty())
                return reply(Text(200, "text/html; charset=utf-8", std::string(StudentPage)));
            if (rest == "student.js")
                return reply(Text(200, "text/javascript; charset=utf-8", std::string(StudentScript)));
            return reply(Text(200, "text/css; charset=utf-8", std::string(ClassStyle)));
        }
        if (rest == "events") {
            if (!only(http::verb::get))
                return wrongMethod();
            const std::string token = QueryValue(query, "token");
            if (!theClass.KnowsToken(token))
                return reply(Refused(403, "no student of this class has this token"));
            return Reply { {}, true, token };
        }
        if (rest == "join" || rest == "answer" || rest == "me") {
            if (!only(http::verb::post))
                return wrongMethod();
            if (rest == "join") {
                std::string token;
                const Outcome joined = theClass.Join(&token);
                if (!joined)
                    return reply(Refused(StatusOf(joined.refusal), joined.message));
                return reply(Json(200, json { { "token", token } }));
            }
            if (rest == "answer") {
                std::string token;
                Answer answer;
                Outcome outcome = Class::ParseAnswer(request.body(), &token, &answer);
                if (outcome)
                    outcome = theClass.Give(token, answer, std::chrono::steady_clock::now());
                if (!outcome)
                    return reply(Refused(StatusOf(outcome.refusal), outcome.message));
                return reply(Json(200, json { { "saved", true } }));
            }
            const json body = Class::ParseRequest(request.body());
            if (!body.is_object() || !body.contains("token") || !body["token"].is_string())
                return reply(Refused(400, "the request names no token"));
            const std::string token = body["token"].get<std::string>();
            if (!theClass.KnowsToken(token))
                return reply(Refused(403, "no student of this class has this token"));
            json me { { "state", theClass.IsClosed() ? "closed" : "open" },
                { "questions", { { "exit", theClass.Settings().askExit }, { "names", theClass.Settings().askNames } } } };
            if (const auto answer = theClass.AnswerOf(token)) {
                json given { { "entry", answer->entry }, { "exit", answer->exit ? json(*answer->exit) : json(nullptr) } };
                if (!answer->name.empty())
                    given["name"] = answer->name;
                given["talks"] = answer->talks;
                me["answer"] = given;
            } else {
                me["answer"] = nullptr;
            }
            if (theClass.Settings().askNames)
                me["names"] = theClass.OtherNames(token);
            if (const auto fate = theClass.FateOf(token))
                me["fate"] = FateJson(*fate, *theClass.Population());
            return reply(Json(200, me));
        }
        return reply(Refused(404, "nothing here"));
    }
    if (under(projectorPath, &rest)) {
        if (rest.empty() || rest == "projector.js" || rest == "class.css" || rest == "qr.svg" || rest == "status" || rest == "events") {
            if (!only(http::verb::get))
                return wrongMethod();
            if (rest.empty())
                return reply(Text(200, "text/html; charset=utf-8", std::string(ProjectorPage)));
            if (rest == "projector.js")
                return reply(Text(200, "text/javascript; charset=utf-8", std::string(ProjectorScript)));
            if (rest == "class.css")
                return reply(Text(200, "text/css; charset=utf-8", std::string(ClassStyle)));
            if (rest == "qr.svg")
                return reply(Text(200, "image/svg+xml", QrSvg(host + studentPath)));
            if (rest == "status")
                return reply(Json(200, Status()));
            return Reply { {}, true, {} };
        }
        if (rest == "close" || rest == "cascade") {
            if (!only(http::verb::post))
                return wrongMethod();
            if (rest == "close") {
                try {
                    theClass.Close();
                } catch (const std::exception& error) {
                    return reply(Refused(503, error.what()));
                }
                return reply(Json(200, Status()));
            }
            const json body = Class::ParseRequest(request.body());
            if (!body.is_object() || !body.contains("seeds") || !body["seeds"].is_array())
                return reply(Refused(400, "the request names no seeds"));
            std::vector<std::uint32_t> seeds;
            for (const auto& seed : body["seeds"]) {
                if (!seed.is_number_unsigned() || seed.get<std::uint64_t>() >= static_cast<std::uint64_t>(LargestClassSize))
                    return reply(Refused(422, "a seed is a member's number"));
                seeds.push_back(seed.get<std::uint32_t>());
            }
            const auto cascade = theClass.Cascade(seeds);
            if (!cascade)
                return reply(Refused(409, "no class network to run: the question is open, or a seed is no member"));
            return reply(Json(200, json { { "levels", cascade->levels }, { "first", cascade->firstStep }, { "final", cascade->finalState } }));
        }
        return reply(Refused(404, "nothing here"));
    }
    // Browsers ask for an icon on their own; there is none, and no error either.
    if (path == "/favicon.ico")
        return reply(Text(204, "image/x-icon", {}));
    return reply(Refused(404, "nothing here"));
}

Server::Server(Class& theClass, const ServerOptions& options)
    : m_impl(std::make_shared<Impl>(theClass, options))
{
    m_impl->Begin();
}

Server::~Server()
{
    Stop();
}

void Server::Stop()
{
    if (m_impl && m_impl->thread.joinable())
        m_impl->Finish();
}

std::string Server::StudentAddress() const
{
    return m_impl->host + m_impl->studentPath;
}

std::string Server::ProjectorAddress() const
{
    return m_impl->host + m_impl->projectorPath;
}

std::uint16_t Server::Port() const
{
    return m_impl->port;
}

bool Server::Close()
{
    return m_impl->theClass.Close();
}

void Server::Watch(std::function<void()> changed)
{
    asio::post(m_impl->io, [impl = m_impl, changed = std::move(changed)]() mutable { impl->watcher = std::move(changed); });
}

std::uint64_t Server::Refused() const
{
    return m_impl->refused.load();
}

std::vector<std::string> MachineAddresses()
{
    std::vector<std::string> v4, v6, loopback;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return { "127.0.0.1" };
    for (ifaddrs* item = list; item; item = item->ifa_next) {
        if (!item->ifa_addr || !(item->ifa_flags & IFF_UP))
            continue;
        char text[INET6_ADDRSTRLEN] = {};
        const int family = item->ifa_addr->sa_family;
        if (family == AF_INET) {
            inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(item->ifa_addr)->sin_addr, text, sizeof text);
        } else if (family == AF_INET6) {
            const auto* address = reinterpret_cast<sockaddr_in6*>(item->ifa_addr);
            if (IN6_IS_ADDR_LINKLOCAL(&address->sin6_addr))  // needs a zone a phone cannot give
                continue;
            inet_ntop(AF_INET6, &address->sin6_addr, text, sizeof text);
        } else {
            continue;
        }
        if (item->ifa_flags & IFF_LOOPBACK)
            loopback.push_back(text);
        else
            (family == AF_INET ? v4 : v6).push_back(text);
    }
    freeifaddrs(list);
    std::vector<std::string> all;
    for (auto* group : { &v4, &v6, &loopback })
        for (auto& address : *group)
            if (std::find(all.begin(), all.end(), address) == all.end())
                all.push_back(address);
    return all;
}

std::string DefaultAddress()
{
    for (const std::string& address : MachineAddresses())
        if (address != "127.0.0.1" && address != "::1" && address.find(':') == std::string::npos)
            return address;
    return "127.0.0.1";
}

QrCode MakeQrCode(const std::string& text)
{
    QRcode* code = QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M);
    if (!code)
        throw std::runtime_error("the address is too long for a QR code");
    QrCode made;
    made.size = code->width;
    made.dark.resize(static_cast<std::size_t>(code->width) * static_cast<std::size_t>(code->width));
    for (std::size_t i = 0; i < made.dark.size(); ++i)
        made.dark[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return made;
}

std::string QrSvg(const std::string& text)
{
    const QrCode code = MakeQrCode(text);
    const int side = code.size + 8;
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(side) + " " + std::to_string(side)
        + "\" shape-rendering=\"crispEdges\"><rect width=\"100%\" height=\"100%\" fill=\"#fff\"/><path fill=\"#000\" d=\"";
    for (int row = 0; row < code.size; ++row)
        for (int column = 0; column < code.size; ++column)
            if (code.dark[static_cast<std::size_t>(row * code.size + column)])
                svg += "M" + std::to_string(column + 4) + " " + std::to_string(row + 4) + "h1v1h-1z";
    svg += "\"/></svg>";
    return svg;
}

}
