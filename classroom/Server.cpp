/*
 * Runs the class's network side: it opens the listening socket, admits connections, passes their
 * requests to the routes and pushes events to open streams. The constructor does what can fail on
 * bad settings, Begin then starts the network thread and the syncing thread, and Finish ends both.
 * Connection state, listeners and timers belong to the network thread, so calls from elsewhere are
 * posted to `io` instead of locking; a mutex guards just the two flags that wake the syncing
 * thread. A change in the class arrives through Changed, which tells the watcher, the students'
 * streams and, a little later, the projector.
 */
#include "classroom/Server.h"

#include "classroom/HttpSession.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace tolvane::classroom {

namespace {

std::string HostInAddress(const std::string& address)
{
    return address.find(':') != std::string::npos ? "[" + address + "]" : address;
}

}

// Throws before any thread exists, so a failed start leaves nothing to stop. The last door limit
// grows with the class: a size of 30 gives 2 * 30 + 64 = 124.
Server::Impl::Impl(Class& theClass, const ServerOptions& options)
    : theClass(theClass)
    , options(options)
    , door(DoorLimits { options.connectionsPerAddress, options.newConnectionsPerSecond, 2 * theClass.Settings().size + 64 })
{
    beast::error_code error;
    // Parses digits only and looks no name up, so "localhost" is refused here.
    const auto address = asio::ip::make_address(options.address, error);
    if (error)
        throw std::runtime_error("\"" + options.address + "\" is no numeric IP address");
    // Either path alone counts as a wish for HTTPS and is refused, rather than falling back to
    // plain HTTP. With both empty `tls` stays empty, which the rest of the server reads as plain
    // HTTP.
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
        // The certificate goes in before the key, because OpenSSL checks a key against the
        // certificate already loaded; that is how the key's error can also mean a mismatch.
        tls->use_certificate_chain_file(options.certificate, error);
        if (error)
            throw std::runtime_error("the certificate " + options.certificate + " is no PEM certificate chain (" + error.message() + ")");
        tls->use_private_key_file(options.key, ssl::context::pem, error);
        // Tested before `error`, since a locked key fails to load as well and would otherwise be
        // reported as no PEM key.
        if (asked)
            throw std::runtime_error("the key " + options.key + " is locked with a passphrase; give the key without one (openssl pkey -in KEY -out PLAIN.pem)");
        if (error)
            throw std::runtime_error("the key " + options.key + " is no PEM private key, or not the certificate's (" + error.message() + ")");
    }
    const tcp::endpoint endpoint(address, options.port);
    // Each step runs only if those before it succeeded, so `error` still holds the first failure
    // when it is reported below.
    acceptor.open(endpoint.protocol(), error);
    if (!error)
        acceptor.set_option(asio::socket_base::reuse_address(true), error);
    // Keeps an IPv6 listener to IPv6: listening on "::" does not take the IPv4 port too.
    if (!error && address.is_v6())
        acceptor.set_option(asio::ip::v6_only(true), error);
    if (!error)
        acceptor.bind(endpoint, error);
    if (!error)
        acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error)
        throw std::runtime_error("cannot listen on " + HostInAddress(options.address) + ":" + std::to_string(options.port) + ": " + error.message());
    // With port 0 the system picks one at bind, so the real number is read back from the socket.
    // The class, `host` and the routes must get this one, not options.port.
    port = acceptor.local_endpoint().port();
    theClass.NoteListening(Listening { options.address, port, tls.has_value() });
    host = (tls ? "https://" : "http://") + HostInAddress(options.address) + ":" + std::to_string(port);
    routes.emplace(theClass, host, tls.has_value());
}

// Apart from the constructor because weak_from_this and shared_from_this work only once a
// shared_ptr owns the object.
void Server::Impl::Begin()
{
    std::weak_ptr<Impl> weak = weak_from_this();
    // The class holds a weak pointer, so its callback does not keep the server alive, and does
    // nothing once the server is gone. Posting brings Changed onto the network thread, whichever
    // thread made the change.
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
            // A cancelled wait arrives with an error; returning without a new wait drops this Beat
            // and its hold on the server.
            if (error || self->stopping)
                return;
            for (auto it = self->listeners.begin(); it != self->listeners.end();) {
                if (!it->second->IsShut())
                    it->second->Send(": still here\n\n");
                // Asked again after the Send, so a stream shut by then leaves in the same round.
                it = it->second->IsShut() ? self->listeners.erase(it) : std::next(it);
            }
            // Budgets back to full are forgotten with their addresses.
            self->door.Forget(Clock::now());
            self->routes->Forget(Clock::now());
            self->heartbeat.expires_after(std::chrono::seconds(15));
            self->heartbeat.async_wait(*this);
        }
    };
    heartbeat.expires_after(std::chrono::seconds(15));
    heartbeat.async_wait(Beat { shared_from_this() });
    // A class closed before the server started has no closing left to announce, so Changed will
    // not send fates for it.
    if (theClass.IsClosed())
        fatesTold = true;
    // The threads start last: what is set up above needs no lock, as neither thread is running
    // yet.
    syncer = std::thread([this] { SyncLoop(); });
    thread = std::thread([this] { io.run(); });
}

