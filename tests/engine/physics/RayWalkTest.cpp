// The closest-hit ray leaves out objects and terrain cells that cannot beat the hit in hand; its
// answers must be Bullet's full walk's, bit for bit, for every kind of ray the game casts.
#include "engine/core/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RayWalkCheck.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace kestrel::engine::physicstest {
namespace {

struct Answer {
    bool hit = false;
    RaycastHit at;
};

bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}
bool sameBits(const Vec3& a, const Vec3& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}
std::string text(const Vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

class RayWalkTest : public PhysicsFixture {
  protected:
    void TearDown() override {
        detail::setFullRayWalk(false);
        PhysicsFixture::TearDown();
    }

    /// Hills on a 65 x 65 grid of 2 m cells, its corner at (-64, 0, -64), with a box house, a
    /// trigger, a kinematic body and round shapes standing on it.
    void buildWorld() {
        constexpr int kSide = 65;
        std::vector<float> heights(kSide * kSide);
        for (int r = 0; r < kSide; ++r) {
            for (int c = 0; c < kSide; ++c) {
                heights[std::size_t(r * kSide + c)] =
                    6.0f * std::sin(float(c) * 0.21f) * std::cos(float(r) * 0.17f) +
                    0.35f * float((r * 7 + c * 3) % 5);
            }
        }
        GameObject* field = object("Field", Vec3(-64.0f, 0.0f, -64.0f));
        field->addComponent<TerrainCollider>(kSide, kSide, 2.0f, std::move(heights));
        box("House", Vec3(10.0f, 8.0f, 4.0f), Vec3(8.0f, 6.0f, 10.0f));
        box("Zone", Vec3(-20.0f, 6.0f, 15.0f), Vec3(6.0f, 6.0f, 6.0f), 0, true);
        GameObject* crate = box("Crate", Vec3(-5.0f, 9.0f, -25.0f), Vec3(2.0f));
        crate->addComponent<Rigidbody>()->setKinematic(true);
        object("Ball", Vec3(25.0f, 7.0f, -10.0f))->addComponent<SphereCollider>(2.0f);
        object("Post", Vec3(-30.0f, 7.0f, -30.0f))->addComponent<CapsuleCollider>(0.6f, 5.0f);
        frames(1);
    }

    static Answer cast(const Vec3& from, const Vec3& dir, float length, bool full) {
        detail::setFullRayWalk(full);
        Answer a;
        a.hit = Physics::raycast(from, dir, a.at, length);
        detail::setFullRayWalk(false);
        return a;
    }
};

TEST_F(RayWalkTest, ClosestHitsAreBulletsToTheBit) {
    buildWorld();
    RandomGenerator rng(7);
    auto anywhere = [&] {
        return Vec3(rng.range(-62.0f, 62.0f), rng.range(0.0f, 14.0f), rng.range(-62.0f, 62.0f));
    };
    auto level = [&] {
        return math::euler(rng.range(-6.0f, 6.0f), rng.range(0.0f, 360.0f), 0.0f) * math::kForward;
    };
    auto steep = [&] {
        return math::euler(rng.range(20.0f, 85.0f), rng.range(0.0f, 360.0f), 0.0f) * math::kForward;
    };
    // Exactly along the grid, from cell corners: the walk's edge cases.
    auto onCorner = [&] {
        return Vec3(float(-64 + 2 * int(rng.range(1.0f, 62.0f))), rng.range(2.0f, 10.0f),
                    float(-64 + 2 * int(rng.range(1.0f, 62.0f))));
    };
    auto alongAxis = [&] {
        const Vec3 axes[] = {math::kForward, math::kBack, math::kRight, math::kLeft};
        return axes[int(rng.range(0.0f, 3.999f))] + Vec3(0.0f, -0.05f, 0.0f);
    };
    auto down = [&] { return Vec3(0.0f, -1.0f, 0.0f); };
    auto up = [&] {
        return math::euler(rng.range(-40.0f, -5.0f), rng.range(0.0f, 360.0f), 0.0f) * math::kForward;
    };
    struct Family {
        const char* name;
        std::function<Vec3()> from, direction;
        float length;
    };
    const Family families[] = {
        {"sight lines of 150 m", anywhere, level, 150.0f},
        {"short probes", anywhere, level, 6.0f},
        {"steep shots", anywhere, steep, 80.0f},
        {"down probes", anywhere, down, 30.0f},
        {"upward, mostly missing", anywhere, up, 150.0f},
        {"from grid corners along the grid", onCorner, alongAxis, 120.0f},
        {"from grid corners, any way", onCorner, level, 60.0f},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.name);
        int hits = 0, mismatches = 0;
        for (int i = 0; i < 3000 && mismatches < 3; ++i) {
            const Vec3 from = f.from(), dir = f.direction();
            const Answer fast = cast(from, dir, f.length, false), full = cast(from, dir, f.length, true);
            hits += full.hit ? 1 : 0;
            const bool same =
                fast.hit == full.hit &&
                (!full.hit ||
                 (fast.at.collider == full.at.collider && sameBits(fast.at.point, full.at.point) &&
                  sameBits(fast.at.normal, full.at.normal) && sameBits(fast.at.distance, full.at.distance)));
            if (!same) {
                ++mismatches;
                ADD_FAILURE() << "ray " << i << " from " << text(from) << " along " << text(dir)
                              << ": full walk " << (full.hit ? full.at.distance : -1.0f) << ", short walk "
                              << (fast.hit ? fast.at.distance : -1.0f);
            }
        }
        EXPECT_GT(hits, 0);  // the family meets something, or it proves nothing
    }
}

