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
#include <condition_variable>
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
    case Refusal::Locked: return 403;
    case Refusal::Removed: return 410;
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

// Where the projector's page lives once its key is in a cookie.
const std::string ProjectorPagePath = "/p/";
const std::string TeacherCookie = "tolvane-teacher";

// A cookie's value from a request's Cookie header, or "".
std::string CookieValue(const Request& request, std::string_view name)
{
    const auto header = request[http::field::cookie];
    std::string_view cookies(header.data(), header.size());
    while (!cookies.empty()) {
        const std::size_t end = std::min(cookies.find(';'), cookies.size());
        std::string_view pair = cookies.substr(0, end);
        while (!pair.empty() && pair.front() == ' ')
            pair.remove_prefix(1);
        if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
        cookies.remove_prefix(std::min(end + 1, cookies.size()));
    }
    return {};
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

using Clock = std::chrono::steady_clock;

// A budget that fills at a steady rate up to its size: so many at once,
// then so many a second.
struct Bucket {
    double left = -1;  // -1: full, not yet used
    Clock::time_point filled {};
    bool Take(double size, double perSecond, Clock::time_point now)
    {
        if (left < 0)
            left = size;
        else
            left = std::min(size, left + perSecond * std::chrono::duration<double>(now - filled).count());
        filled = now;
        if (left < 1)
            return false;
        left -= 1;
        return true;
    }
    bool Full(double size, double perSecond, Clock::time_point now) const
    {
        return left < 0 || left + perSecond * std::chrono::duration<double>(now - filled).count() >= size;
    }
};

// Who holds a connection, and how the door counts it. A connection that
// has shown a student's token (or the teacher's key) is that phone's: it
// counts against that phone's few and never against its address, so that
// a class behind one address (a router, a hotspot) fits. One that has shown
// nothing yet counts against its address and against all such; when those
// are many, the one idle longest is let go before a new one is refused.
struct Place {
    std::string address;
    std::string holder;   // a student's token, TeacherHolder, or "" for none yet
    Clock::time_point active {};
    bool busy = false;    // a request read and not yet answered
    bool counted = true;  // still in the counts (false once let go)
    std::weak_ptr<Listener> connection;
};
const std::string TeacherHolder = "#teacher";
// Connections one phone may hold (a fate stream, a request, a reload's
// new ones); the teacher's pages may hold more.
constexpr int ConnectionsPerPhone = 4;
constexpr int ConnectionsOfTheTeacher = 16;
// Joins from one address: enough at once for a class behind one address to
// come in within a minute or two, never a class filled in a moment.
constexpr double JoinsAtOnce = 20;
constexpr double JoinsPerSecond = 2;
// Wrong join codes, from everywhere together (see the README's arithmetic).
constexpr double WrongCodesAtOnce = 30;
constexpr double WrongCodesPerSecond = 1;
// At most this many addresses are remembered for their budgets.
constexpr std::size_t MostRemembered = 65536;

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
        std::string holder;    // whose the connection is now, when it says
        bool durable = false;  // a change: acknowledged once the journal is on the disk
    };
    // Who sent a request: the connection's address and whose it is.
    struct Caller {
        std::string address;
        std::string holder;
    };
    Reply Handle(const Request& request, const Caller& caller);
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
    // The door: a new connection's place, or why there is none.
    std::optional<std::string> Admit(const std::string& address, std::uint64_t* id);
    void Leave(std::uint64_t id);
    void Hold(std::uint64_t id, const std::string& holder);
    void Busy(std::uint64_t id, bool busy);
    // Lets go of the connection idle longest among those that `fits`.
    bool LetGoOfOldest(const std::function<bool(const Place&)>& fits, std::uint64_t except = 0);
    void Uncount(Place& place);
    int MostAnonymous() const { return 2 * theClass.Settings().size + 64; }
    // Runs `then` once every journal line written so far is on the disk:
    // the changes of the same few milliseconds share one fdatasync, done on
    // a thread of its own while this one goes on serving.
    void AfterSync(std::function<void()> then);
    void StartSync();
    void SyncLoop();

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
    std::map<std::uint64_t, Place> places;
    std::uint64_t lastPlace = 0;
    std::map<std::string, int> anonymousFrom;
    std::map<std::string, int> heldBy;
    int anonymous = 0;
    asio::steady_timer heartbeat { io };
    asio::steady_timer statusTimer { io };
    bool statusPending = false;
    bool fatesTold = false;
    // Budgets by address: new connections, and joins.
    std::map<std::string, Bucket> arrivals;
    std::map<std::string, Bucket> joins;
    Bucket wrongCodes;
    std::atomic<std::uint64_t> refused { 0 };
    bool stopping = false;
    std::vector<std::function<void()>> syncWaiting, syncBatch;
    bool syncing = false;
    std::thread syncer;
    std::mutex syncMutex;
    std::condition_variable syncWake;
    bool syncWanted = false, syncStop = false;
};

