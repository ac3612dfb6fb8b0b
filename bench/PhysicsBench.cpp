// Physics on an island of the game's size: a 1 km x 1 km height field of 256 x 256 points,
// about 300 static boxes and 100 kinematic capsules (the bots' bodies); and the bots' ragdoll
// skeletons, alive (animated kinematic triggers) and dead (jointed dynamic bodies).
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/runtime/Engine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace kestrel::engine;

constexpr int kGrid = 256;
constexpr float kSize = 1000.0f;
constexpr float kCell = kSize / float(kGrid - 1);

// A small fixed generator: the world is the same on every run.
struct Lcg {
    std::uint32_t state = 12345;
    float next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

float islandHeight(float x, float z) {
    // Rolling hills, up to about 30 m.
    return 12.0f + 8.0f * std::sin(x * 0.013f) * std::cos(z * 0.011f) + 5.0f * std::sin(x * 0.041f + z * 0.027f) +
           2.0f * std::cos(z * 0.093f - x * 0.071f);
}

struct Island {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    TerrainCollider* terrain = nullptr;
    std::vector<GameObject*> capsules;

    explicit Island(int botCapsules = 100) {
        std::vector<float> heights(std::size_t(kGrid) * kGrid);
        for (int r = 0; r < kGrid; ++r) {
            for (int c = 0; c < kGrid; ++c) heights[std::size_t(r) * kGrid + c] = islandHeight(c * kCell, r * kCell);
        }
        GameObject* ground = GameObject::create("Island");
        terrain = ground->addComponent<TerrainCollider>(kGrid, kGrid, kCell, std::move(heights));
        Lcg rng;
        for (int i = 0; i < 300; ++i) {
            float x = rng.range(20.0f, kSize - 20.0f), z = rng.range(20.0f, kSize - 20.0f);
            Vec3 size(rng.range(2.0f, 10.0f), rng.range(2.0f, 8.0f), rng.range(2.0f, 10.0f));
            GameObject* b = GameObject::create("Building");
            b->transform().setPosition(Vec3(x, terrain->sampleHeight(x, z) + size.y * 0.5f, z));
            b->transform().setRotation(math::euler(0.0f, rng.range(0.0f, 360.0f), 0.0f));
            b->addComponent<BoxCollider>(size);
        }
        for (int i = 0; i < botCapsules; ++i) {
            float x = rng.range(20.0f, kSize - 20.0f), z = rng.range(20.0f, kSize - 20.0f);
            GameObject* bot = GameObject::create("Bot");
            bot->setLayer(8);
            bot->transform().setPosition(Vec3(x, terrain->sampleHeight(x, z) + 1.0f, z));
            bot->addComponent<CapsuleCollider>(0.4f, 1.8f);
            bot->addComponent<Rigidbody>()->setKinematic(true);
            capsules.push_back(bot);
        }
        engine->physics().syncTransforms();
    }
};

struct Ray {
    Vec3 origin;
    Vec3 direction;
};

std::vector<Ray> eyeRays(const Island& island, int count) {
    std::vector<Ray> rays;
    Lcg rng{777};
    for (int i = 0; i < count; ++i) {
        float x = rng.range(50.0f, kSize - 50.0f), z = rng.range(50.0f, kSize - 50.0f);
        float yaw = rng.range(0.0f, 6.2831853f);
        Vec3 origin(x, island.terrain->sampleHeight(x, z) + 1.7f, z);
        rays.push_back({origin, Vec3(std::sin(yaw), rng.range(-0.05f, 0.02f), std::cos(yaw))});
    }
    return rays;
}

// Closest-hit line-of-sight rays of 150 m from eye height, the bots' and the player's sight
// checks; each query also checks the world for moved transforms first.
void BM_PhysicsRayEyeHeight150m(benchmark::State& state) {
    Island island;
    std::vector<Ray> rays = eyeRays(island, 4096);
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 4095];
        RaycastHit hit;
        hits += Physics::raycast(r.origin, r.direction, hit, 150.0f) ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()));
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations());
}
BENCHMARK(BM_PhysicsRayEyeHeight150m);

// The cost a query pays to find that nothing moved: the floor under every ray above.
void BM_PhysicsSyncNothingMoved(benchmark::State& state) {
    Island island;
    for (auto _ : state) Physics::syncTransforms();
}
BENCHMARK(BM_PhysicsSyncNothingMoved);

