// Physics on an island of the game's size: a 1 km x 1 km height field of 256 x 256 points,
// about 300 static boxes and 100 kinematic capsules (the bots' bodies).
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"

#include <benchmark/benchmark.h>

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
    return 12.0f + 8.0f * std::sin(x * 0.013f) * std::cos(z * 0.011f) +
           5.0f * std::sin(x * 0.041f + z * 0.027f) + 2.0f * std::cos(z * 0.093f - x * 0.071f);
}

struct Island {
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    TerrainCollider* terrain = nullptr;
    std::vector<GameObject*> capsules;

    Island() {
        std::vector<float> heights(std::size_t(kGrid) * kGrid);
        for (int r = 0; r < kGrid; ++r) {
            for (int c = 0; c < kGrid; ++c)
                heights[std::size_t(r) * kGrid + c] = islandHeight(c * kCell, r * kCell);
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
        for (int i = 0; i < 100; ++i) {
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

}  // namespace
