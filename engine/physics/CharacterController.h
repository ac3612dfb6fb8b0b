#pragma once
// A character mover: an upright kinematic capsule moved only by move(), which sweeps it through
// the static and kinematic solid world and slides along what it meets (triggers, dynamic bodies
// and layers the collision matrix ignores for its layer do not stop it). It climbs steps up to
// stepOffset, treats ground steeper than slopeLimit as wall, and writes its object's transform.
// Dynamic bodies collide with it, queries hit it, and it raises trigger events with the
// triggers it overlaps at each physics step. The capsule does not turn with the transform.
// Disabled, it takes no part in the world and the transform may be moved or parented freely.
#include "engine/physics/Collider.h"

#include <cstdint>

namespace kestrel::engine {

/// What the last move touched; combine with & and |.
enum class CollisionFlags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
inline constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(std::uint8_t(a) | std::uint8_t(b));
}
inline constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(std::uint8_t(a) & std::uint8_t(b));
}
inline constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
/// True when any of the flags in b is set in a.
inline constexpr bool any(CollisionFlags a, CollisionFlags b) {
    return (a & b) != CollisionFlags::None;
}

class CharacterController final : public Collider {
  public:
    CharacterController() = default;

    /// Moves by a world displacement (usually velocity * Time::deltaTime()), returns what it touched.
    CollisionFlags move(const Vec3& displacement);
    /// The last move touched ground below it no steeper than slopeLimit.
    bool isGrounded() const { return grounded_; }
    /// The last move's actual displacement divided by the frame time of that move.
    const Vec3& velocity() const { return velocity_; }
    CollisionFlags collisionFlags() const { return flags_; }

    /// Capsule radius (0.5 by default).
    float radius() const { return radius_; }
    void setRadius(float radius);
    /// Full capsule height, caps included (2 by default).
    float height() const { return height_; }
    void setHeight(float height);
    /// Highest step climbed without jumping, metres (0.3 by default).
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float offset) { stepOffset_ = offset > 0.0f ? offset : 0.0f; }
    /// Steepest walkable ground in degrees (45 by default).
    float slopeLimit() const { return slopeLimit_; }
    void setSlopeLimit(float degrees);
    /// Gap kept between the capsule and what it touches (0.02 m by default).
    float skinWidth() const { return skinWidth_; }
    void setSkinWidth(float width);

  private:
    bool buildShape(const Vec3& scale, detail::ShapeBuild& out) const override;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.02f;
    bool grounded_ = false;
    Vec3 velocity_{0.0f};
    CollisionFlags flags_ = CollisionFlags::None;
};

}  // namespace kestrel::engine
