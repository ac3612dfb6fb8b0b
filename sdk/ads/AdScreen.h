#pragma once
// The full-screen page an ad network puts over the game while it shows an ad. An interstitial
// shows a promotion and a close button after a few seconds; a rewarded video plays for its set
// time with a progress bar and a skip button that gives up the reward, grants the reward when it
// has played to the end, and then waits for its close button. The game is paused (time scale 0)
// and muted under the page, and both come back as they were when it closes. One page at a time.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "sdk/ads/AdRuntime.h"

#include <functional>
#include <string>

namespace kestrel::engine {
class Text;
class Image;
class Button;
}  // namespace kestrel::engine

namespace kestrel::sdk::ads {

enum class AdKind { Interstitial, RewardedVideo };

/// What the page reports, on the main thread. Any of them may be empty.
struct AdScreenEvents {
    std::function<void()> opened;
    std::function<void()> rewarded;  // rewarded videos: played to the end (before the close)
    /// The page went away; `completed` is true when the video played to the end (interstitials: the
    /// whole ad was seen, its close delay over).
    std::function<void(bool completed)> closed;
};

class AdScreen final : public engine::Component {
public:
    /// Sort order of the page's canvas: over every page of the game, under the toasts.
    static constexpr int kSortOrder = 900;

    /// Puts the page up. False when another ad page is showing (the show fails).
    static bool show(Network network, AdKind kind, AdScreenEvents events);
    /// The page on screen, or none.
    static AdScreen* current() { return current_; }

    Network network() const { return network_; }
    AdKind kind() const { return kind_; }
    /// Seconds (real time) the page has been up.
    float elapsed() const { return elapsed_; }
    /// The reward was granted (the video played to its end).
    bool rewardGranted() const { return rewarded_; }
    /// The close button can be pressed (interstitial after its delay, video after its end).
    bool closable() const;
    /// The skip button is on screen (a rewarded video still playing).
    bool skippable() const { return kind_ == AdKind::RewardedVideo && !rewarded_; }
    const std::string& headline() const { return headline_; }

    /// The page's buttons, as a tap on them does.
    void pressClose();
    void pressSkip();

    void Update() override;
    void OnDestroy() override;

private:
    void build();
    void refresh();
    void finish(bool completed);

    static inline AdScreen* current_ = nullptr;
    Network network_ = Network::AdMob;
    AdKind kind_ = AdKind::Interstitial;
    AdScreenEvents events_;
    NetworkSettings settings_;
    std::string headline_;
    float elapsed_ = 0.0f;
    bool rewarded_ = false;
    bool finished_ = false;
    float savedTimeScale_ = 1.0f;
    float savedVolume_ = 1.0f;

    engine::Ref<engine::Image> progress_;
    engine::Ref<engine::Text> status_;
    engine::Ref<engine::GameObject> closeButton_;
    engine::Ref<engine::GameObject> skipButton_;
    engine::Ref<engine::Text> closeCountdown_;
    engine::Ref<engine::GameObject> countdownRing_;
};

}  // namespace kestrel::sdk::ads