namespace {

template <bool Tls>
using StreamOf = std::conditional_t<Tls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

template <bool Tls>
class Session : public Listener, public std::enable_shared_from_this<Session<Tls>> {
public:
    Session(std::shared_ptr<Server::Impl> server, tcp::socket socket, std::string address, std::uint64_t place)
        : m_server(std::move(server))
        , m_stream(MakeStream(std::move(socket)))
        , m_address(std::move(address))
        , m_place(place)
    {
    }
    ~Session() override { m_server->Leave(m_place); }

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
        m_server->Busy(m_place, false);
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
        m_server->Busy(m_place, true);
        Server::Impl::Reply reply = m_server->Handle(request, { m_address, m_holder });
        if (!reply.holder.empty() && reply.holder != m_holder) {
            m_holder = reply.holder;
            m_server->Hold(m_place, m_holder);
        }
        if (reply.stream)
            return Stream(std::move(reply.listener));
        if (reply.durable) {
            auto kept = std::make_shared<Response>(std::move(reply.response));
            return m_server->AfterSync([self = this->shared_from_this(), kept, keepAlive = request.keep_alive()] {
                self->Answer(std::move(*kept), keepAlive);
            });
        }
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
    std::uint64_t m_place = 0;
    std::string m_holder;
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
    theClass.NoteListening(Listening { options.address, port, tls.has_value() });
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
            // Budgets back to full are forgotten with their addresses.
            const auto now = Clock::now();
            const double arriving = std::max(self->options.newConnectionsPerSecond, 1);
            for (auto it = self->arrivals.begin(); it != self->arrivals.end();)
                it = it->second.Full(self->MostAnonymous(), arriving, now) ? self->arrivals.erase(it) : std::next(it);
            for (auto it = self->joins.begin(); it != self->joins.end();)
                it = it->second.Full(JoinsAtOnce, JoinsPerSecond, now) ? self->joins.erase(it) : std::next(it);
            self->heartbeat.expires_after(std::chrono::seconds(15));
            self->heartbeat.async_wait(*this);
        }
    };
    heartbeat.expires_after(std::chrono::seconds(15));
    heartbeat.async_wait(Beat { shared_from_this() });
    if (theClass.IsClosed())
        fatesTold = true;
    syncer = std::thread([this] { SyncLoop(); });
    thread = std::thread([this] { io.run(); });
}

void Server::Impl::AfterSync(std::function<void()> then)
{
    if (theClass.SyncedLines() >= theClass.WrittenLines())
        return then();
    syncWaiting.push_back(std::move(then));
    if (!syncing)
        StartSync();
}

void Server::Impl::StartSync()
{
    syncing = true;
    syncBatch = std::move(syncWaiting);
    syncWaiting.clear();
    {
        std::lock_guard lock(syncMutex);
        syncWanted = true;
    }
    syncWake.notify_one();
}

