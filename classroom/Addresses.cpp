/*
 * Collects the numeric addresses of the interfaces in one walk over the system's list, sorted into
 * three groups that are then joined without duplicates. The default address is picked from that
 * same list, so the order of the groups decides which one wins.
 */
#include "classroom/Addresses.h"

#include <algorithm>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace tolvane::classroom {

std::vector<std::string> MachineAddresses()
{
    std::vector<std::string> v4, v6, loopback;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return { "127.0.0.1" };
    for (ifaddrs* item = list; item; item = item->ifa_next) {
        // An interface may have no address at all, and its pointer is then null.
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
    // The texts were copied into strings, so the system's list can go.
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
    // A colon marks IPv6, which is passed over; when the interfaces cannot be read, the list holds
    // loopback alone and the fallback below applies.
    for (const std::string& address : MachineAddresses())
        if (address != "127.0.0.1" && address != "::1" && address.find(':') == std::string::npos)
            return address;
    return "127.0.0.1";
}

}