// Call it on the network thread, which owns the queue. With 12 lines written and 12 synced, `then`
// runs at once, inside this call; with 10 synced it waits for a round of syncing.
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
    // The waiting callbacks become this round's batch. Those that come while the disk is busy
    // gather in `syncWaiting` for the next round, since their lines may have missed this one.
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
            // The flag keeps a wake-up sent while this thread was still syncing, when nobody was
            // waiting on the condition. A stop wins over a wanted sync.
            syncWake.wait(lock, [this] { return syncWanted || syncStop; });
            if (syncStop)
                return;
            syncWanted = false;
        }
        // A disk that refuses leaves the lines as written: acknowledged as
        // before, the class going on (the next write says what is wrong).
        [[maybe_unused]] const bool synced = theClass.Sync();
        // Back to the network thread, where the batch and `syncing` may be touched without the
        // mutex.
        asio::post(io, [self = shared_from_this()] {
            auto batch = std::move(self->syncBatch);
            self->syncBatch.clear();
            self->syncing = false;
            for (auto& then : batch)
                then();
            // Serves those who queued during the sync. Once stopping, no new round begins, as the
            // syncing thread may have ended.
            if (!self->syncWaiting.empty() && !self->stopping)
                self->StartSync();
        });
    }
}

// Keeps one accept pending and asks for the next at the end of each. The chain ends when the
// server is stopping or the accept was cancelled, as closing the acceptor does.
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
            // A value here is the reason for refusal, sent as the body below; without one the
            // connection is admitted and `place` names its place at the door.
            if (const auto why = self->door.Admit(peer, &place)) {
                // Told plainly where the connection speaks HTTP; a TLS one is just closed.
                if (!self->tls) {
                    const std::string busy = "HTTP/1.1 429 Too Many Requests\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: "
                        + std::to_string(why->size()) + "\r\nRetry-After: 2\r\nConnection: close\r\n\r\n" + *why;
                    // Non-blocking, because this thread serves every connection and must not wait
                    // for a peer that does not read. A failed write is ignored, as the socket is
                    // closed next anyway.
                    socket.non_blocking(true, ignored);
                    socket.write_some(asio::buffer(busy.data(), busy.size()), ignored);
                }
                socket.shutdown(tcp::socket::shutdown_both, ignored);
                socket.close(ignored);
            } else if (self->tls) {
                auto session = std::make_shared<Session<true>>(self, std::move(socket), peer, place);
                // Attached before Run, so the door knows the connection before it starts to work.
                self->door.Attach(place, std::static_pointer_cast<Connection>(session));
                session->Run();
            } else {
                auto session = std::make_shared<Session<false>>(self, std::move(socket), peer, place);
                self->door.Attach(place, std::static_pointer_cast<Connection>(session));
                session->Run();
            }
        } else if (error == asio::error::operation_aborted) {
            return;
        }
        self->Accept();
    });
}

// Call it from outside the network thread, since it joins that thread. The closing itself is
// posted there, so it cannot cut into a handler that is using the listeners.
void Server::Impl::Finish()
{
    // No more news from the class: it may outlive the server.
    theClass.OnChange({});
    asio::post(io, [self = shared_from_this()] {
        // Set first, so handlers that run after this one see it and start no new wait.
        self->stopping = true;
        beast::error_code ignored;
        self->acceptor.close(ignored);
        self->heartbeat.cancel();
        self->statusTimer.cancel();
        self->door.ShutAll();
        for (auto& [key, listener] : self->listeners)
            listener->Shut();
        self->listeners.clear();
        self->io.stop();
    });
    if (thread.joinable())
        thread.join();
    {
        // The syncing thread is stopped after the network thread and before the last polling, so
        // whatever it posted at the end is still picked up there.
        std::lock_guard lock(syncMutex);
        syncStop = true;
    }
    syncWake.notify_one();
    if (syncer.joinable())
        syncer.join();
    // What was cancelled still waits to be told so; it holds the server.
    io.restart();
    // A stopped context runs nothing until restarted, and a poll that runs out of work stops it
    // again, hence the restart each time. The loop ends when a poll finds no handler ready. These
    // handlers run on the caller's thread, the network thread having ended.
    while (io.poll() > 0)
        io.restart();
}