void Server::Impl::SyncLoop()
{
    for (;;) {
        {
            std::unique_lock lock(syncMutex);
            syncWake.wait(lock, [this] { return syncWanted || syncStop; });
            if (syncStop)
                return;
            syncWanted = false;
        }
        // A disk that refuses leaves the lines as written: acknowledged as
        // before, the class going on (the next write says what is wrong).
        [[maybe_unused]] const bool synced = theClass.Sync();
        asio::post(io, [self = shared_from_this()] {
            auto batch = std::move(self->syncBatch);
            self->syncBatch.clear();
            self->syncing = false;
            for (auto& then : batch)
                then();
            if (!self->syncWaiting.empty() && !self->stopping)
                self->StartSync();
        });
    }
}

std::optional<std::string> Server::Impl::Admit(const std::string& address, std::uint64_t* id)
{
    const auto now = Clock::now();
    const auto refuse = [this](std::string why) {
        ++refused;
        return std::optional<std::string>(std::move(why));
    };
    // New connections from one address: a class's worth at once (a class
    // behind one address loads its pages together), then a steady few.
    if (arrivals.size() >= MostRemembered && arrivals.find(address) == arrivals.end())
        return refuse("the class is busy; try again in a moment");
    if (!arrivals[address].Take(MostAnonymous(), std::max(options.newConnectionsPerSecond, 1), now))
        return refuse("too many new connections from this address; try again in a moment");
    if (anonymousFrom[address] >= options.connectionsPerAddress
        && !LetGoOfOldest([&](const Place& place) { return place.address == address; }))
        return refuse("too many requests from this address at once; try again in a moment");
    if (anonymous >= MostAnonymous() && !LetGoOfOldest([](const Place&) { return true; }))
        return refuse("the class is busy; try again in a moment");
    *id = ++lastPlace;
    places[*id] = Place { address, {}, now, false, true, {} };
    ++anonymousFrom[address];
    ++anonymous;
    return std::nullopt;
}

bool Server::Impl::LetGoOfOldest(const std::function<bool(const Place&)>& fits, std::uint64_t except)
{
    Place* oldest = nullptr;
    for (auto& [id, place] : places)
        if (id != except && place.counted && !place.busy && fits(place) && (!oldest || place.active < oldest->active))
            oldest = &place;
    if (!oldest)
        return false;
    Uncount(*oldest);
    if (const auto connection = oldest->connection.lock())
        connection->Shut();
    return true;
}

void Server::Impl::Uncount(Place& place)
{
    if (!place.counted)
        return;
    place.counted = false;
    if (place.holder.empty()) {
        --anonymous;
        if (--anonymousFrom[place.address] <= 0)
            anonymousFrom.erase(place.address);
    } else if (--heldBy[place.holder] <= 0) {
        heldBy.erase(place.holder);
    }
}

void Server::Impl::Leave(std::uint64_t id)
{
    // Called from a session's destructor, on the server's thread.
    const auto place = places.find(id);
    if (place == places.end())
        return;
    Uncount(place->second);
    places.erase(place);
}

void Server::Impl::Hold(std::uint64_t id, const std::string& holder)
{
    const auto found = places.find(id);
    if (found == places.end() || !found->second.counted)
        return;
    Place& place = found->second;
    Uncount(place);
    place.counted = true;
    place.holder = holder;
    // A phone that opens more than its few lets go of its oldest.
    const int most = holder == TeacherHolder ? ConnectionsOfTheTeacher : ConnectionsPerPhone;
    if (heldBy[holder] >= most)
        LetGoOfOldest([&](const Place& other) { return other.holder == holder; }, id);
    if (heldBy[holder] >= most)  // all busy: the oldest of them all
        for (auto& [otherId, other] : places)
            if (otherId != id && other.counted && other.holder == holder) {
                Uncount(other);
                if (const auto connection = other.connection.lock())
                    connection->Shut();
                break;
            }
    ++heldBy[holder];
}

