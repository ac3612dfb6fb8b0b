#include "engine/anim/TwoBoneIk.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace kestrel::engine::ik {
namespace {

// Below this a direction is noise: a chain this close to straight takes the hint instead.
constexpr float kStraightFraction = 1e-3f;

float interiorAngle(const Vec3& toA, const Vec3& toC) {
    // atan2 stays exact near 0 and 180 degrees, where acos of a dot product does not.
    return std::atan2(math::length(math::cross(toA, toC)), math::dot(toA, toC));
}

Vec3 anyPerpendicular(const Vec3& v) {
    Vec3 p = math::projectOnPlane(math::kForward, v);
    if (math::sqrLength(p) < 1e-8f) p = math::projectOnPlane(math::kRight, v);
    return p;
}

}  // namespace

bool solveTwoBone(Transform& upper, Transform& lower, const Transform& end, const Vec3& target, const Vec3& bendHint) {
    const Vec3 a = upper.position();
    const Vec3 b = lower.position();
    const Vec3 c = end.position();
    const float lab = math::distance(a, b);
    const float lcb = math::distance(b, c);
    const Vec3 ac = c - a;
    const float lac = math::length(ac);
    const float reach = lab + lcb;
    if (lab < 1e-5f || lcb < 1e-5f || lac < 1e-5f * reach) return false;

    // A hair short of the extremes keeps the bend plane defined for the next evaluation.
    const float margin = 1e-5f * reach;
    const float lat = math::clamp(math::distance(a, target), std::fabs(lab - lcb) + margin, reach - margin);

    Vec3 bend = math::projectOnPlane(b - a, ac);
    if (math::length(bend) < kStraightFraction * lab) bend = math::projectOnPlane(bendHint, ac);
    if (math::sqrLength(bend) < 1e-10f) bend = anyPerpendicular(ac);
    const Vec3 axis = math::normalized(math::cross(ac, bend));

    // Rotating the lower bone about this axis opens the joint; the wanted opening spans lat.
    const float now = interiorAngle(a - b, c - b);
    const float cosWanted = math::clamp((lab * lab + lcb * lcb - lat * lat) / (2.0f * lab * lcb), -1.0f, 1.0f);
    const float wanted = std::acos(cosWanted);
    lower.setRotation(glm::angleAxis(wanted - now, axis) * lower.rotation());

    const Vec3 reached = end.position() - a;
    const Vec3 toTarget = target - a;
    if (math::sqrLength(toTarget) > 1e-12f) {
        upper.setRotation(math::fromToRotation(reached, toTarget) * upper.rotation());
    }
    return true;
}

}  // namespace kestrel::engine::ik
