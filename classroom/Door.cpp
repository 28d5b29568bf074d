/*
 * Keeps a table of open connections and counts each one against its address or, once known,
 * against its holder. Admit hands out the place number that the later calls use; a number no
 * longer in the table is ignored. Letting a connection go takes it out of the counts and shuts it,
 * but its entry stays until Leave. The maps have no lock, so the calls that use them must not
 * overlap.
 */
#include "classroom/Door.h"

#include <algorithm>

namespace tolvane::classroom {

bool Bucket::Take(double size, double perSecond, Clock::time_point now)
{
    if (left < 0)
        left = size;
    else
        left = std::min(size, left + perSecond * std::chrono::duration<double>(now - filled).count());
    // Moved on even when the answer is no: the refill up to `now` is already in `left` and would
    // otherwise be added twice. At 50 a second, an empty bucket has its next whole unit after
    // about 20 ms.
    filled = now;
    if (left < 1)
        return false;
    left -= 1;
    return true;
}

bool Bucket::Full(double size, double perSecond, Clock::time_point now) const
{
    // A full bucket acts just like one never used, which is why it can be thrown away.
    return left < 0 || left + perSecond * std::chrono::duration<double>(now - filled).count() >= size;
}

Door::Door(DoorLimits limits)
    : m_limits(limits)
{
}

std::optional<std::string> Door::Admit(const std::string& address, std::uint64_t* id)
{
    const auto now = Clock::now();
    const auto refuse = [this](std::string why) {
        ++m_refused;
        return std::optional<std::string>(std::move(why));
    };
    // New connections from one address: a class's worth at once (a class
    // behind one address loads its pages together), then a steady few.
    if (m_arrivals.size() >= MostRemembered && m_arrivals.find(address) == m_arrivals.end())
        return refuse("the class is busy; try again in a moment");
    // Paid before the checks below, so a connection they refuse has still used up budget. The rate
    // is at least 1, so that a bucket always refills.
    if (!m_arrivals[address].Take(m_limits.mostAnonymous, std::max(m_limits.newPerSecond, 1), now))
        return refuse("too many new connections from this address; try again in a moment");
    if (m_anonymousFrom[address] >= m_limits.perAddress
        && !LetGoOfOldest([&](const Place& place) { return place.address == address; }))
        return refuse("too many requests from this address at once; try again in a moment");
    if (m_anonymous >= m_limits.mostAnonymous && !LetGoOfOldest([](const Place&) { return true; }))
        return refuse("the class is busy; try again in a moment");
    *id = ++m_lastPlace;
    m_places[*id] = Place { address, {}, now, false, true, {} };
    ++m_anonymousFrom[address];
    ++m_anonymous;
    return std::nullopt;
}

bool Door::LetGoOfOldest(const std::function<bool(const Place&)>& fits, std::uint64_t except)
{
    Place* oldest = nullptr;
    for (auto& [id, place] : m_places)
        if (id != except && place.counted && !place.busy && fits(place) && (!oldest || place.active < oldest->active))
            oldest = &place;
    if (!oldest)
        return false;
    // Uncounted here and not in Leave, which runs only when the session is destroyed; the freed
    // count is needed at once.
    Uncount(*oldest);
    if (const auto connection = oldest->connection.lock())
        connection->Shut();
    return true;
}

void Door::Uncount(Place& place)
{
    // Makes a second call harmless: a place let go earlier comes through here again from Leave.
    if (!place.counted)
        return;
    place.counted = false;
    if (place.holder.empty()) {
        --m_anonymous;
        if (--m_anonymousFrom[place.address] <= 0)
            m_anonymousFrom.erase(place.address);
    } else if (--m_heldBy[place.holder] <= 0) {
        m_heldBy.erase(place.holder);
    }
}

void Door::Leave(std::uint64_t id)
{
    // Called from a session's destructor, on the server's thread.
    const auto place = m_places.find(id);
    if (place == m_places.end())
        return;
    Uncount(place->second);
    m_places.erase(place);
}

void Door::Hold(std::uint64_t id, const std::string& holder)
{
    const auto found = m_places.find(id);
    if (found == m_places.end() || !found->second.counted)
        return;
    Place& place = found->second;
    // Must run while `holder` still has its old value, since that decides which count goes down.
    Uncount(place);
    place.counted = true;
    place.holder = holder;
    // A phone that opens more than its few lets go of its oldest.
    const int most = holder == TeacherHolder ? ConnectionsOfTheTeacher : ConnectionsPerPhone;
    if (m_heldBy[holder] >= most)
        LetGoOfOldest([&](const Place& other) { return other.holder == holder; }, id);
    // The new place is not in the holder's count yet, so it is skipped here. With four busy
    // connections and a fifth arriving, the lowest number is shut, the count falls to 3 and the
    // line below brings it back to 4.
    if (m_heldBy[holder] >= most)  // all busy: the first of them opened
        for (auto& [otherId, other] : m_places)
            if (otherId != id && other.counted && other.holder == holder) {
                Uncount(other);
                if (const auto connection = other.connection.lock())
                    connection->Shut();
                break;
            }
    ++m_heldBy[holder];
}

void Door::Busy(std::uint64_t id, bool busy)
{
    const auto found = m_places.find(id);
    if (found == m_places.end())
        return;
    found->second.busy = busy;
    found->second.active = Clock::now();
}

void Door::Attach(std::uint64_t id, std::weak_ptr<Connection> connection)
{
    // Held weakly: an owning pointer here would keep the session alive, and its destructor, which
    // calls Leave, would not run.
    const auto found = m_places.find(id);
    if (found != m_places.end())
        found->second.connection = std::move(connection);
}

void Door::ShutAll()
{
    for (const auto& [id, place] : m_places)
        if (auto connection = place.connection.lock())
            connection->Shut();
}

void Door::Forget(Clock::time_point now)
{
    // Size and rate must match those Admit uses. With the default limits, a bucket emptied at once
    // is full again after 464 / 50, about 9.3 seconds.
    const double arriving = std::max(m_limits.newPerSecond, 1);
    for (auto it = m_arrivals.begin(); it != m_arrivals.end();)
        it = it->second.Full(m_limits.mostAnonymous, arriving, now) ? m_arrivals.erase(it) : std::next(it);
}

}
