#pragma once

// A small blocking HTTP/1.1 client for the class's tests and its load
// program: one request a connection, from a chosen loopback address, with
// a deadline on every wait.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::test {

struct Address {
    std::string host;  // numeric
    std::uint16_t port = 0;
    std::string path;  // what follows host:port, beginning with "/"
};
// Splits "http://HOST:PORT/path"; none for anything else.
std::optional<Address> ParseAddress(const std::string& url);

struct HttpReply {
    int status = 0;  // 0: no reply (refused, reset, timed out)
    std::string headers;
    std::string body;
};

struct HttpRequest {
    std::string method = "GET";
    std::string target;
    std::string body;
    std::string from = "127.0.0.1";  // the client's own address
    std::chrono::milliseconds deadline { 10000 };
    // Sent exactly as given instead of a request made from the fields above.
    std::optional<std::string> raw;
};

HttpReply Send(const std::string& host, std::uint16_t port, const HttpRequest& request);

// An event stream kept open until an event named `event` comes (its data
// returned) or the deadline passes (nothing).
class EventStream {
public:
    EventStream(const std::string& host, std::uint16_t port, const std::string& target, const std::string& from);
    ~EventStream();
    EventStream(const EventStream&) = delete;
    EventStream& operator=(const EventStream&) = delete;
    bool Open() const { return m_socket >= 0 && m_status == 200; }
    std::optional<std::string> Next(std::string_view event, std::chrono::milliseconds deadline);

private:
    int m_socket = -1;
    int m_status = 0;
    std::string m_buffer;
};

// A connection that sends nothing, held until it is dropped: what a
// client that opens connections and never asks holds of the server.
class HeldConnection {
public:
    HeldConnection(const std::string& host, std::uint16_t port, const std::string& from);
    ~HeldConnection();
    HeldConnection(const HeldConnection&) = delete;
    HeldConnection& operator=(const HeldConnection&) = delete;
    bool Connected() const { return m_socket >= 0; }
    // False once the server has closed it (or sent something), waiting up to `wait`.
    bool StillOpen(std::chrono::milliseconds wait = std::chrono::milliseconds(0));

private:
    int m_socket = -1;
};

// A JSON string's text.
std::string JsonText(std::string_view text);

}
