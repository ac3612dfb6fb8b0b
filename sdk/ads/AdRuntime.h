#pragma once
// The common ground of the three ad network stand-ins: their settings, the house promotions they
// show, and the pump that delivers their events. Like the real SDKs they load asynchronously
// (after a delay, sometimes with no fill), a loaded ad is used up by its show, and every event
// arrives on the main thread inside a frame. They run on real time, not the game's clock, so an ad
// page counts down while the game under it is paused. Nothing here opens a network connection,
// stores an identifier or tracks the player: the ads are the game's own promotions.
#include "engine/math/Math.h"

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace kestrel::sdk::ads {

/// The networks by the numbers the game uses for them.
enum class Network { IronSource = 1, AdMob = 2, Vendor = 3 };

const char* networkName(Network network);

struct NetworkSettings {
    /// Off: the network never loads anything and is never ready.
    bool enabled = true;
    /// Seconds (real time) a load takes before it reports loaded or failed.
    float loadSeconds = 1.5f;
    /// Share of loads that find an ad, 0 to 1.
    float fillRate = 0.9f;
    /// Seconds a rewarded video plays before it grants its reward.
    float videoSeconds = 15.0f;
    /// Seconds before an interstitial's close button appears.
    float closeDelaySeconds = 3.0f;
    /// Share of shows of a ready ad that fail to start (an ad that expired), 0 to 1.
    float showFailRate = 0.0f;
};

/// What an ad page shows: one of the game's own things (a mission, a weapon, a car).
struct Promotion {
    std::string headline;  // "MISSION 3"
    std::string line;      // "100 combatants. One winner."
    std::string action;    // "PLAY NOW"
    engine::Vec4 color{0.9f, 0.5f, 0.1f, 1.0f};
};

class AdRuntime {
public:
    static NetworkSettings& settings(Network network);
    /// Turns every network on or off (the game's --no-ads).
    static void setAllEnabled(bool on);
    /// Back to the built-in settings, no pending events, no ads loaded (tests start from here).
    static void reset();

    static void setPromotions(std::vector<Promotion> promotions);
    /// The next promotion to show, in turn.
    static Promotion nextPromotion();

    /// Runs fn on the main thread in the frame in which `seconds` of real time have passed.
    static void after(float seconds, std::function<void()> fn);
    /// Whether a load of this network finds an ad (its own generator: the game's is never drawn).
    static bool drawFill(Network network);
    static bool drawShowFailure(Network network);

    /// Delivers the events that are due; the runtime's keep-alive pump calls it once a frame.
    static void pump();
    /// Events waiting to be delivered.
    static std::size_t pending();

private:
    static void ensurePump();
};

}  // namespace kestrel::sdk::ads