// One physics step of the loaded island with every bot capsule moved by code since the last.
void BM_PhysicsStepIsland(benchmark::State& state) {
    Island island;
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.02f;
        for (std::size_t k = 0; k < island.capsules.size(); ++k) {
            Transform& tr = island.capsules[k]->transform();
            tr.setPosition(tr.position() + Vec3(std::sin(t + float(k)), 0.0f, std::cos(t + float(k))) * 0.1f);
        }
        island.engine->physics().fixedStep(0.02f);
    }
}
BENCHMARK(BM_PhysicsStepIsland)->Unit(benchmark::kMicrosecond);

// ---- Ragdoll skeletons ----------------------------------------------------------------------

constexpr int kBoneLayer = 9;

// The eleven bones of a bot, each with its own body and collider, in a rig with the same
// in-between bones (chest, neck, shoulders) as the game's characters. Limbs hang along -Y.
struct Skeleton {
    enum Bone {
        Hips,
        LeftUpperLeg,
        LeftLowerLeg,
        RightUpperLeg,
        RightLowerLeg,
        Spine,
        LeftUpperArm,
        LeftLowerArm,
        RightUpperArm,
        RightLowerArm,
        Head,
        kCount
    };
    GameObject* root = nullptr;
    std::array<Transform*, kCount> bones{};

    Rigidbody* body(int b) const { return bones[std::size_t(b)]->gameObject().getComponent<Rigidbody>(); }

    // What game code does when the bot dies (on) and when it is reused (off).
    void setRagdoll(bool on) const {
        for (Transform* t : bones) {
            auto* rb = t->gameObject().getComponent<Rigidbody>();
            rb->setKinematic(!on);
            rb->setUseGravity(on);
            t->gameObject().getComponent<Collider>()->setTrigger(!on);
        }
    }

    // A running pose at phase p (radians), as the animation writes it every step.
    void pose(float p) const {
        float s = std::sin(p), c = std::cos(p);
        bones[LeftUpperLeg]->setLocalRotation(math::euler(35.0f * s, 0.0f, 0.0f));
        bones[RightUpperLeg]->setLocalRotation(math::euler(-35.0f * s, 0.0f, 0.0f));
        bones[LeftLowerLeg]->setLocalRotation(math::euler(40.0f + 30.0f * c, 0.0f, 0.0f));
        bones[RightLowerLeg]->setLocalRotation(math::euler(40.0f - 30.0f * c, 0.0f, 0.0f));
        bones[LeftUpperArm]->setLocalRotation(math::euler(-30.0f * s, 0.0f, -8.0f));
        bones[RightUpperArm]->setLocalRotation(math::euler(30.0f * s, 0.0f, 8.0f));
        bones[LeftLowerArm]->setLocalRotation(math::euler(-50.0f, 0.0f, 0.0f));
        bones[RightLowerArm]->setLocalRotation(math::euler(-50.0f, 0.0f, 0.0f));
        bones[Spine]->setLocalRotation(math::euler(8.0f, 6.0f * s, 0.0f));
        bones[Hips]->setLocalRotation(math::euler(0.0f, -6.0f * s, 0.0f));
    }

    // The worst distance between the two ends of any joint, metres.
    float worstGap() const {
        float worst = 0.0f;
        for (std::size_t b = 0; b < bones.size(); ++b) {
            auto* j = bones[b]->gameObject().getComponent<CharacterJoint>();
            if (!j || !j->connectedBody()) continue;
            const Transform& parent = j->connectedBody()->transform();
            worst = std::max(worst, math::distance(bones[b]->position(), parent.transformPoint(restInParent[b])));
        }
        return worst;
    }
    std::array<Vec3, kCount> restInParent{};  // each joint's point in its connected bone's space
};