void Server::Impl::Busy(std::uint64_t id, bool busy)
{
    const auto found = places.find(id);
    if (found == places.end())
        return;
    found->second.busy = busy;
    found->second.active = Clock::now();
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
            std::uint64_t place = 0;
            if (const auto why = self->Admit(peer, &place)) {
                // Told plainly where the connection speaks HTTP; a TLS one is just closed.
                if (!self->tls) {
                    const std::string busy = "HTTP/1.1 429 Too Many Requests\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: "
                        + std::to_string(why->size()) + "\r\nRetry-After: 2\r\nConnection: close\r\n\r\n" + *why;
                    socket.non_blocking(true, ignored);
                    socket.write_some(asio::buffer(busy.data(), busy.size()), ignored);
                }
                socket.shutdown(tcp::socket::shutdown_both, ignored);
                socket.close(ignored);
            } else if (self->tls) {
                auto session = std::make_shared<Session<true>>(self, std::move(socket), peer, place);
                self->places[place].connection = std::static_pointer_cast<Listener>(session);
                session->Run();
            } else {
                auto session = std::make_shared<Session<false>>(self, std::move(socket), peer, place);
                self->places[place].connection = std::static_pointer_cast<Listener>(session);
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
        for (const auto& [id, place] : self->places)
            if (auto session = place.connection.lock())
                session->Shut();
        for (auto& [key, listener] : self->listeners)
            listener->Shut();
        self->listeners.clear();
        self->io.stop();
    });
    if (thread.joinable())
        thread.join();
    {
        std::lock_guard lock(syncMutex);
        syncStop = true;
    }
    syncWake.notify_one();
    if (syncer.joinable())
        syncer.join();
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
        { "unanswered", theClass.Unanswered() }, { "locked", theClass.IsLocked() }, { "address", host + studentPath },
        { "short", host + "/" }, { "code", theClass.JoinCode() }, { "exit", theClass.Settings().askExit }, { "names", theClass.Settings().askNames },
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