// An empty key is the projector's and may have several streams side by side; a student's token
// keeps just the newest.
void Server::Impl::AddListener(const std::string& key, std::shared_ptr<Connection> listener)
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

// Goes through the whole map because the caller gives no key. The pointer is only compared, never
// followed.
void Server::Impl::Forget(const Connection* listener)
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
        self->Broadcast({}, self->routes->StatusEvent());
    });
}

// Skips the projector's streams, and students for whom the routes have no fate to tell. Shut
// streams are left for the next heartbeat to remove.
void Server::Impl::TellFates()
{
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (it->first.empty() || it->second->IsShut())
            continue;
        if (std::string fate = routes->FateEvent(it->first); !fate.empty())
            it->second->Send(std::move(fate));
    }
}

// The 11 is HTTP/1.1. A route's own headers are set last and `set` replaces, so a route can
// override a default such as no-store.
Response Server::Impl::MakeResponse(const WebReply& reply)
{
    Response response { static_cast<http::status>(reply.status), 11 };
    response.set(http::field::server, "tolvane-class");
    response.set(http::field::content_type, reply.type);
    response.set(http::field::cache_control, "no-store");
    response.set("X-Content-Type-Options", "nosniff");
    response.set("Referrer-Policy", "no-referrer");
    response.set("X-Frame-Options", "DENY");
    response.set("Content-Security-Policy",
        "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; base-uri 'none'; "
        "form-action 'none'; frame-ancestors 'none'");
    if (reply.status == 429)
        response.set(http::field::retry_after, "1");
    for (const auto& [name, value] : reply.headers)
        response.set(name, value);
    response.body() = reply.body;
    return response;
}

// Building the body as JSON escapes quotes in the message, and going through MakeResponse gives a
// refusal the same headers as other replies.
Response Server::Impl::Refused(int status, const std::string& message)
{
    WebReply reply;
    reply.status = status;
    reply.type = "application/json";
    reply.body = nlohmann::json { { "error", message } }.dump();
    return MakeResponse(reply);
}

Server::Impl::Reply Server::Impl::Handle(const Request& request, const Caller& caller)
{
    const auto view = [](beast::string_view text) { return std::string_view(text.data(), text.size()); };
    // Apart from the method these are views into `request`, which must outlive the call to the
    // routes. A header that was not sent reads as empty.
    const WebRequest asked { std::string(request.method_string()), view(request.target()), request.body(), view(request[http::field::content_type]),
        view(request[http::field::origin]), view(request[http::field::host]), view(request[http::field::cookie]) };
    WebReply reply = routes->Handle(asked, caller);
    Reply answered;
    answered.stream = reply.stream;
    answered.listener = reply.listener;
    answered.holder = reply.holder;
    answered.durable = reply.durable;
    if (!reply.stream)
        answered.response = MakeResponse(reply);
    return answered;
}

// If the Impl constructor throws, Begin is not reached and the caller gets the reason.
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
    // After a first Finish the thread is no longer joinable, so a second Stop, or the destructor
    // after Stop, does nothing.
    if (m_impl && m_impl->thread.joinable())
        m_impl->Finish();
}

std::string Server::StudentAddress() const
{
    return m_impl->host + m_impl->routes->StudentPath();
}

std::string Server::ProjectorAddress() const
{
    return m_impl->host + m_impl->routes->ProjectorPath();
}

std::string Server::ShortAddress() const
{
    return m_impl->host + "/";
}

std::uint16_t Server::Port() const
{
    return m_impl->port;
}

// Sends no fates itself: Changed does that on the network thread when it finds the class closed,
// and `fatesTold` keeps it to once.
bool Server::Close()
{
    return m_impl->theClass.Close();
}

void Server::Watch(std::function<void()> changed)
{
    // Posted so that `watcher` is replaced on the thread that calls it, without a lock; changes
    // already queued there still go to the old one.
    asio::post(m_impl->io, [impl = m_impl, changed = std::move(changed)]() mutable { impl->watcher = std::move(changed); });
}

std::uint64_t Server::Refused() const
{
    return m_impl->door.Refused();
}

}
