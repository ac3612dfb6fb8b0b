#pragma once
// Engine-wide math vocabulary. Space is left-handed: +X right, +Y up, +Z forward.
// Angles at this interface are degrees; GLM (radians) stays an implementation detail.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kestrel::engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

/// Multiply degrees by this to get radians.
inline constexpr float kDeg2Rad = 0.017453292519943295f;
/// Multiply radians by this to get degrees.
inline constexpr float kRad2Deg = 57.29577951308232f;
/// Default tolerance for approximate comparisons and the "is this vector zero" test.
inline constexpr float kEpsilon = 1e-5f;

/// World forward (+Z).
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
/// World back (-Z).
inline constexpr Vec3 kBack{0.0f, 0.0f, -1.0f};
/// World up (+Y).
inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
/// World down (-Y).
inline constexpr Vec3 kDown{0.0f, -1.0f, 0.0f};
/// World right (+X).
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};
/// World left (-X).
inline constexpr Vec3 kLeft{-1.0f, 0.0f, 0.0f};
/// (0, 0, 0).
inline constexpr Vec3 kZero{0.0f, 0.0f, 0.0f};
/// (1, 1, 1).
inline constexpr Vec3 kOne{1.0f, 1.0f, 1.0f};
/// The rotation that does nothing (w = 1).
inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

/// Rotation from Euler degrees: roll z about Z, then pitch x about X, then yaw y about Y (world axes).
Quat euler(float x, float y, float z);
/// Same as euler(x, y, z) with the angles packed as (pitch, yaw, roll) degrees.
Quat euler(const Vec3& degrees);
/// Euler degrees (pitch, yaw, roll) of q, each in [0, 360); euler() of the result gives q back.
Vec3 eulerAngles(const Quat& q);
/// Rotation of `degrees` about `axis` (any length; zero axis gives identity), right-hand rule.
Quat angleAxis(float degrees, const Vec3& axis);
/// Rotation taking +Z to `forward` with +Y as close to `up` as possible; zero forward gives identity.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
/// Shortest rotation taking direction `from` to direction `to`; either zero gives identity.
Quat fromToRotation(const Vec3& from, const Vec3& to);
/// Spherical interpolation along the shorter arc, t clamped to [0, 1].
Quat slerp(const Quat& a, const Quat& b, float t);
/// Normalised linear interpolation along the shorter arc, t clamped to [0, 1]; cheaper than slerp.
Quat lerp(const Quat& a, const Quat& b, float t);
/// Inverse rotation.
Quat inverse(const Quat& q);
/// v rotated by q.
Vec3 rotate(const Quat& q, const Vec3& v);

/// a + (b - a) * t with t clamped to [0, 1].
float lerp(float a, float b, float t);
/// Component-wise a + (b - a) * t with t clamped to [0, 1].
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
/// a + (b - a) * t for any t (extrapolates).
float lerpUnclamped(float a, float b, float t);
/// Where v sits between a and b as a fraction, clamped to [0, 1]; 0 when a == b.
float inverseLerp(float a, float b, float v);
/// v limited to [lo, hi]; expects lo <= hi.
float clamp(float v, float lo, float hi);
/// v limited to [lo, hi]; expects lo <= hi.
int clamp(int v, int lo, int hi);
/// v limited to [0, 1].
float clamp01(float v);

/// Unsigned angle between two directions in degrees [0, 180]; 0 when either is (nearly) zero-length.
float angle(const Vec3& a, const Vec3& b);
/// Angle in degrees [0, 180] of the rotation taking a to b.
float angle(const Quat& a, const Quat& b);
/// Angle from `from` to `to` in degrees [-180, 180]; positive in the sense of angleAxis(+deg, axis).
float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
/// Shortest signed difference target - current in degrees, in (-180, 180].
float deltaAngle(float current, float target);
/// t wrapped into [0, length); length must be > 0 (otherwise returns 0).
float repeat(float t, float length);

/// Euclidean length.
float length(const Vec3& v);
/// Squared length (no square root).
float sqrLength(const Vec3& v);
/// Distance between two points.
float distance(const Vec3& a, const Vec3& b);
/// Distance between two points on the XZ plane (y ignored).
float horizontalDistance(const Vec3& a, const Vec3& b);
/// Dot product.
float dot(const Vec3& a, const Vec3& b);
/// Cross product (GLM's formula; in this left-handed space cross(kUp, kForward) == kRight).
Vec3 cross(const Vec3& a, const Vec3& b);
/// Unit vector along v; vectors shorter than kEpsilon come back as zero.
Vec3 normalized(const Vec3& v);
/// v shortened to at most maxLength (maxLength <= 0 gives zero); direction kept.
Vec3 clampLength(const Vec3& v, float maxLength);
/// Step from current towards target by at most maxDelta, never passing it.
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
/// Step from current towards target by at most maxDelta, never passing it.
float moveTowards(float current, float target, float maxDelta);
/// v with its component along normal removed (normal any length; zero normal gives v).
Vec3 projectOnPlane(const Vec3& v, const Vec3& normal);
/// Right-hand direction of a horizontal forward: (f.z, 0, -f.x); same length as f's XZ part.
Vec3 rightOf(const Vec3& horizontalForward);
/// True when the points are within `tolerance` of each other.
bool approxEqual(const Vec3& a, const Vec3& b, float tolerance = kEpsilon);
/// True when |a - b| <= tolerance.
bool approxEqual(float a, float b, float tolerance = kEpsilon);

/// Critically damped smoothing towards target ("smooth damp"); the caller keeps velocity between calls.
/// smoothTime (seconds, roughly the time to get there) is clamped to >= 1e-4; dt <= 0 changes nothing.
/// Never overshoots the target.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
/// Per-component smoothDamp for vectors; same limits as the float version.
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt);

/// Smallest integer >= v (saturates at the int range; NaN gives 0).
int ceilToInt(float v);
/// Largest integer <= v (saturates at the int range; NaN gives 0).
int floorToInt(float v);
/// Nearest integer, halves to even (0.5 -> 0, 1.5 -> 2); saturates at the int range; NaN gives 0.
int roundToInt(float v);

/// Transform matrix that scales, then rotates, then translates (column vectors: T * R * S).
Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace math
}  // namespace kestrel::engine