Server::Impl::Reply Server::Impl::Handle(const Request& request, const Caller& caller)
{
    const std::string_view target(request.target().data(), request.target().size());
    const std::size_t mark = target.find('?');
    const std::string_view path = target.substr(0, mark);
    const std::string_view query = mark == std::string_view::npos ? std::string_view {} : target.substr(mark + 1);
    const auto method = request.method();
    const auto reply = [](Response response, std::string holder = {}) { return Reply { std::move(response), false, {}, std::move(holder) }; };
    // A token that is no student's: removed by the teacher, or never one.
    const auto stranger = [&](const std::string& token) {
        if (theClass.WasRemoved(token))
            return reply(Refused(410, "the teacher removed this phone from the class"));
        return reply(Refused(403, "no student of this class has this token"));
    };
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
                return stranger(token);
            return Reply { {}, true, token, token };
        }
        if (rest == "join" || rest == "answer" || rest == "me") {
            if (!only(http::verb::post))
                return wrongMethod();
            if (rest == "join") {
                // A phone needs one token: a connection that has one is
                // given it again, and one address joins a few at a time.
                if (!caller.holder.empty() && caller.holder != TeacherHolder && theClass.KnowsToken(caller.holder))
                    return reply(Json(200, json { { "token", caller.holder } }), caller.holder);
                if (joins.size() >= MostRemembered && joins.find(caller.address) == joins.end())
                    return reply(Refused(429, "the class is busy; try again in a moment"));
                if (!theClass.IsClosed() && !theClass.IsLocked() && theClass.Joined() < theClass.Settings().size
                    && !joins[caller.address].Take(JoinsAtOnce, JoinsPerSecond, Clock::now()))
                    return reply(Refused(429, "many phones joined from this address just now; joining again in a moment"));
                std::string token;
                const Outcome joined = theClass.Join(&token);
                if (!joined)
                    return reply(Refused(StatusOf(joined.refusal), joined.message));
                Reply joinedReply = reply(Json(200, json { { "token", token } }), token);
                joinedReply.durable = true;
                return joinedReply;
            }
            const auto given = [&](const std::string& token) {
                const auto answer = theClass.AnswerOf(token);
                if (!answer)
                    return json(nullptr);
                json shown { { "entry", answer->entry }, { "exit", answer->exit ? json(*answer->exit) : json(nullptr) } };
                if (!answer->name.empty())
                    shown["name"] = answer->name;
                shown["talks"] = answer->talks;
                return shown;
            };
            if (rest == "answer") {
                std::string token;
                Answer answer;
                std::optional<long long> sequence;
                Outcome outcome = Class::ParseAnswer(request.body(), &token, &answer, "token", &sequence);
                if (outcome)
                    outcome = theClass.Give(token, answer, Clock::now(), sequence);
                if (outcome.refusal == Refusal::UnknownToken || outcome.refusal == Refusal::Removed)
                    return stranger(token);
                if (!outcome)
                    return reply(Refused(StatusOf(outcome.refusal), outcome.message), theClass.KnowsToken(token) ? token : std::string());
                // What the class holds now, so that a phone says "Saved"
                // only for what it holds.
                Reply saved = reply(Json(200, json { { "saved", true }, { "seq", theClass.LastSequence(token) }, { "answer", given(token) } }), token);
                saved.durable = true;
                return saved;
            }
            const json body = Class::ParseRequest(request.body());
            if (!body.is_object() || !body.contains("token") || !body["token"].is_string())
                return reply(Refused(400, "the request names no token"));
            const std::string token = body["token"].get<std::string>();
            if (!theClass.KnowsToken(token))
                return stranger(token);
            json me { { "state", theClass.IsClosed() ? "closed" : "open" },
                { "questions", { { "exit", theClass.Settings().askExit }, { "names", theClass.Settings().askNames } } } };
            me["answer"] = given(token);
            me["seq"] = theClass.LastSequence(token);
            if (theClass.Settings().askNames)
                me["names"] = theClass.OtherNames(token);
            if (const auto fate = theClass.FateOf(token))
                me["fate"] = FateJson(*fate, *theClass.Population());
            return reply(Json(200, me), token);
        }
        return reply(Refused(404, "nothing here"));
    }
    // The projector's page: the teacher's address sets the key in a cookie
    // once and sends the browser on to an address without it, so that what
    // is on the wall is no key.
    if (path.size() == projectorPath.size() && under(projectorPath, &rest) && only(http::verb::get)) {
        Response moved = Text(303, "text/plain; charset=utf-8", "on to " + ProjectorPagePath);
        moved.set(http::field::location, ProjectorPagePath);
        moved.set(http::field::set_cookie,
            TeacherCookie + "=" + theClass.TeacherKey() + "; Path=" + ProjectorPagePath + "; HttpOnly; SameSite=Strict" + (tls ? "; Secure" : ""));
        return reply(std::move(moved), TeacherHolder);
    }
    bool teacher = under(projectorPath, &rest);
    if (!teacher && path.substr(0, ProjectorPagePath.size()) == ProjectorPagePath) {
        if (!SameSecret(CookieValue(request, TeacherCookie), theClass.TeacherKey()))
            return reply(Refused(403, "the projector's page opens from the teacher's address"));
        teacher = true;
        rest = path.substr(ProjectorPagePath.size());
    }
    if (teacher) {
        const auto teachers = [&](Response response) {
            Reply answered = reply(std::move(response), TeacherHolder);
            answered.durable = only(http::verb::post);
            return answered;
        };
        if (rest.empty() || rest == "projector.js" || rest == "class.css" || rest == "qr.svg" || rest == "status" || rest == "events"
            || rest == "students") {
            if (!only(http::verb::get))
                return wrongMethod();
            if (rest == "events")
                return Reply { {}, true, {}, TeacherHolder };
            if (rest.empty())
                return teachers(Text(200, "text/html; charset=utf-8", std::string(ProjectorPage)));
            if (rest == "students") {
                json rows = json::array();
                for (const StudentRow& row : theClass.Students()) {
                    json item { { "number", row.number }, { "answered", row.answer.has_value() } };
                    if (row.answer) {
                        item["entry"] = row.answer->entry;
                        item["exit"] = row.answer->exit ? json(*row.answer->exit) : json(nullptr);
                        if (!row.answer->name.empty())
                            item["name"] = row.answer->name;
                    }
                    rows.push_back(item);
                }
                return teachers(Json(200, json { { "students", rows }, { "locked", theClass.IsLocked() } }));
            }
            if (rest == "projector.js")
                return reply(Text(200, "text/javascript; charset=utf-8", std::string(ProjectorScript)));
            if (rest == "class.css")
                return reply(Text(200, "text/css; charset=utf-8", std::string(ClassStyle)));
            if (rest == "qr.svg")
                return reply(Text(200, "image/svg+xml", QrSvg(host + studentPath)));
            return teachers(Json(200, Status()));
        }
        if (rest == "close" || rest == "cascade" || rest == "lock" || rest == "remove") {
            if (!only(http::verb::post))
                return wrongMethod();
            if (rest == "lock" || rest == "remove") {
                const json body = Class::ParseRequest(request.body());
                if (rest == "lock") {
                    if (!body.is_object() || !body.contains("locked") || !body["locked"].is_boolean())
                        return teachers(Refused(400, "the request says neither \"locked\": true nor false"));
                    try {
                        theClass.Lock(body["locked"].get<bool>());
                    } catch (const std::exception& error) {
                        return teachers(Refused(503, error.what()));
                    }
                    return teachers(Json(200, Status()));
                }
                if (!body.is_object() || !body.contains("student") || !body["student"].is_number_unsigned()
                    || body["student"].get<std::uint64_t>() > static_cast<std::uint64_t>(1) << 30)
                    return teachers(Refused(400, "the request names no student's number"));
                const Outcome removed = theClass.Remove(static_cast<int>(body["student"].get<std::uint64_t>()));
                if (!removed)
                    return teachers(Refused(removed.refusal == Refusal::UnknownToken ? 404 : StatusOf(removed.refusal), removed.message));
                return teachers(Json(200, Status()));
            }
            if (rest == "close") {
                try {
                    theClass.Close();
                } catch (const std::exception& error) {
                    return teachers(Refused(503, error.what()));
                }
                return teachers(Json(200, Status()));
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
    // The short address a student can type: the code from the board, then
    // on to the class's page. Wrong codes from all phones together are few
    // a second, so that guessing one is hopeless within a class's life.
    if (path == "/" || path == "/join.js" || path == "/class.css") {
        if (!only(http::verb::get))
            return wrongMethod();
        if (path == "/join.js")
            return reply(Text(200, "text/javascript; charset=utf-8", std::string(JoinScript)));
        if (path == "/class.css")
            return reply(Text(200, "text/css; charset=utf-8", std::string(ClassStyle)));
        return reply(Text(200, "text/html; charset=utf-8", std::string(JoinPage)));
    }
    if (path.size() >= 2 && path.size() <= 16 && path.find('/', 1) == std::string_view::npos && only(http::verb::get)) {
        const auto typed = TypedJoinCode(path.substr(1));
        if (typed && SameSecret(*typed, theClass.JoinCode())) {
            Response moved = Text(303, "text/plain; charset=utf-8", "on to the class");
            moved.set(http::field::location, studentPath);
            return reply(std::move(moved));
        }
        if (typed) {
            if (!wrongCodes.Take(WrongCodesAtOnce, WrongCodesPerSecond, Clock::now()))
                return reply(Refused(429, "many wrong codes were typed just now; try again in a minute"));
            Response back = Text(303, "text/plain; charset=utf-8", "no class has this code");
            back.set(http::field::location, "/?wrong=" + std::string(path.substr(1)));
            return reply(std::move(back));
        }
    }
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

std::string Server::ShortAddress() const
{
    return m_impl->host + "/";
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
