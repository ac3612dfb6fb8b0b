/*
 * Keeps the state the ad networks share and delivers their delayed events. after() stamps a
 * callback with a due time on the unscaled clock and makes sure a pump object exists; that object
 * calls pump() each frame, which runs whatever has come due in time order. The fill and failure
 * draws use one fixed-seed generator per network, so the same sequence of draws gives the same
 * results in each run.
 */
#include "sdk/ads/AdRuntime.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kestrel::sdk::ads {

using namespace engine;

namespace {

struct Due {
    std::int64_t atUs = 0;
    std::uint64_t order = 0;
    std::function<void()> fn;
};

struct State {
    std::array<NetworkSettings, 3> settings{};
    std::array<std::mt19937, 3> fills{std::mt19937(101), std::mt19937(202), std::mt19937(303)};
    std::vector<Promotion> promotions;
    std::size_t nextPromotion = 0;
    std::vector<Due> due;
    std::uint64_t order = 0;
};

State& state() {
    static State s;
    return s;
}

// The enum starts at 1 and the arrays at 0: IronSource goes to 0, Vendor to 2.
std::size_t slot(Network n) { return std::size_t(int(n) - 1); }

// Delivers the runtime's events once a frame, whatever scene is loaded.
class AdPump final : public Component {
public:
    static inline AdPump* instance = nullptr;
    void Awake() override { instance = this; }
    void Update() override { AdRuntime::pump(); }
    void OnDestroy() override {
        if (instance == this) instance = nullptr;
    }
};

}  // namespace

const char* networkName(Network network) {
    switch (network) {
        case Network::IronSource: return "ironSource";
        case Network::AdMob: return "AdMob";
        case Network::Vendor: return "Vendor Ads";
    }
    return "";
}

NetworkSettings& AdRuntime::settings(Network network) { return state().settings[slot(network)]; }

void AdRuntime::setAllEnabled(bool on) {
    for (NetworkSettings& s : state().settings) s.enabled = on;
}

// Replaces the whole state, which also reseeds the generators and drops queued events; only the
// promotion list is carried over, starting again at its first entry.
void AdRuntime::reset() {
    std::vector<Promotion> promotions = std::move(state().promotions);
    state() = State{};
    state().promotions = std::move(promotions);
}

void AdRuntime::setPromotions(std::vector<Promotion> promotions) {
    state().promotions = std::move(promotions);
    state().nextPromotion = 0;
}

Promotion AdRuntime::nextPromotion() {
    State& s = state();
    if (s.promotions.empty()) return {"KESTREL", "Jump in. Glide down. Be the last one standing.", "PLAY NOW"};
    Promotion p = s.promotions[s.nextPromotion % s.promotions.size()];
    ++s.nextPromotion;
    return p;
}

void AdRuntime::after(float seconds, std::function<void()> fn) {
    ensurePump();
    State& s = state();
    // Negative delays count as 0; 1.5 seconds becomes 1500000 microseconds.
    const auto delayUs = std::int64_t(std::max(0.0f, seconds) * 1e6f);
    s.due.push_back({Time::unscaledTimeUs() + delayUs, s.order++, std::move(fn)});
}

bool AdRuntime::drawFill(Network network) {
    const float rate = settings(network).fillRate;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    return unit(state().fills[slot(network)]) < rate;
}

bool AdRuntime::drawShowFailure(Network network) {
    const float rate = settings(network).showFailRate;
    // Leaves before drawing, so a zero failure rate does not shift the sequence drawFill takes
    // from the same generator.
    if (rate <= 0.0f) return false;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    return unit(state().fills[slot(network)]) < rate;
}

void AdRuntime::pump() {
    State& s = state();
    const std::int64_t now = Time::unscaledTimeUs();
    // Take the due ones out first: an event may schedule more.
    std::vector<Due> ready;
    for (auto it = s.due.begin(); it != s.due.end();) {
        if (it->atUs <= now) {
            ready.push_back(std::move(*it));
            it = s.due.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(ready.begin(), ready.end(),
              [](const Due& a, const Due& b) { return a.atUs != b.atUs ? a.atUs < b.atUs : a.order < b.order; });
    // The callbacks run from the local list, so they may queue more or call reset(). One queued
    // here with no delay waits for the next pump, and a reset does not stop those already taken
    // out.
    for (Due& d : ready) d.fn();
}

std::size_t AdRuntime::pending() { return state().due.size(); }

void AdRuntime::ensurePump() {
    if (AdPump::instance) return;
    GameObject* g = GameObject::create("AdNetworks");
    g->keepAlive();
    g->addComponent<AdPump>();
}

}  // namespace kestrel::sdk::ads
