#include "tests/classroom/HttpClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tolvane::test {

namespace {

using Clock = std::chrono::steady_clock;

// Returns a connected, non-blocking socket that the caller must close, or -1 with nothing left
// open. The own address is used for IPv4 only.
int Connect(const std::string& host, std::uint16_t port, const std::string& from, Clock::time_point until)
{
    // Only a numeric IPv6 address has a colon in it, as the port is passed separately.
    const bool v6 = host.find(':') != std::string::npos;
    const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (v6) {
        sockaddr_in6 to {};
        to.sin6_family = AF_INET6;
        to.sin6_port = htons(port);
        inet_pton(AF_INET6, host.c_str(), &to.sin6_addr);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS) {
            ::close(fd);
            return -1;
        }
    } else {
        // The port stays 0, so the system picks a free one. Binding must come before connect,
        // which would otherwise choose the address itself.
        sockaddr_in self {};
        self.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &self.sin_addr);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&self), sizeof self) != 0) {
            ::close(fd);
            return -1;
        }
        sockaddr_in to {};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        inet_pton(AF_INET, host.c_str(), &to.sin_addr);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS) {
            ::close(fd);
            return -1;
        }
    }
    // A non-blocking connect goes on in the background. The socket turns writable when it ends,
    // well or badly, and SO_ERROR tells which.
    pollfd wait { fd, POLLOUT, 0 };
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    int error = 0;
    socklen_t length = sizeof error;
    // The time left is kept from going below 0, since a negative timeout makes poll wait without
    // end.
    if (::poll(&wait, 1, static_cast<int>(std::max<long long>(left, 0))) != 1 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0
        || error != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, std::string_view bytes, Clock::time_point until)
{
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error. Without it SIGPIPE
        // would end the test program.
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        // A full send buffer or an interrupted call is no failure: it falls through to the poll
        // and tries again.
        if (sent < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        pollfd wait { fd, POLLOUT, 0 };
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0 || ::poll(&wait, 1, static_cast<int>(left)) != 1)
            return false;
    }
    return true;
}

// Reads what comes until `done` says enough, the peer closes, or the deadline.
template <typename Done>
void ReadUntil(int fd, std::string& into, Clock::time_point until, Done done)
{
    char chunk[16384];
    // Asked before each wait, so text that is already enough returns at once. The reasons for
    // stopping are not told apart, and callers judge by what they find in the text.
    while (!done(into)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd wait { fd, POLLIN, 0 };
        if (left <= 0 || ::poll(&wait, 1, static_cast<int>(left)) != 1)
            return;
        const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0)
            return;
        into.append(chunk, static_cast<std::size_t>(got));
    }
}

// In "HTTP/1.1 200 OK" the code begins at index 9 and ends at 11, hence at least 12 characters.
// Anything else gives 0, the same as no reply.
int StatusOf(const std::string& head)
{
    if (head.rfind("HTTP/1.", 0) != 0 || head.size() < 12)
        return 0;
    return std::atoi(head.c_str() + 9);
}

}

std::optional<Address> ParseAddress(const std::string& url)
{
    const std::string scheme = "http://";
    if (url.rfind(scheme, 0) != 0)
        return std::nullopt;
    const std::size_t slash = url.find('/', scheme.size());
    // With no slash the length is still a huge number, and substr stops at the end of the string.
    std::string hostPort = url.substr(scheme.size(), slash - scheme.size());
    Address address;
    address.path = slash == std::string::npos ? "/" : url.substr(slash);
    // The last colon, since an IPv6 host has colons of its own.
    const std::size_t colon = hostPort.rfind(':');
    if (colon == std::string::npos)
        return std::nullopt;
    address.host = hostPort.substr(0, colon);
    if (!address.host.empty() && address.host.front() == '[')
        address.host = address.host.substr(1, address.host.size() - 2);
    address.port = static_cast<std::uint16_t>(std::stoi(hostPort.substr(colon + 1)));
    return address;
}

