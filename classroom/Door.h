#pragma once

// Who may come in: the server's connections counted by what they have
// shown. A connection that has shown a student's token (or the teacher's
// key) is that phone's: it counts against that phone's few and never
// against its address, so that a class behind one address (a router, a
// hotspot) fits. One that has shown nothing yet counts against its address
// and against all such; when those are many, the one idle longest is let go
// before a new one is refused. Plain C++: the server tells the door what
// happens and shuts what the door lets go.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tolvane::classroom {

using Clock = std::chrono::steady_clock;

// A budget that fills at a steady rate up to its size: so many at once,
// then so many a second.
struct Bucket {
    double left = -1;  // -1: full, not yet used
    Clock::time_point filled {};
    bool Take(double size, double perSecond, Clock::time_point now);
    bool Full(double size, double perSecond, Clock::time_point now) const;
};

// An open connection as the door and the event streams see it.
class Connection {
public:
    virtual ~Connection() = default;
    virtual void Send(std::string event) = 0;
    virtual void Shut() = 0;
    virtual bool IsShut() const = 0;
};

// Whose a connection is when the teacher's pages hold it.
inline const std::string TeacherHolder = "#teacher";
// Connections one phone may hold (a fate stream, a request, a reload's
// new ones); the teacher's pages may hold more.
inline constexpr int ConnectionsPerPhone = 4;
inline constexpr int ConnectionsOfTheTeacher = 16;
// At most this many addresses are remembered for their budgets.
inline constexpr std::size_t MostRemembered = 65536;

struct DoorLimits {
    int perAddress = 16;      // connections that have shown nothing, from one address
    int newPerSecond = 50;    // new connections from one address, once a class's worth came at once
    int mostAnonymous = 464;  // connections that have shown nothing, in all (2 × size + 64)
};

class Door {
public:
    explicit Door(DoorLimits limits);
    // A new connection from `address`: its place, or why there is none.
    std::optional<std::string> Admit(const std::string& address, std::uint64_t* id);
    void Attach(std::uint64_t id, std::weak_ptr<Connection> connection);
    // The connection has gone.
    void Leave(std::uint64_t id);
    // The connection showed whose it is.
    void Hold(std::uint64_t id, const std::string& holder);
    // A request read and not yet answered (busy), or waiting for the next.
    void Busy(std::uint64_t id, bool busy);
    void ShutAll();
    // Budgets back to full are forgotten with their addresses.
    void Forget(Clock::time_point now);
    std::uint64_t Refused() const { return m_refused.load(); }

private:
    struct Place {
        std::string address;
        std::string holder;  // a student's token, TeacherHolder, or "" for none yet
        Clock::time_point active {};
        bool busy = false;    // a request read and not yet answered
        bool counted = true;  // still in the counts (false once let go)
        std::weak_ptr<Connection> connection;
    };
    // Lets go of the connection idle longest among those that `fits`.
    bool LetGoOfOldest(const std::function<bool(const Place&)>& fits, std::uint64_t except = 0);
    void Uncount(Place& place);

    DoorLimits m_limits;
    std::map<std::uint64_t, Place> m_places;
    std::uint64_t m_lastPlace = 0;
    std::map<std::string, int> m_anonymousFrom;
    std::map<std::string, int> m_heldBy;
    int m_anonymous = 0;
    std::map<std::string, Bucket> m_arrivals;
    std::atomic<std::uint64_t> m_refused { 0 };
};

}
