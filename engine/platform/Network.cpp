/*
 * Judges reachability by walking the system's interface list and keeping the best kind found. A
 * forced answer takes precedence over that walk; it lives in one atomic int, so threads may set
 * and read it without a lock.
 */
#include "engine/platform/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <string_view>

namespace kestrel::engine {

namespace {

// -1: not forced; else the forced Reachability's value.
std::atomic<int> forcedAnswer{-1};

bool carrierName(std::string_view name) {
    return name.starts_with("wwan") || name.starts_with("ppp") || name.starts_with("rmnet");
}

// An address a peer could answer to: IPv4, or IPv6 outside the link-local block (every
// interface that is merely up has one of those).
bool routable(const sockaddr* address) {
    // getifaddrs leaves the address null for an interface entry that has none.
    if (!address) return false;
    if (address->sa_family == AF_INET) return true;
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr);
    }
    return false;
}

}  // namespace

Reachability Network::interfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Reachability::NotReachable;
    Reachability best = Reachability::NotReachable;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
        if (!routable(i->ifa_addr)) continue;
        if (carrierName(i->ifa_name ? i->ifa_name : "")) {
            // Carrier data only replaces NotReachable, so the order of the list doesn't matter:
            // eth0 then wwan0, or the reverse, both end as LocalAreaNetwork.
            if (best == Reachability::NotReachable) best = Reachability::CarrierData;
        } else {
            best = Reachability::LocalAreaNetwork;
        }
    }
    freeifaddrs(list);
    return best;
}

Reachability Network::reachability() {
    // Loaded once, so a force() on another thread can't slip in between the test and the cast.
    const int f = forcedAnswer.load();
    return f >= 0 ? Reachability(f) : interfaces();
}

// Enumerators count from 0, which leaves -1 free for "not forced".
void Network::force(std::optional<Reachability> answer) { forcedAnswer.store(answer ? int(*answer) : -1); }

std::optional<Reachability> Network::forced() {
    const int f = forcedAnswer.load();
    if (f < 0) return std::nullopt;
    return Reachability(f);
}

}  // namespace kestrel::engine
