#pragma once
// Stand-in for the engine vendor's ad network: initialise with a game id, ask whether it is
// supported and ready, and show a placement with a callback that reports how the show ended.
// Ads load by themselves after initialisation and after each show. An interstitial can be skipped
// once its close button shows; a rewarded placement must play to its end to finish.
#include "sdk/ads/AdRuntime.h"

#include <functional>
#include <string>

namespace kestrel::sdk::vendor {

enum class ShowResult { Failed, Skipped, Finished };

const char* showResultName(ShowResult result);

class Advertisement {
public:
    /// The placement whose ads are rewarded videos; every other placement shows interstitials.
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    static bool isSupported();
    static bool isInitialized();
    static void Initialize(const std::string& gameId);
    static bool IsReady();
    /// Shows an ad of the placement; the callback comes once, on the main thread, when it ends
    /// ("failed" at once when nothing is ready).
    static void Show(const std::string& placementId, const std::function<void(ShowResult)>& resultCallback);

    /// Forgets the initialisation and the loaded ad (tests begin from a fresh process).
    static void reset();
};

}  // namespace kestrel::sdk::vendor