Skeleton buildSkeleton(const Vec3& feet) {
    Skeleton k;
    k.root = GameObject::create("Bot");
    k.root->transform().setPosition(feet);
    auto bone = [&](const char* name, Transform* parent, const Vec3& local) {
        GameObject* g = GameObject::create(name, parent);
        g->setLayer(kBoneLayer);
        g->transform().setLocalPosition(local);
        return &g->transform();
    };
    using S = Skeleton;
    Transform* hips = k.bones[S::Hips] = bone("Hips", &k.root->transform(), Vec3(0.0f, 0.95f, 0.0f));
    Transform* spine = k.bones[S::Spine] = bone("Spine", hips, Vec3(0.0f, 0.1f, 0.0f));
    Transform* chest = bone("Chest", spine, Vec3(0.0f, 0.25f, 0.0f));
    Transform* neck = bone("Neck", chest, Vec3(0.0f, 0.2f, 0.0f));
    k.bones[S::Head] = bone("Head", neck, Vec3(0.0f, 0.08f, 0.0f));
    for (float side : {-1.0f, 1.0f}) {
        bool left = side < 0.0f;
        Transform* shoulder = bone(left ? "LeftShoulder" : "RightShoulder", chest, Vec3(side * 0.05f, 0.15f, 0.0f));
        Transform* upperArm = bone("UpperArm", shoulder, Vec3(side * 0.15f, 0.0f, 0.0f));
        Transform* lowerArm = bone("LowerArm", upperArm, Vec3(0.0f, -0.28f, 0.0f));
        Transform* upperLeg = bone("UpperLeg", hips, Vec3(side * 0.1f, -0.05f, 0.0f));
        Transform* lowerLeg = bone("LowerLeg", upperLeg, Vec3(0.0f, -0.42f, 0.0f));
        k.bones[left ? S::LeftUpperArm : S::RightUpperArm] = upperArm;
        k.bones[left ? S::LeftLowerArm : S::RightLowerArm] = lowerArm;
        k.bones[left ? S::LeftUpperLeg : S::RightUpperLeg] = upperLeg;
        k.bones[left ? S::LeftLowerLeg : S::RightLowerLeg] = lowerLeg;
    }
    auto solid = [&](int b, Collider* c, float mass) {
        auto* rb = k.bones[std::size_t(b)]->gameObject().addComponent<Rigidbody>();
        rb->setMass(mass);
        rb->setKinematic(true);
        rb->setUseGravity(false);
        rb->setCenterOfMass(c->center());
        c->setTrigger(true);
    };
    auto limb = [&](int b, float radius, float length) {
        auto* c = k.bones[std::size_t(b)]->gameObject().addComponent<CapsuleCollider>(radius, length);
        c->setCenter(Vec3(0.0f, -0.5f * length, 0.0f));
        solid(b, c, 1.0f);
    };
    auto box = [&](int b, const Vec3& size, const Vec3& centre, float mass) {
        auto* c = k.bones[std::size_t(b)]->gameObject().addComponent<BoxCollider>(size);
        c->setCenter(centre);
        solid(b, c, mass);
    };
    box(S::Hips, Vec3(0.3f, 0.2f, 0.2f), Vec3(0.0f, -0.05f, 0.0f), 3.0f);
    box(S::Spine, Vec3(0.34f, 0.45f, 0.2f), Vec3(0.0f, 0.24f, 0.0f), 3.0f);
    box(S::Head, Vec3(0.2f, 0.28f, 0.22f), Vec3(0.0f, 0.1f, 0.0f), 1.0f);
    for (int b : {S::LeftUpperLeg, S::RightUpperLeg}) limb(b, 0.08f, 0.42f);
    for (int b : {S::LeftLowerLeg, S::RightLowerLeg}) limb(b, 0.06f, 0.48f);  // down to the sole
    for (int b : {S::LeftUpperArm, S::RightUpperArm}) limb(b, 0.05f, 0.28f);
    for (int b : {S::LeftLowerArm, S::RightLowerArm}) limb(b, 0.045f, 0.36f);  // with the hand

    // Twist along the bone for ball joints; knees and elbows are hinges about +X, their bend
    // being the twist (knees bend back: positive; elbows forward: negative).
    struct JointSpec {
        int bone, parent;
        Vec3 axis, swingAxis;
        float lowTwist, highTwist, swing1, swing2;
    };
    const Vec3 up(0.0f, 1.0f, 0.0f), down(0.0f, -1.0f, 0.0f), side(1.0f, 0.0f, 0.0f);
    const JointSpec specs[] = {
        {S::Spine, S::Hips, up, side, -20.0f, 20.0f, 30.0f, 20.0f},
        {S::Head, S::Spine, up, side, -40.0f, 40.0f, 40.0f, 30.0f},
        {S::LeftUpperLeg, S::Hips, down, side, -20.0f, 20.0f, 60.0f, 30.0f},
        {S::RightUpperLeg, S::Hips, down, side, -20.0f, 20.0f, 60.0f, 30.0f},
        {S::LeftLowerLeg, S::LeftUpperLeg, side, up, -5.0f, 130.0f, 0.0f, 0.0f},
        {S::RightLowerLeg, S::RightUpperLeg, side, up, -5.0f, 130.0f, 0.0f, 0.0f},
        {S::LeftUpperArm, S::Spine, down, side, -40.0f, 40.0f, 80.0f, 80.0f},
        {S::RightUpperArm, S::Spine, down, side, -40.0f, 40.0f, 80.0f, 80.0f},
        {S::LeftLowerArm, S::LeftUpperArm, side, up, -130.0f, 5.0f, 0.0f, 0.0f},
        {S::RightLowerArm, S::RightUpperArm, side, up, -130.0f, 5.0f, 0.0f, 0.0f},
    };
    for (const JointSpec& j : specs) {
        Transform& t = *k.bones[std::size_t(j.bone)];
        auto* joint = t.gameObject().addComponent<CharacterJoint>();
        joint->setAxis(j.axis);
        joint->setSwingAxis(j.swingAxis);
        joint->setTwistLimits(j.lowTwist, j.highTwist);
        joint->setSwingLimits(j.swing1, j.swing2);
        joint->setConnectedBody(k.body(j.parent));
        k.restInParent[std::size_t(j.bone)] = k.bones[std::size_t(j.parent)]->inverseTransformPoint(t.position());
    }
    return k;
}

