/*
 * Moves or scales an object from a given start to the value it has at the time of the call. The
 * free functions read that value as the target, then hand a Track to the Tweener on the same
 * object. The target has to be read first, because add applies the start value at once. Update
 * then advances each track, writes the eased value and drops the tracks that have ended.
 */
#include "engine/ui/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kestrel::engine {

float ease(Ease curve, float t) {
    // Beyond 1 the base of the power below would be negative, and a fractional power of that is
    // not a number.
    t = std::clamp(t, 0.0f, 1.0f);
    if (curve == Ease::Linear) return t;
    const float pi = std::numbers::pi_v<float>;
    // Gives 0 at t = 0 and 1 at t = 1. Halfway it is already past the target: (0.721 * 0.218 +
    // 0.5) * 1.6 is about 1.05.
    return (std::sin(t * pi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t) * (1.0f + 1.2f * (1.0f - t));
}

Ease easeNamed(std::string_view name) { return name == "spring" ? Ease::Spring : Ease::Linear; }

namespace {

Tweener& tweenerOf(Component& on) {
    Tweener* tweener = on.gameObject().getComponent<Tweener>();
    return tweener ? *tweener : *on.gameObject().addComponent<Tweener>();
}

// Reads from the same place that apply writes to, the anchored position if there is a
// RectTransform, so start and target share one space.
Vec3 positionOf(GameObject& object) {
    if (const auto* rect = object.getComponent<RectTransform>()) return {rect->anchoredPosition, 0.0f};
    return object.transform().localPosition();
}

}  // namespace

void Tweener::add(const Track& track) {
    // A new tween of a property replaces the running one, which would fight it.
    std::erase_if(tracks_, [&](const Track& t) { return t.property == track.property; });
    tracks_.push_back(track);
    apply(track, 0.0f);
}

void Tweener::apply(const Track& track, float progress) {
    const Vec3 value = track.from + (track.to - track.from) * progress;
    GameObject& object = gameObject();
    if (track.property == Property::Scale) {
        object.transform().setLocalScale(value);
    } else if (auto* rect = object.getComponent<RectTransform>()) {
        rect->anchoredPosition = {value.x, value.y};
    } else {
        object.transform().setLocalPosition(value);
    }
}

void Tweener::Update() {
    for (Track& track : tracks_) {
        track.elapsed += track.options.unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        const float running = track.elapsed - track.options.delay;
        if (running < 0.0f) continue;
        // With a delay of 0.2 and a length of 0.5, an elapsed time of 0.45 gives t = 0.5. A length
        // of zero jumps straight to the end instead of dividing by it.
        const float t = track.seconds > 0.0f ? running / track.seconds : 1.0f;
        apply(track, t >= 1.0f ? 1.0f : ease(track.options.curve, t));
    }
    // Runs after the loop, so a finished track has had its final value applied and the vector
    // doesn't change while it is walked.
    std::erase_if(tracks_, [](const Track& t) { return t.elapsed - t.options.delay >= t.seconds; });
}

void tweenMoveFrom(Component& on, Vec2 from, float seconds, TweenOptions options) {
    const Vec3 to = positionOf(on.gameObject());
    tweenerOf(on).add({Tweener::Property::Position, {from, to.z}, to, seconds, 0.0f, options});
}

void tweenScaleFrom(Component& on, Vec3 from, float seconds, TweenOptions options) {
    const Vec3 to = on.transform().localScale();
    tweenerOf(on).add({Tweener::Property::Scale, from, to, seconds, 0.0f, options});
}

void tweenStop(Component& on) {
    if (Tweener* tweener = on.gameObject().getComponent<Tweener>()) tweener->stop();
}

bool tweening(const Component& on) {
    const Tweener* tweener = on.gameObject().getComponent<Tweener>();
    return tweener && tweener->running();
}

}  // namespace kestrel::engine
