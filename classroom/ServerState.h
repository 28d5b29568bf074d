#pragma once

// What the class's server holds while it runs, shared by its connections:
// the listening socket and TLS, the door, the routes, the event streams and
// the journal's syncing. One thread runs all of it; only the syncing has a
// thread of its own.

#include "classroom/Door.h"
#include "classroom/Routes.h"
#include "classroom/Server.h"

// Boost 1.74's asio uses std::exchange without including it.
#include <utility>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace tolvane::classroom {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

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
    Reply Handle(const Request& request, const Caller& caller);
    // A reply as HTTP, with the headers every reply of the class has.
    static Response MakeResponse(const WebReply& reply);
    static Response Refused(int status, const std::string& message);

    void AddListener(const std::string& key, std::shared_ptr<Connection> listener);
    void Broadcast(const std::string& key, const std::string& event);
    void Forget(const Connection* listener);
    void Changed();
    void TellFates();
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
    std::string host;
    std::uint16_t port = 0;
    Door door;
    std::optional<Routes> routes;
    std::function<void()> watcher;
    // Listening streams are kept here, and only here, until they are shut.
    std::multimap<std::string, std::shared_ptr<Connection>> listeners;
    asio::steady_timer heartbeat { io };
    asio::steady_timer statusTimer { io };
    bool statusPending = false;
    bool fatesTold = false;
    bool stopping = false;
    std::vector<std::function<void()>> syncWaiting, syncBatch;
    bool syncing = false;
    std::thread syncer;
    std::mutex syncMutex;
    std::condition_variable syncWake;
    bool syncWanted = false, syncStop = false;
};

}
