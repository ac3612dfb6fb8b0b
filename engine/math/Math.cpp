#include "engine/math/Math.h"

#include <cmath>
#include <limits>

namespace kestrel::engine::math {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Float-to-int casts outside the int range are undefined behaviour; saturate instead.
int toIntSaturated(float whole) {
    if (std::isnan(whole)) return 0;
    if (whole >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (whole <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

// atan2 result (radians, [-pi, pi]) as float degrees in [0, 360).
float wrappedDegrees(double radians) {
    double deg = radians * (180.0 / kPi);
    if (deg < 0.0) deg += 360.0;
    auto out = static_cast<float>(deg);
    // Rounding to float can land exactly on 360; also clears a negative zero.
    if (out >= 360.0f || out == 0.0f) out = 0.0f;
    return out;
}

}  // namespace

Quat euler(float x, float y, float z) {
    return glm::angleAxis(y * kDeg2Rad, kUp) * glm::angleAxis(x * kDeg2Rad, kRight) *
           glm::angleAxis(z * kDeg2Rad, kForward);
}

Quat euler(const Vec3& degrees) {
    return euler(degrees.x, degrees.y, degrees.z);
}

Vec3 eulerAngles(const Quat& q) {
    // Done in double: near pitch +-90 the yaw/roll split comes from tiny matrix terms, and float
    // noise there would turn into visible errors in the recomposed rotation.
    glm::dquat d = glm::normalize(glm::dquat(q.w, q.x, q.y, q.z));
    const double xx = d.x * d.x, yy = d.y * d.y, zz = d.z * d.z;
    const double xy = d.x * d.y, xz = d.x * d.z, yz = d.y * d.z;
    const double wx = d.w * d.x, wy = d.w * d.y, wz = d.w * d.z;
    // Rotation matrix terms, row-column, for R = Ry * Rx * Rz.
    const double m00 = 1.0 - 2.0 * (yy + zz);
    const double m02 = 2.0 * (xz + wy);
    const double m10 = 2.0 * (xy + wz);
    const double m11 = 1.0 - 2.0 * (xx + zz);
    const double m12 = 2.0 * (yz - wx);
    const double m20 = 2.0 * (xz - wy);
    const double m22 = 1.0 - 2.0 * (xx + yy);

    // m12 = -sin(pitch), and (m10, m11) = cos(pitch) * (sin(roll), cos(roll)); atan2 keeps
    // pitch accurate near +-90 where asin would not.
    const double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch > 1e-8) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        // Gimbal lock: only yaw -/+ roll is defined, so put it all in yaw.
        yaw = std::atan2(-m20, m00);
    }
    return {wrappedDegrees(pitch), wrappedDegrees(yaw), wrappedDegrees(roll)};
}

Quat angleAxis(float degrees, const Vec3& axis) {
    const Vec3 n = normalized(axis);
    if (n == kZero) return kIdentity;
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat lookRotation(const Vec3& forward, const Vec3& up) {
    const Vec3 f = normalized(forward);
    if (f == kZero) return kIdentity;
    Vec3 r = cross(up, f);
    if (sqrLength(r) < kEpsilon * kEpsilon) {
        // No usable up (parallel or zero): turn +Z onto forward the short way, which for
        // straight up/down is a plain pitch with yaw 0.
        return fromToRotation(kForward, f);
    }
    r = glm::normalize(r);
    const Vec3 u = cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quat fromToRotation(const Vec3& from, const Vec3& to) {
    if (sqrLength(from) < kEpsilon * kEpsilon || sqrLength(to) < kEpsilon * kEpsilon) return kIdentity;
    // Double keeps the axis meaningful for nearly opposite vectors, where the float cross
    // product is mostly rounding noise.
    const glm::dvec3 a = glm::normalize(glm::dvec3(from));
    const glm::dvec3 b = glm::normalize(glm::dvec3(to));
    const double d = glm::dot(a, b);
    if (1.0 + d < 1e-12) {
        // Opposite: any perpendicular axis is shortest; prefer one that keeps up stable (a yaw
        // turn for horizontal vectors).
        Vec3 axis = normalized(projectOnPlane(kUp, Vec3(a)));
        if (axis == kZero) axis = normalized(projectOnPlane(kRight, Vec3(a)));
        return Quat(0.0f, axis.x, axis.y, axis.z);
    }
    // Half-way quaternion: (1 + cos, sin * axis) normalised is the rotation by the full angle.
    const glm::dvec3 c = glm::cross(a, b);
    const glm::dquat q = glm::normalize(glm::dquat(1.0 + d, c.x, c.y, c.z));
    return Quat(static_cast<float>(q.w), static_cast<float>(q.x), static_cast<float>(q.y),
                static_cast<float>(q.z));
}

Quat slerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    Quat end = b;
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {
        end = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 0.9995f) {
        // sin(theta) is too small to divide by; the arc is short enough to be straight.
        return glm::normalize(a * (1.0f - t) + end * t);
    }
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const Quat q = a * (std::sin((1.0f - t) * theta) / sinTheta) + end * (std::sin(t * theta) / sinTheta);
    return glm::normalize(q);
}

Quat lerp(const Quat& a, const Quat& b, float t) {
    t = clamp01(t);
    const Quat end = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(a * (1.0f - t) + end * t);
}

Quat inverse(const Quat& q) {
    return glm::inverse(q);
}

Vec3 rotate(const Quat& q, const Vec3& v) {
    return q * v;
}

float lerp(float a, float b, float t) {
    t = clamp01(t);
    // Exact endpoint so animations that finish land on b, not b plus rounding.
    if (t >= 1.0f) return b;
    return a + (b - a) * t;
}

Vec3 lerp(const Vec3& a, const Vec3& b, float t) {
    t = clamp01(t);
    if (t >= 1.0f) return b;
    return a + (b - a) * t;
}

float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

float inverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return clamp01((v - a) / (b - a));
}

float clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

int clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

float clamp01(float v) {
    return clamp(v, 0.0f, 1.0f);
}

float angle(const Vec3& a, const Vec3& b) {
    const Vec3 na = normalized(a);
    const Vec3 nb = normalized(b);
    if (na == kZero || nb == kZero) return 0.0f;
    // atan2 of (sin, cos) instead of acos(dot): exact near 0 and 180 and never out of domain.
    return std::atan2(length(cross(na, nb)), dot(na, nb)) * kRad2Deg;
}

float angle(const Quat& a, const Quat& b) {
    const Quat d = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
    const float s = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // |w| picks the shorter of q and -q; atan2 stays accurate for tiny differences.
    return 2.0f * std::atan2(s, std::fabs(d.w)) * kRad2Deg;
}

float signedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    const float unsignedAngle = angle(from, to);
    return dot(axis, cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = std::fmod(t, length);  // exact, unlike t - floor(t / length) * length
    if (r < 0.0f) r += length;
    if (r >= length) r = 0.0f;  // a tiny negative t rounds up to length
    return r;
}

float length(const Vec3& v) {
    return std::sqrt(sqrLength(v));
}

float sqrLength(const Vec3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

float distance(const Vec3& a, const Vec3& b) {
    return length(b - a);
}

float horizontalDistance(const Vec3& a, const Vec3& b) {
    const float dx = b.x - a.x;
    const float dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

float dot(const Vec3& a, const Vec3& b) {
    return glm::dot(a, b);
}

Vec3 cross(const Vec3& a, const Vec3& b) {
    return glm::cross(a, b);
}

Vec3 normalized(const Vec3& v) {
    const float len = length(v);
    if (len < kEpsilon) return kZero;
    return v / len;
}

Vec3 clampLength(const Vec3& v, float maxLength) {
    if (maxLength <= 0.0f) return kZero;
    const float len = length(v);
    if (len <= maxLength) return v;
    return v * (maxLength / len);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 delta = target - current;
    const float dist = length(delta);
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + delta * (maxDelta / dist);
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 projectOnPlane(const Vec3& v, const Vec3& normal) {
    const float n2 = sqrLength(normal);
    if (n2 < kEpsilon * kEpsilon) return v;
    return v - normal * (dot(v, normal) / n2);
}

Vec3 rightOf(const Vec3& horizontalForward) {
    return {horizontalForward.z, 0.0f, -horizontalForward.x};
}

bool approxEqual(const Vec3& a, const Vec3& b, float tolerance) {
    return distance(a, b) <= tolerance;
}

bool approxEqual(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (!(dt > 0.0f)) return current;
    smoothTime = smoothTime < 1e-4f ? 1e-4f : smoothTime;
    // Critically damped spring integrated exactly, with exp(-x) replaced by a cheap Pade-style fit.
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // The approximation can step past the target on large dt; stop there instead of bouncing.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt) {
    return {smoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
            smoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
            smoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}

int ceilToInt(float v) {
    return toIntSaturated(std::ceil(v));
}

int floorToInt(float v) {
    return toIntSaturated(std::floor(v));
}

int roundToInt(float v) {
    // Explicit rather than nearbyint so the result does not depend on the FPU rounding mode.
    float whole = std::floor(v);
    const float frac = v - whole;  // exact for the fractional range of a float
    if (frac > 0.5f || (frac == 0.5f && std::fmod(whole, 2.0f) != 0.0f)) whole += 1.0f;
    return toIntSaturated(whole);
}

Mat4 trs(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

}  // namespace kestrel::engine::math