// Bots on the island, each standing on the terrain, clear of the buildings.
std::vector<Skeleton> skeletons(const Island& island, int count, std::uint32_t seed) {
    std::vector<Skeleton> out;
    Lcg rng{seed};
    while (int(out.size()) < count) {
        float x = rng.range(50.0f, kSize - 50.0f), z = rng.range(50.0f, kSize - 50.0f);
        Vec3 feet(x, island.terrain->sampleHeight(x, z), z);
        bool clear = true;
        for (Collider* c : Physics::overlapSphere(feet + Vec3(0.0f, 1.0f, 0.0f), 1.5f)) {
            clear = clear && c == island.terrain;
        }
        if (!clear) continue;
        out.push_back(buildSkeleton(feet));
    }
    return out;
}

// The alive hot path of a 100-bot match: 1100 kinematic trigger bodies posed by the animation
// and carried along by their bots every step, then one physics step.
void BM_PhysicsStepAliveSkeletons(benchmark::State& state) {
    Island island(0);
    if (state.range(0) != 0) Physics::ignoreLayerCollision(kBoneLayer, kBoneLayer);
    std::vector<Skeleton> bots = skeletons(island, 100, 4242);
    island.engine->physics().syncTransforms();
    float t = 0.0f;
    for (auto _ : state) {
        t += 0.02f;
        for (std::size_t k = 0; k < bots.size(); ++k) {
            Transform& root = bots[k].root->transform();
            Vec3 p = root.position() + Vec3(std::sin(float(k)), 0.0f, std::cos(float(k))) * 0.1f;
            p.y = island.terrain->sampleHeight(p.x, p.z);
            root.setPosition(p);
            bots[k].pose(t * 9.0f + float(k));
        }
        island.engine->physics().fixedStep(0.02f);
    }
    state.counters["constraints"] = island.engine->physics().constraintCount();
}
BENCHMARK(BM_PhysicsStepAliveSkeletons)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("boneLayerIgnoresItself")
    ->Unit(benchmark::kMicrosecond);

// Twenty bots die at once and their ragdolls fall and settle on the terrain, alone or with 80
// live bots standing by: one iteration is the first two seconds (100 steps; items are steps);
// between iterations they are reused (made kinematic, posed, killed again).
void BM_PhysicsStepRagdollsSettling(benchmark::State& state) {
    Island island(0);
    std::vector<Skeleton> bots = skeletons(island, 20 + int(state.range(0)), 4242);
    std::vector<Skeleton> dead(bots.begin(), bots.begin() + 20);
    island.engine->physics().syncTransforms();
    float worst = 0.0f;
    int resting = 0;
    constexpr int kSteps = 100;
    for (auto _ : state) {
        state.PauseTiming();
        for (std::size_t k = 0; k < dead.size(); ++k) {
            dead[k].setRagdoll(false);
            dead[k].pose(float(k));
        }
        // Two steps: the pose jump gives the kinematic bones a velocity for one step, which a
        // death in that step would inherit.
        island.engine->physics().fixedStep(0.02f);
        island.engine->physics().fixedStep(0.02f);
        for (const Skeleton& s : dead) s.setRagdoll(true);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) island.engine->physics().fixedStep(0.02f);
        state.PauseTiming();
        resting = 0;
        for (const Skeleton& s : dead) {
            worst = std::max(worst, s.worstGap());
            bool still = true;
            for (int b = 0; b < Skeleton::kCount; ++b) still = still && math::length(s.body(b)->velocity()) < 0.1f;
            resting += still ? 1 : 0;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSteps);  // items: physics steps
    state.counters["restingAfter2s"] = resting;
    state.counters["worstGapAfter2s_mm"] = worst * 1000.0f;
}
BENCHMARK(BM_PhysicsStepRagdollsSettling)->Arg(0)->Arg(80)->ArgName("standingBots")->Unit(benchmark::kMillisecond);

}  // namespace
