#pragma once
// A ribbon through the points its object moved through lately. It records in LateUpdate on game
// time (after game code has moved the object this frame), headless too; EffectsRenderer draws it
// facing the camera, or lying flat. Width and colour go from start (the object's end, age 0) to
// end (age = `time`), by each point's age, so a trail that stops moving thins and fades as it
// expires. A material's picture runs along it.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/EffectBlend.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <vector>

namespace kestrel::engine {

/// Which way a trail's ribbon faces.
enum class TrailAlignment {
    View,  ///< towards the camera (a streak in the air)
    Flat,  ///< world up: it lies flat, a mark along the ground
};

class TrailRenderer final : public Component {
public:
    struct Point {
        Vec3 position{0.0f};      // world
        std::int64_t bornUs = 0;  // on the trail's own game-time clock
    };

    /// Seconds a point lives.
    float time = 5.0f;
    /// Full widths in world units at age 0 and at age `time`.
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    Vec4 startColor{1.0f};
    Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    /// A new point is kept once the object is at least this far (units) from the last one.
    float minVertexDistance = 0.1f;
    /// Off: no new points (the ribbon no longer reaches the object); the old ones still expire.
    bool emitting = true;
    EffectBlend blend = EffectBlend::Additive;
    TrailAlignment alignment = TrailAlignment::View;
    /// The picture along the ribbon (none, or no picture: the colours alone). It is stretched
    /// once over the whole ribbon, from the oldest point (u 0) to the object (u 1) and across it
    /// (v 0 to 1), repeated by the material's textureScale and multiplied by the colours; the
    /// material's colour is not used.
    MaterialPtr material;

    /// Drops every point.
    void clear();
    /// The kept points, oldest first. While emitting, the ribbon also runs from the last one to
    /// the object's current position.
    const std::vector<Point>& points() const { return points_; }
    /// Seconds since the point was kept.
    float ageOf(const Point& p) const;
    /// Width and colour for an age in seconds.
    float widthAt(float age) const;
    Vec4 colorAt(float age) const;

    /// Every enabled trail on an active object, in enable order (changes on removal).
    static const std::vector<TrailRenderer*>& enabledTrails();

    ~TrailRenderer() override;
    /// Starts empty: a pooled object handed out again must not join its old place to the new one.
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void unlist();
    std::vector<Point> points_;  // keeps its capacity: no allocation once warm
    std::int64_t clockUs_ = 0;
    Vec3 lastKept_{0.0f};
    bool haveLast_ = false;
    std::size_t listed_ = kNotListed;
    static constexpr std::size_t kNotListed = ~std::size_t(0);
};

}  // namespace kestrel::engine
