/*
 * Runs one ad slot for interstitials and videos alike: a single static State is filled by load(),
 * emptied when Advertisement::Show puts up a page and filled again after that page closes. Nothing
 * loads before Initialize. Delayed calls carry the generation they began in, so reset() silences
 * loads and results still under way.
 */
#include "sdk/ads/VendorAds.h"

#include "engine/core/Log.h"
#include "sdk/ads/AdScreen.h"

#include <memory>

namespace kestrel::sdk::vendor {

using ads::AdRuntime;
using ads::Network;
using engine::Log;

namespace {

struct State {
    bool initialized = false;
    bool loading = false;
    bool ready = false;
    int generation = 0;
};

State& state() {
    static State s;
    return s;
}

constexpr float kRetrySeconds = 10.0f;

void load(float delay) {
    State& s = state();
    if (!s.initialized || s.loading || s.ready) return;
    s.loading = true;
    const int generation = s.generation;
    AdRuntime::after(delay + AdRuntime::settings(Network::Vendor).loadSeconds, [generation] {
        State& now = state();
        if (generation != now.generation) return;
        now.loading = false;
        if (AdRuntime::settings(Network::Vendor).enabled && AdRuntime::drawFill(Network::Vendor)) {
            now.ready = true;
        } else {
            // loading is cleared above, so the guard lets this retry through; misses, including
            // those of a disabled network, are retried for as long as the generation holds.
            load(kRetrySeconds);
        }
    });
}

}  // namespace

const char* showResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "failed";
        case ShowResult::Skipped: return "skipped";
        case ShowResult::Finished: return "finished";
    }
    return "";
}

bool Advertisement::isSupported() { return true; }

bool Advertisement::isInitialized() { return state().initialized; }

void Advertisement::Initialize(const std::string& gameId) {
    if (state().initialized) return;
    state().initialized = true;
    Log::info("Vendor ads initialised for game {}", gameId);
    load(0.0f);
}

bool Advertisement::IsReady() { return state().ready; }

void Advertisement::reset() {
    // Taken before the state is wiped, since State{} puts generation back to 0 and old calls could
    // then match again.
    const int next = state().generation + 1;
    state() = State{};
    state().generation = next;
}

void Advertisement::Show(const std::string& placementId, const std::function<void(ShowResult)>& resultCallback) {
    State& s = state();
    // Holds its own copy of the callback, because the page can close after Show has returned and
    // the caller's reference has ended.
    auto report = [generation = s.generation, resultCallback](ShowResult result) {
        AdRuntime::after(0.0f, [generation, resultCallback, result] {
            if (generation == state().generation && resultCallback) resultCallback(result);
        });
    };
    if (!s.ready || AdRuntime::drawShowFailure(Network::Vendor)) {
        report(ShowResult::Failed);
        return;
    }
    s.ready = false;
    const bool rewarded = placementId == kRewardedPlacement;
    ads::AdScreenEvents events;
    events.closed = [report, rewarded](bool completed) {
        // An interstitial closed before its close delay was over cannot happen; one closed at all
        // was seen to its end. A video closed before its end was skipped.
        report(completed || !rewarded ? ShowResult::Finished : ShowResult::Skipped);
        load(0.0f);
    };
    if (!ads::AdScreen::show(Network::Vendor, rewarded ? ads::AdKind::RewardedVideo : ads::AdKind::Interstitial,
                             events)) {
        // The ad was not seen, so it goes back into the slot and no new load is needed. A drawn
        // failure above likewise leaves ready as it was.
        s.ready = true;
        report(ShowResult::Failed);
    }
}

}  // namespace kestrel::sdk::vendor
