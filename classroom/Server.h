#pragma once

// The class on the classroom's network: a small HTTP (or HTTPS) server that
// serves the student page and the projector page from memory and takes the
// students' answers. One thread runs every connection; nothing a request
// names is ever looked up on the disk.

#include "classroom/Addresses.h"
#include "classroom/Class.h"
#include "classroom/Limits.h"
#include "classroom/QrCode.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tolvane::classroom {

struct ServerOptions {
    std::string address = "127.0.0.1";  // a numeric IPv4 or IPv6 address of this machine
    std::uint16_t port = 0;             // 0: a free one
    // HTTPS: the certificate chain and its private key, PEM files.
    std::string certificate;
    std::string key;
    // Open connections from one address, and new ones it may open a second.
    int connectionsPerAddress = 16;
    int newConnectionsPerSecond = 50;
    // A connection that brings no whole request in this long is closed.
    std::chrono::milliseconds idle { 15000 };
};

class Server {
public:
    // Listens at once; throws std::runtime_error with the reason (the address
    // is not this machine's, the port is taken, the certificate unreadable).
    Server(Class& theClass, const ServerOptions& options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // The addresses to give: the students' page, and the teacher's projector
    // page (which can close the question; it carries the teacher's key).
    std::string StudentAddress() const;
    std::string ProjectorAddress() const;
    // The short address a student can type, where the class's join code
    // (see ShownJoinCode) leads on to the students' page.
    std::string ShortAddress() const;
    std::uint16_t Port() const;

    // Closes the question from the teacher's side and tells every listening
    // phone its fate. False when it was closed already.
    bool Close();
    // Told, on the server's thread, after each accepted change.
    void Watch(std::function<void()> changed);
    // Stops listening and closes every connection; also done by the destructor.
    void Stop();

    // Connections refused at the door so far (too many from one address, or
    // in all).
    std::uint64_t Refused() const;

    class Impl;

private:
    std::shared_ptr<Impl> m_impl;
};

}
