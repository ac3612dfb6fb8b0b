/*
 * Checks the engine's math helpers against known answers, row by row: Euler angles, look and
 * from-to rotations, interpolation, angles, damping, rounding, vector guards and the TRS matrix.
 * Most tests walk a table of inputs and expected outputs under SCOPED_TRACE, so a failure names
 * its row. Vector results are compared by near within a tolerance, while rotations are mostly
 * compared by the angle between them in degrees, which treats q and -q as equal. Exact comparisons
 * are kept for guards and clamps that must return a precise value. Arbitrary inputs come from Lcg.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace kestrel::engine::math {
namespace {

::testing::AssertionResult near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    // Returning an AssertionResult rather than a bool lets EXPECT_TRUE print both vectors when
    // they differ.
    if (approxEqual(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z << "), want ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Tests assert this before comparing directions, so a NaN or infinity is reported as such and not
// as a wrong direction.
bool finite(const Quat& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

// Fixed-seed generator so failures reproduce on every machine and standard library.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed) : state_(seed) {}
    float unit() {  // [0, 1)
        // Unsigned arithmetic wraps modulo 2^32, which is the generator's modulus, so no explicit
        // remainder is needed.
        state_ = state_ * 1664525u + 1013904223u;
        // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24. The largest
        // result is 16777215/16777216, so 1 is never returned. Dividing the full 32 bits could
        // round up to 1.
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }

private:
    std::uint32_t state_;
};

TEST(MathEuler, AxesTurnTheAgreedWay) {
    struct Row {
        Vec3 degrees;
        Vec3 in;
        Vec3 out;
    };
    const Row rows[] = {
        {{0, 90, 0}, kForward, kRight},  // positive yaw turns forward to the right
        {{0, -90, 0}, kForward, kLeft},
        {{0, 180, 0}, kForward, kBack},
        {{90, 0, 0}, kForward, kDown},  // positive pitch tilts forward downwards
        {{-90, 0, 0}, kForward, kUp},
        {{0, 0, 90}, kRight, kUp},  // roll about +Z, same sense as angleAxis
        {{0, 0, 0}, Vec3(1, 2, 3), Vec3(1, 2, 3)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "euler(" << r.degrees.x << ", " << r.degrees.y << ", " << r.degrees.z
                                        << ")");
        EXPECT_TRUE(near(euler(r.degrees) * r.in, r.out));
    }
}

TEST(MathEuler, AppliesRollThenPitchThenYaw) {
    // Each row would give a different answer under any other order.
    struct Row {
        Vec3 degrees;
        Vec3 in;
        Vec3 out;
    };
    // Example for the last row: if pitch came first it would leave +X alone and roll would then
    // take it to +Y, giving kUp instead of kForward.
    const Row rows[] = {
        {{90, 90, 0}, kRight, kBack},     // pitch keeps +X, yaw then takes it to -Z
        {{90, 90, 0}, kForward, kDown},   // pitch takes +Z down, yaw keeps it
        {{0, 90, 90}, kRight, kUp},       // roll takes +X up, yaw keeps it
        {{90, 0, 90}, kRight, kForward},  // roll takes +X up, pitch takes +Y to +Z
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "euler(" << r.degrees.x << ", " << r.degrees.y << ", " << r.degrees.z
                                        << ")");
        EXPECT_TRUE(near(euler(r.degrees) * r.in, r.out));
        // Quaternion products apply right to left, so roll stands last and yaw first.
        const Quat composed =
            angleAxis(r.degrees.y, kUp) * angleAxis(r.degrees.x, kRight) * angleAxis(r.degrees.z, kForward);
        // Goes through the three-float overload, so both forms of euler are held to the same
        // order.
        EXPECT_LT(angle(euler(r.degrees.x, r.degrees.y, r.degrees.z), composed), 1e-3f);
    }
}

TEST(MathEuler, ReadbackIsWrappedIntoZeroTo360) {
    struct Row {
        Vec3 in;
        Vec3 out;
    };
    // Pitch stays inside -90 to 90 here, so the same triple comes back, only wrapped: 380 - 360 =
    // 20 and -350 + 360 = 10.
    const Row rows[] = {
        {{0, 0, 0}, {0, 0, 0}},     {{-30, 0, 0}, {330, 0, 0}},      {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -45}, {0, 0, 315}}, {{10, 380, -350}, {10, 20, 10}}, {{45, 135, 60}, {45, 135, 60}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "euler(" << r.in.x << ", " << r.in.y << ", " << r.in.z << ")");
        // Compares plain numbers, not angles, so a zero read back as 359.9999 fails.
        EXPECT_TRUE(near(eulerAngles(euler(r.in)), r.out, 1e-3f));
    }
}

// Compares rotations rather than angle triples, because several triples describe one rotation. At
// pitch 90 or -90, yaw and roll turn about the same line, so only their combination can be
// recovered.
TEST(MathEuler, RoundTripsRandomAndGimbalRotations) {
    std::vector<Quat> cases;
    Lcg rng(12345u);
    for (int i = 0; i < 2000; ++i) {
        // Uniform-ish arbitrary rotations...
        const Quat q(rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1));
        // A quaternion this close to zero has no dependable direction to normalize, so it is
        // dropped. The number of cases therefore depends on the draws.
        if (glm::length(q) > 1e-3f) cases.push_back(glm::normalize(q));
        // ...and ones sitting on or right next to the pitch singularity.
        const float pitches[] = {90.0f, -90.0f, 89.999f, -89.999f, 90.01f, 270.0f, 89.9f};
        // Cycles through the seven pitches. 90.01 lies just past the pole and 270 is -90 written
        // another way.
        const float pitch = pitches[i % 7];
        cases.push_back(euler(pitch, rng.range(-360, 360), rng.range(-360, 360)));
    }
    cases.push_back(kIdentity);
    // The same rotation as kIdentity with every sign flipped, so the readback must not depend on
    // the sign of w.
    cases.push_back(-kIdentity);
    cases.push_back(euler(180, 0, 0));
    cases.push_back(euler(0, 180, 180));

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Quat& q = cases[i];
        const Vec3 e = eulerAngles(q);
        SCOPED_TRACE(testing::Message() << "case " << i << " -> (" << e.x << ", " << e.y << ", " << e.z << ")");
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(e[axis], 0.0f);
            // The range is half open: a full turn has to come back as 0, not 360.
            EXPECT_LT(e[axis], 360.0f);
        }
        EXPECT_LT(angle(euler(e), q), 2e-3f);
    }
}

TEST(MathLookRotation, MapsForwardToZAndKeepsUp) {
    struct Row {
        Vec3 forward;
        Vec3 up;
    };
    const Row rows[] = {
        {kForward, kUp},
        {kRight, kUp},
        {kBack, kUp},
        {{1, 1, 1}, kUp},
        {{0, -5, 0.01f}, kUp},
        {{3, 0, 4}, {0, 2, 0}},  // non-unit inputs
        {kForward, kRight},      // rolled: +Y should end up along +X
        {{1, 0, 1}, {0.2f, 1, -0.1f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "forward (" << r.forward.x << ", " << r.forward.y << ", " << r.forward.z
                                        << ")");
        const Quat q = lookRotation(r.forward, r.up);
        // Forward is matched exactly in direction, whatever up says. For (3, 0, 4) that is (0.6,
        // 0, 0.8).
        EXPECT_TRUE(near(q * kForward, normalized(r.forward), 1e-5f));
        // Up is only a hint: what counts is its part perpendicular to forward. The tolerance is
        // looser because with forward (0, -5, 0.01) that part is only about 0.002 long, and
        // normalizing it magnifies rounding.
        EXPECT_TRUE(near(q * kUp, normalized(projectOnPlane(r.up, r.forward)), 1e-4f));
    }
}

TEST(MathLookRotation, DegenerateInputsStayFinite) {
    // A zero forward gives no direction to look in, so the identity is expected.
    EXPECT_LT(angle(lookRotation(kZero), kIdentity), 1e-4f);

    struct Row {
        Vec3 forward;
        Vec3 up;
    };
    // In these rows up is parallel to forward, opposite to it or zero, so it cannot fix the roll.
    // Only finiteness and the forward direction are checked.
    const Row rows[] = {{kUp, kUp}, {kDown, kUp}, {{0, 3, 0}, kUp}, {kForward, kZero}, {kBack, kForward}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "forward (" << r.forward.x << ", " << r.forward.y << ", " << r.forward.z
                                        << ")");
        const Quat q = lookRotation(r.forward, r.up);
        ASSERT_TRUE(finite(q));
        EXPECT_TRUE(near(q * kForward, normalized(r.forward), 1e-5f));
    }
    // Looking straight down is a pure pitch: no yaw or roll sneaks in.
    EXPECT_LT(angle(lookRotation(kDown), euler(90, 0, 0)), 1e-3f);
}

TEST(MathFromToRotation, ShortestRotationIncludingOpposite) {
    struct Row {
        Vec3 from;
        Vec3 to;
    };
    // For opposite vectors the cross product vanishes and many axes are equally short, so the
    // checks do not prescribe one. The row with 1e-4 sits just beside that case.
    const Row rows[] = {
        {kForward, kRight},
        {kForward, kForward},
        {{1, 2, 3}, {-2, 0.5f, 4}},
        {kForward, kBack},
        {kUp, kDown},
        {{1, 1, 0}, {-2, -2, 0}},
        {kRight, {-1, 1e-4f, 0}},
        {{0.3f, -0.2f, 0.9f}, {-0.3f, 0.2f, -0.9f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "from (" << r.from.x << ", " << r.from.y << ", " << r.from.z << ") to ("
                                        << r.to.x << ", " << r.to.y << ", " << r.to.z << ")");
        const Quat q = fromToRotation(r.from, r.to);
        ASSERT_TRUE(finite(q));
        EXPECT_TRUE(near(q * normalized(r.from), normalized(r.to), 1e-5f));
        // Landing on the target is not enough, since a longer rotation can land there too. The
        // amount turned must equal the angle between the vectors.
        EXPECT_NEAR(angle(kIdentity, q), angle(r.from, r.to), 1e-3f);
    }
    EXPECT_LT(angle(fromToRotation(kZero, kUp), kIdentity), 1e-4f);
    EXPECT_LT(angle(fromToRotation(kUp, kZero), kIdentity), 1e-4f);
}

TEST(MathQuatInterpolation, ClampsAndTakesShortestArc) {
    using Interp = Quat (*)(const Quat&, const Quat&, float);
    // The cast picks the quaternion form of lerp, which also has a float form.
    const struct {
        const char* name;
        Interp fn;
    } fns[] = {{"slerp", &slerp}, {"lerp", static_cast<Interp>(&lerp)}};

    const Quat a = euler(0, 10, 0);
    const Quat b = euler(0, 100, 0);
    for (const auto& f : fns) {
        SCOPED_TRACE(f.name);
        EXPECT_LT(angle(f.fn(a, b, 1.5f), b), 1e-3f);
        EXPECT_LT(angle(f.fn(a, b, -2.0f), a), 1e-3f);
        // Halfway from 10 to 100 is 55. At the midpoint slerp and a normalized lerp agree by
        // symmetry, so both can share this check.
        EXPECT_LT(angle(f.fn(a, b, 0.5f), euler(0, 55, 0)), 1e-2f);
        // -b is the same rotation; the result must not swing the long way round.
        EXPECT_LT(angle(f.fn(a, -b, 0.5f), euler(0, 55, 0)), 1e-2f);
        // 170 -> -170 is a 20 degree hop across 180, not 340 degrees back through 0.
        EXPECT_LT(angle(f.fn(euler(0, 170, 0), euler(0, -170, 0), 0.5f), euler(0, 180, 0)), 1e-2f);
        // The two rotations are 90 degrees apart, which is 45 degrees between the quaternions. A
        // blend at 0.3 without normalizing would have a length of about 0.94.
        EXPECT_NEAR(glm::length(f.fn(a, b, 0.3f)), 1.0f, 1e-5f);
    }
    // Slerp keeps constant angular speed; nlerp does not, so only slerp gets the quarter check.
    EXPECT_LT(angle(slerp(a, b, 0.25f), euler(0, 32.5f, 0)), 1e-2f);
}

TEST(MathAngle, VectorEdgeCases) {
    struct Row {
        Vec3 a;
        Vec3 b;
        float degrees;
        // Set per row: the zero-vector rows use 0, so they must return exactly 0.
        float tolerance;
    };
    const Row rows[] = {
        {kZero, kUp, 0, 0},
        {kUp, kZero, 0, 0},
        {kUp, {0, 5, 0}, 0, 1e-5f},
        {kUp, kDown, 180, 1e-5f},
        {kRight, kForward, 90, 1e-4f},
        {{1, 1, 0}, kRight, 45, 1e-4f},
        {kRight, {1, 1e-4f, 0}, 1e-4f * kRad2Deg, 1e-5f},  // acos(dot) would report 0 or NaN here
        {kRight, {1.0000001f, 0, 0}, 0, 1e-5f},
        {{0.6f, 0.8f, 0}, {0.6000001f, 0.7999999f, 0}, 0, 1e-4f},
        {kRight, {-1, 1e-4f, 0}, 180 - 1e-4f * kRad2Deg, 1e-4f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "(" << r.a.x << ", " << r.a.y << ", " << r.a.z << ") vs (" << r.b.x << ", "
                                        << r.b.y << ", " << r.b.z << ")");
        const float got = angle(r.a, r.b);
        ASSERT_TRUE(std::isfinite(got));
        EXPECT_NEAR(got, r.degrees, r.tolerance);
    }
}

TEST(MathAngle, RotationsSignedAnglesAndWrapping) {
    EXPECT_NEAR(angle(euler(0, 30, 0), euler(0, -30, 0)), 60.0f, 1e-3f);
    EXPECT_NEAR(angle(euler(0, 30, 0), -euler(0, 30, 0)), 0.0f, 1e-4f);  // q and -q are one rotation
    EXPECT_NEAR(angle(kIdentity, euler(0, 180, 0)), 180.0f, 1e-3f);
    // Half of 0.01 degrees has a cosine that rounds to 1 in float, so an acos of the dot product
    // would report 0 and miss the tolerance.
    EXPECT_NEAR(angle(kIdentity, euler(0, 0.01f, 0)), 0.01f, 1e-4f);

    EXPECT_NEAR(signedAngle(kForward, kRight, kUp), 90.0f, 1e-4f);  // same sense as positive yaw
    EXPECT_NEAR(signedAngle(kForward, kLeft, kUp), -90.0f, 1e-4f);
    // Flipping the axis flips the sign for the same pair of vectors.
    EXPECT_NEAR(signedAngle(kForward, kRight, kDown), -90.0f, 1e-4f);

    struct Row {
        float current;
        float target;
        float delta;
    };
    // The delta is the shortest signed turn: 10 to 350 is 340, less 360, so -20. An exact half
    // turn from 0 to 180 is expected as +180.
    const Row rows[] = {{10, 20, 10}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {-720, 45, 45}, {90, -270, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.current << " -> " << r.target);
        EXPECT_NEAR(deltaAngle(r.current, r.target), r.delta, 1e-4f);
    }
    EXPECT_EQ(repeat(-1e-9f, 360.0f), 0.0f);  // would otherwise round up to 360
    EXPECT_NEAR(repeat(-30.0f, 360.0f), 330.0f, 1e-4f);
    EXPECT_NEAR(repeat(725.0f, 360.0f), 5.0f, 1e-4f);
}

TEST(MathSmoothDamp, ConvergesWithoutOvershootAndIgnoresZeroDt) {
    struct Row {
        float smoothTime;
        float dt;
        float startVelocity;
    };
    // The last row is already rushing at the target: it must stop on it, not fly past.
    const Row rows[] = {
        {0.3f, 1.0f / 60.0f, 0.0f}, {0.05f, 0.1f, 0.0f},          {0.0f, 1.0f / 30.0f, 0.0f},
        {1.0f, 0.5f, 0.0f},         {0.3f, 1.0f / 60.0f, 200.0f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "smoothTime " << r.smoothTime << " dt " << r.dt << " v0 "
                                        << r.startVelocity);
        float value = 0.0f;
        float velocity = r.startVelocity;
        float previous = value;
        for (int i = 0; i < 2000; ++i) {
            // velocity is passed by reference and carries state between steps, so each row starts
            // with its own copy.
            value = smoothDamp(value, 10.0f, velocity, r.smoothTime, r.dt);
            // The value starts below the target, so overshoot means exceeding 10. There is no
            // tolerance: landing exactly on 10 is allowed, passing it by one float step is not.
            ASSERT_LE(value, 10.0f);
            ASSERT_GE(value, previous);  // monotone: a critically damped step never reverses
            previous = value;
        }
        // At 1/60 s, 2000 steps cover about 33 s, over a hundred times a smoothTime of 0.3.
        EXPECT_NEAR(value, 10.0f, 1e-3f);
    }

    // Values chosen so that target + (current - target) does not round back to current.
    float velocity = 4.0f;
    // Floats just below 1000 are about 6e-5 apart, so going through the difference to the target
    // would lose the low digits of 0.1.
    EXPECT_EQ(smoothDamp(0.1f, 1000.0f, velocity, 0.3f, 0.0f), 0.1f);
    // A zero time step must also keep the velocity, so motion resumes at the same speed
    // afterwards.
    EXPECT_EQ(velocity, 4.0f);

    Vec3 v3Velocity{1, 2, 3};
    EXPECT_EQ(smoothDamp(Vec3(0.1f, 2, 3), Vec3(1000), v3Velocity, 0.3f, 0.0f), Vec3(0.1f, 2, 3));
    EXPECT_EQ(v3Velocity, Vec3(1, 2, 3));
    Vec3 pos{0, 0, 0};
    v3Velocity = kZero;
    // 600 steps make 10 s, fifty times the smoothTime, so every component has had time to settle.
    for (int i = 0; i < 600; ++i) pos = smoothDamp(pos, Vec3(-4, 2, 8), v3Velocity, 0.2f, 1.0f / 60.0f);
    EXPECT_TRUE(near(pos, Vec3(-4, 2, 8), 1e-3f));
}

TEST(MathRounding, RoundsHalfToEvenAndSaturates) {
    struct Row {
        float v;
        int round;
        int floor;
        int ceil;
    };
    // Halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. 1e20 does not
    // fit in an int, where a plain cast would be undefined, so the nearest limit is expected. The
    // lowest int is written as a subtraction because 2147483648 is not an int literal.
    const Row rows[] = {
        {0.5f, 0, 0, 1},
        {1.5f, 2, 1, 2},
        {2.5f, 2, 2, 3},
        {-0.5f, 0, -1, 0},
        {-1.5f, -2, -2, -1},
        {-2.5f, -2, -3, -2},
        {2.4999f, 2, 2, 3},
        {-0.6f, -1, -1, 0},
        {7.0f, 7, 7, 7},
        {1e20f, 2147483647, 2147483647, 2147483647},
        {-1e20f, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.v);
        EXPECT_EQ(roundToInt(r.v), r.round);
        EXPECT_EQ(floorToInt(r.v), r.floor);
        EXPECT_EQ(ceilToInt(r.v), r.ceil);
    }
}

TEST(MathVector, ClampLengthAndRightOf) {
    struct ClampRow {
        Vec3 v;
        float maxLength;
        Vec3 out;
    };
    // (3, 0, 4) has length 5, so a limit of 2.5 halves it and a limit of exactly 5 leaves it
    // alone. The zero vector has no direction to scale and must stay zero.
    const ClampRow clamps[] = {
        {{3, 0, 4}, 10, {3, 0, 4}}, {{3, 0, 4}, 2.5f, {1.5f, 0, 2}}, {{3, 0, 4}, 5, {3, 0, 4}}, {{3, 0, 4}, 0, kZero},
        {kZero, 1, kZero},
    };
    for (const ClampRow& r : clamps) {
        SCOPED_TRACE(testing::Message() << "max " << r.maxLength);
        EXPECT_TRUE(near(clampLength(r.v, r.maxLength), r.out));
    }

    EXPECT_TRUE(near(rightOf(kForward), kRight));
    EXPECT_TRUE(near(rightOf(kRight), kBack));
    // rightOf must agree with what a yaw does to +X, for any heading.
    Lcg rng(7u);
    for (int i = 0; i < 32; ++i) {
        const float yaw = rng.range(-360, 360);
        SCOPED_TRACE(yaw);
        const Quat q = euler(0, yaw, 0);
        // q * kForward is the heading and q * kRight is where the same yaw takes +X, so the
        // expected value does not come from rightOf itself.
        EXPECT_TRUE(near(rightOf(q * kForward), q * kRight, 1e-5f));
    }
}

TEST(MathVector, ZeroAndEndpointGuards) {
    // A length of 1e-6 already counts as zero, and the result is exactly zero rather than a unit
    // vector made of noise.
    EXPECT_EQ(normalized(Vec3(1e-6f, 0, 0)), kZero);
    EXPECT_TRUE(near(normalized(Vec3(0, 0, -3)), kBack));
    // Both ends are equal, so the plain formula would divide 3 by 0. The expected answer is 0.
    EXPECT_EQ(inverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
    EXPECT_EQ(inverseLerp(0.0f, 10.0f, 15.0f), 1.0f);
    // The factor 3 is clamped to 1, and the result must be the end value itself, not one that
    // rounding has shifted.
    EXPECT_EQ(lerp(0.1f, 0.7f, 3.0f), 0.7f);
    EXPECT_EQ(moveTowards(Vec3(0), Vec3(0, 0, 1), 5.0f), Vec3(0, 0, 1));  // never passes the target
    EXPECT_TRUE(near(moveTowards(Vec3(0), Vec3(0, 0, 10), 2.0f), Vec3(0, 0, 2)));
    EXPECT_EQ(moveTowards(9.5f, 10.0f, 2.0f), 10.0f);
    // Height is ignored: only the 3 along X and the 4 along Z count, giving 5.
    EXPECT_FLOAT_EQ(horizontalDistance(Vec3(0, 100, 0), Vec3(3, -50, 4)), 5.0f);
}

TEST(MathTrs, ScalesThenRotatesThenTranslates) {
    const Vec3 position{1, 2, 3};
    const Quat rotation = euler(20, 45, -10);
    // Unequal factors make the order visible: rotating before scaling would give other points.
    const Vec3 scale{2, 0.5f, 3};
    const Mat4 m = trs(position, rotation, scale);
    // The origin isolates the translation, since scale and rotation leave it at zero.
    const Vec3 points[] = {kZero, kOne, {-1, 4, 0.5f}};
    for (const Vec3& p : points) {
        SCOPED_TRACE(testing::Message() << "(" << p.x << ", " << p.y << ", " << p.z << ")");
        // w = 1 makes the matrix apply its translation; with 0 the point would be treated as a
        // direction.
        EXPECT_TRUE(near(Vec3(m * Vec4(p, 1.0f)), position + rotation * (scale * p), 1e-5f));
    }
}

}  // namespace
}  // namespace kestrel::engine::math