HttpReply Send(const std::string& host, std::uint16_t port, const HttpRequest& request)
{
    const auto until = Clock::now() + request.deadline;
    HttpReply reply;
    const int fd = Connect(host, port, request.from, until);
    if (fd < 0)
        return reply;
    std::string bytes;
    if (request.raw) {
        bytes = *request.raw;
    } else {
        // Send reads until the peer closes, so the server is asked to close after its reply.
        // Otherwise each call would last until its deadline.
        bytes = request.method + " " + request.target + " HTTP/1.1\r\nHost: " + host + ":" + std::to_string(port) + "\r\nConnection: close\r\n";
        if (request.method == "POST")
            bytes += "Content-Type: application/json\r\nContent-Length: " + std::to_string(request.body.size()) + "\r\n";
        bytes += "\r\n" + request.body;
    }
    std::string got;
    if (SendAll(fd, bytes, until))
        ReadUntil(fd, got, until, [](const std::string&) { return false; });
    else  // the server may have answered before it stopped reading (a body too large)
        ReadUntil(fd, got, until, [](const std::string&) { return false; });
    ::close(fd);
    // Without a complete head the reply stays at status 0, even if some bytes came.
    const std::size_t end = got.find("\r\n\r\n");
    if (end == std::string::npos)
        return reply;
    reply.status = StatusOf(got);
    reply.headers = got.substr(0, end);
    reply.body = got.substr(end + 4);
    return reply;
}

// Any failure returns early with the status still 0, so callers must ask Open() before they rely
// on the stream.
EventStream::EventStream(const std::string& host, std::uint16_t port, const std::string& target, const std::string& from)
{
    const auto until = Clock::now() + std::chrono::seconds(10);
    m_socket = Connect(host, port, from, until);
    if (m_socket < 0)
        return;
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\nAccept: text/event-stream\r\n\r\n";
    if (!SendAll(m_socket, request, until))
        return;
    ReadUntil(m_socket, m_buffer, until, [](const std::string& text) { return text.find("\r\n\r\n") != std::string::npos; });
    const std::size_t end = m_buffer.find("\r\n\r\n");
    if (end == std::string::npos)
        return;
    m_status = StatusOf(m_buffer);
    // Only the head is removed. The first events may have come in the same read and stay for Next.
    m_buffer.erase(0, end + 4);
}

EventStream::~EventStream()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

// Takes events off the buffer in order and drops those with another name, so a later call cannot
// find them again.
std::optional<std::string> EventStream::Next(std::string_view event, std::chrono::milliseconds deadline)
{
    const auto until = Clock::now() + deadline;
    const std::string name = "event: " + std::string(event) + "\n";
    for (;;) {
        // Whole events only: each ends with an empty line.
        std::size_t end;
        while ((end = m_buffer.find("\n\n")) != std::string::npos) {
            const std::string block = m_buffer.substr(0, end + 1);
            m_buffer.erase(0, end + 2);
            if (block.rfind(name, 0) == 0) {
                const std::size_t data = block.find("data: ");
                // In "event: fate\ndata: {}\n" the data line starts at 12 of 21 characters. Taking
                // off the 6 of "data: " and the newline, 21 - 12 - 7 leaves the 2 of "{}".
                if (data != std::string::npos)
                    return block.substr(data + 6, block.size() - data - 7);
            }
        }
        const std::size_t before = m_buffer.size();
        // Any growth ends the wait, and the loop looks for a whole event again. No growth means
        // that the deadline passed or the peer closed.
        ReadUntil(m_socket, m_buffer, until, [before](const std::string& text) { return text.size() > before; });
        if (m_buffer.size() == before)
            return std::nullopt;
    }
}

HeldConnection::HeldConnection(const std::string& host, std::uint16_t port, const std::string& from)
    : m_socket(Connect(host, port, from, Clock::now() + std::chrono::seconds(5)))
{
}

HeldConnection::~HeldConnection()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

bool HeldConnection::StillOpen(std::chrono::milliseconds wait)
{
    if (m_socket < 0)
        return false;
    pollfd ready { m_socket, POLLIN, 0 };
    const int got = ::poll(&ready, 1, static_cast<int>(wait.count()));
    return got == 0;
}

// Only quotes and backslashes are escaped. Other bytes pass unchanged, so UTF-8 names arrive as
// typed.
std::string JsonText(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

}