TEST_F(RayWalkTest, ATieBetweenAMovingAndAStaticObjectGoesWhereBulletGivesIt) {
    // Front faces in one plane (z = 10): a static box on layer 0, a kinematic one on layer 1,
    // and a kinematic sphere touching that plane.
    box("Wall", Vec3(0.0f, 1.0f, 11.0f), Vec3(4.0f, 2.0f, 2.0f), 0);
    GameObject* door = box("Door", Vec3(1.0f, 1.0f, 11.0f), Vec3(2.0f, 2.0f, 2.0f), 1);
    door->addComponent<Rigidbody>()->setKinematic(true);
    GameObject* ball = object("Ball", Vec3(-1.0f, 1.0f, 10.5f), 1);
    ball->addComponent<SphereCollider>(0.5f);
    ball->addComponent<Rigidbody>()->setKinematic(true);
    // Settled, then the door moved along its face: Bullet's broadphase now holds it among the
    // objects that move, which it walks before the ones that stay put.
    door->transform().setPosition(Vec3(1.001f, 1.0f, 11.0f));
    frames(30);
    door->transform().setPosition(Vec3(1.0f, 1.0f, 11.0f));
    int ties = 0;
    for (float x = -1.9f; x < 1.95f; x += 0.1f) {
        for (float y = 0.05f; y < 2.0f; y += 0.3f) {
            SCOPED_TRACE("ray at x = " + std::to_string(x) + ", y = " + std::to_string(y));
            const Vec3 from(x, y, 0.0f);
            RaycastHit wall, moving;
            if (Physics::raycast(from, math::kForward, wall, 50.0f, 1 << 0) &&
                Physics::raycast(from, math::kForward, moving, 50.0f, 1 << 1) &&
                sameBits(wall.distance, moving.distance)) {
                ++ties;
            }
            const Answer fast = cast(from, math::kForward, 50.0f, false),
                         full = cast(from, math::kForward, 50.0f, true);
            ASSERT_EQ(fast.hit, full.hit);
            EXPECT_EQ(fast.at.collider, full.at.collider);
            EXPECT_TRUE(sameBits(fast.at.distance, full.at.distance) &&
                        sameBits(fast.at.normal, full.at.normal));
        }
    }
    EXPECT_GT(ties, 0);
}

}  // namespace
}  // namespace kestrel::engine::physicstest
