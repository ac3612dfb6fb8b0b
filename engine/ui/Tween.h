#pragma once
// Tweens for UI panels and other objects: move-from and scale-from, each running from a value
// applied at once to the value the object had when the tween was asked for. A pop-up slides in
// from below its place and its close button grows in after a delay. They run on the object's
// own Tweener component (added on first use) in scaled game time, so they wait while the object
// is inactive and while the game is paused, unless asked to run in real time.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <string_view>
#include <vector>

namespace kestrel::engine {

enum class Ease { Linear, Spring };

/// Eased progress for t in [0, 1] (clamped). Spring overshoots and comes back to end at 1.
float ease(Ease curve, float t);
/// The curve of a name as scene data gives it ("spring", "linear"); unknown names are linear.
Ease easeNamed(std::string_view name);

struct TweenOptions {
    float delay = 0.0f;
    Ease curve = Ease::Spring;
    /// Real time instead of scaled game time: for pages shown over a paused game.
    bool unscaledTime = false;
};

/// Moves the object from `from` to where it stands now: the anchored position of a UI element
/// (its RectTransform), else the transform's local position (x and y; z kept).
void tweenMoveFrom(Component& on, Vec2 from, float seconds, TweenOptions options = {});
/// Scales the object from `from` to its scale now; the from value holds through the delay.
void tweenScaleFrom(Component& on, Vec3 from, float seconds, TweenOptions options = {});
/// Stops the object's running tweens where they are.
void tweenStop(Component& on);
/// The object has a tween that has not ended.
bool tweening(const Component& on);

/// Runs the tweens of its object; the functions above add it.
class Tweener final : public Component {
public:
    enum class Property { Position, Scale };
    struct Track {
        Property property = Property::Position;
        Vec3 from{0.0f};
        Vec3 to{0.0f};
        float seconds = 0.0f;
        float elapsed = 0.0f;
        TweenOptions options;
    };

    void Update() override;
    void add(const Track& track);
    void stop() { tracks_.clear(); }
    bool running() const { return !tracks_.empty(); }

private:
    void apply(const Track& track, float progress);
    std::vector<Track> tracks_;
};

}  // namespace kestrel::engine
