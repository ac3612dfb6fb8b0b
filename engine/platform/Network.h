#pragma once
// Whether the machine could reach a network right now, as a phone tells an app "no connection"
// before it tries. Nothing is sent: the answer comes from the state of the machine's network
// interfaces (one that is up, running, not the loopback and has an address). A setting or a test
// may force the answer.
#include <optional>

namespace kestrel::engine {

enum class Reachability {
    NotReachable,
    /// A mobile data interface (wwan, ppp) carries an address.
    CarrierData,
    /// A wired or wireless local network interface carries an address.
    LocalAreaNetwork,
};

class Network {
public:
    /// The forced answer when one is set, else the interfaces' state (read at each call).
    static Reachability reachability();
    /// reachability() is not NotReachable.
    static bool reachable() { return reachability() != Reachability::NotReachable; }
    /// Forces the answer of reachability(); nullopt goes back to the interfaces. Process-wide.
    static void force(std::optional<Reachability> answer);
    static std::optional<Reachability> forced();
    /// Only the interfaces' state, whatever is forced.
    static Reachability interfaces();
};

}  // namespace kestrel::engine
