#include "content/world/Effects.h"

#include "content/Sounds.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <string>

namespace kestrel::content::effects {

using namespace engine;

namespace {

constexpr Vec3 kGravity{0.0f, -9.81f, 0.0f};

// A one-shot burst in world space: the base of every pooled effect. Pool effects are placed with
// their +Y along the surface normal (flesh hits keep the pose they were made with).
ParticleSystem* burst(GameObject& on, int count, float duration) {
    auto* s = on.addComponent<ParticleSystem>();
    s->looping = false;
    s->duration = duration;
    s->rateOverTime = 0.0f;
    s->bursts = {{0.0f, count}};
    s->maxParticles = count;
    s->simulationSpace = SimulationSpace::World;
    s->direction = math::kUp;
    return s;
}

void fleshImpact(GameObject& root) {
    ParticleSystem* drops = burst(root, 12, 0.3f);
    drops->spreadAngle = 70.0f;
    drops->startSpeed = {1.5f, 3.5f};
    drops->startLifetime = {0.25f, 0.45f};
    drops->startSize = {0.06f, 0.12f};
    drops->startColor = {Vec4(0.45f, 0.02f, 0.02f, 0.95f), Vec4(0.75f, 0.05f, 0.04f, 1.0f)};
    drops->gravity = kGravity;
    drops->colorOverLifetimeEnd = Vec4(0.7f, 0.7f, 0.7f, 0.0f);

    ParticleSystem* mist = burst(root, 4, 0.3f);
    mist->spreadAngle = 90.0f;
    mist->startSpeed = {0.3f, 0.8f};
    mist->startLifetime = {0.25f, 0.35f};
    mist->startSize = {0.2f, 0.3f};
    mist->sizeOverLifetimeEnd = 2.0f;
    mist->startColor = {Vec4(0.6f, 0.05f, 0.05f, 0.5f), Vec4(0.7f, 0.08f, 0.06f, 0.6f)};
    mist->colorOverLifetimeEnd = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    mist->drag = 4.0f;
}

void surfaceImpact(GameObject& root) {
    ParticleSystem* dust = burst(root, 8, 0.3f);
    dust->spreadAngle = 50.0f;
    dust->shapeRadius = 0.03f;
    dust->startSpeed = {0.6f, 2.0f};
    dust->startLifetime = {0.3f, 0.45f};
    dust->startSize = {0.15f, 0.28f};
    dust->sizeOverLifetimeEnd = 2.5f;
    dust->startColor = {Vec4(0.50f, 0.46f, 0.38f, 0.7f), Vec4(0.62f, 0.57f, 0.47f, 0.8f)};
    dust->colorOverLifetimeEnd = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    dust->drag = 3.0f;
    dust->gravity = Vec3(0.0f, -1.0f, 0.0f);

    ParticleSystem* chips = burst(root, 5, 0.3f);
    chips->spreadAngle = 60.0f;
    chips->startSpeed = {2.0f, 4.0f};
    chips->startLifetime = {0.3f, 0.45f};
    chips->startSize = {0.025f, 0.04f};
    chips->startColor = {Vec4(0.18f, 0.16f, 0.13f, 1.0f), Vec4(0.3f, 0.27f, 0.22f, 1.0f)};
    chips->gravity = kGravity;
}

void metalImpact(GameObject& root) {
    ParticleSystem* sparks = burst(root, 14, 0.3f);
    sparks->blend = EffectBlend::Additive;
    sparks->spreadAngle = 60.0f;
    sparks->startSpeed = {3.0f, 7.0f};
    sparks->startLifetime = {0.15f, 0.35f};
    sparks->startSize = {0.025f, 0.045f};
    sparks->velocityStretch = 0.03f;
    sparks->startColor = {Vec4(1.0f, 0.9f, 0.5f, 1.0f), Vec4(1.0f, 0.65f, 0.25f, 1.0f)};
    sparks->colorOverLifetimeEnd = Vec4(1.0f, 0.4f, 0.15f, 0.0f);
    sparks->gravity = kGravity;
    sparks->drag = 1.0f;

    ParticleSystem* flash = burst(root, 1, 0.1f);
    flash->blend = EffectBlend::Additive;
    flash->startSpeed = {0.0f, 0.0f};
    flash->startLifetime = {0.06f, 0.06f};
    flash->startSize = {0.35f, 0.35f};
    flash->startColor = {Vec4(1.0f, 0.85f, 0.5f, 0.9f), Vec4(1.0f, 0.85f, 0.5f, 0.9f)};
    flash->colorOverLifetimeEnd = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
}

void bulletHole(GameObject& root) {
    // A thin dark square just off the surface, one mesh for every hole (one instanced draw).
    static const MeshPtr mark = [] {
        MeshBuilder b;
        b.addBox(Vec3(0.07f, 0.004f, 0.07f), Vec4(0.05f, 0.045f, 0.04f, 1.0f),
                 glm::translate(Mat4(1.0f), Vec3(0.0f, 0.003f, 0.0f)));
        b.addBox(Vec3(0.035f, 0.006f, 0.035f), Vec4(0.01f, 0.01f, 0.01f, 1.0f),
                 glm::translate(Mat4(1.0f), Vec3(0.0f, 0.004f, 0.0f)));
        return b.build();
    }();
    root.addComponent<MeshRenderer>()->setMesh(mark);
}

void tracer(GameObject& root) {
    // The tracer flies 5 units a frame: a few frames of its path make a bright streak.
    auto* trail = root.addComponent<TrailRenderer>();
    trail->time = 0.04f;
    trail->startWidth = 0.06f;
    trail->endWidth = 0.015f;
    trail->startColor = Vec4(1.0f, 0.95f, 0.7f, 1.0f);
    trail->endColor = Vec4(1.0f, 0.6f, 0.2f, 0.0f);
    trail->minVertexDistance = 0.5f;
    trail->blend = EffectBlend::Additive;
}

void explosion(GameObject& root) {
    // Heard from where it happens, each time the pool shows it.
    auto* blast = root.addComponent<AudioSource>();
    blast->clip = sounds::explosion();
    blast->playOnAwake = true;
    blast->spatialBlend = 1.0f;
    blast->minDistance = 8.0f;
    blast->maxDistance = 400.0f;
    ParticleSystem* fire = burst(root, 24, 0.5f);
    fire->blend = EffectBlend::Additive;
    fire->spreadAngle = 180.0f;
    fire->shapeRadius = 0.5f;
    fire->startSpeed = {2.0f, 6.0f};
    fire->startLifetime = {0.3f, 0.6f};
    fire->startSize = {1.2f, 2.2f};
    fire->sizeOverLifetimeEnd = 1.6f;
    // Two dozen overlapping additive puffs: kept dim each, so the middle glows without going white.
    fire->startColor = {Vec4(1.0f, 0.6f, 0.2f, 0.45f), Vec4(0.9f, 0.32f, 0.06f, 0.4f)};
    fire->colorOverLifetimeEnd = Vec4(0.5f, 0.2f, 0.1f, 0.0f);
    fire->drag = 3.0f;
    fire->gravity = Vec3(0.0f, 1.5f, 0.0f);

    // Smoke rises from where the fire was, a moment later; gone before the pool takes it back.
    ParticleSystem* smoke = burst(root, 14, 0.5f);
    smoke->bursts = {{0.05f, 14}};
    smoke->spreadAngle = 60.0f;
    smoke->shapeRadius = 0.8f;
    smoke->startSpeed = {0.5f, 2.0f};
    smoke->startLifetime = {1.2f, 1.8f};
    smoke->startSize = {1.5f, 2.5f};
    smoke->sizeOverLifetimeEnd = 2.2f;
    smoke->startColor = {Vec4(0.2f, 0.19f, 0.18f, 0.7f), Vec4(0.36f, 0.34f, 0.31f, 0.6f)};
    smoke->colorOverLifetimeEnd = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    smoke->drag = 1.0f;
    smoke->gravity = Vec3(0.0f, 0.8f, 0.0f);

    ParticleSystem* debris = burst(root, 18, 0.5f);
    debris->blend = EffectBlend::Additive;
    debris->spreadAngle = 75.0f;
    debris->startSpeed = {6.0f, 14.0f};
    debris->startLifetime = {0.5f, 1.0f};
    debris->startSize = {0.06f, 0.1f};
    debris->velocityStretch = 0.02f;
    debris->startColor = {Vec4(1.0f, 0.8f, 0.4f, 1.0f), Vec4(1.0f, 0.55f, 0.2f, 1.0f)};
    debris->colorOverLifetimeEnd = Vec4(1.0f, 0.3f, 0.1f, 0.0f);
    debris->gravity = kGravity;
}

void boardCrash(GameObject& root) {
    ParticleSystem* dust = burst(root, 20, 0.5f);
    dust->spreadAngle = 70.0f;
    dust->shapeRadius = 0.6f;
    dust->startSpeed = {1.0f, 4.0f};
    dust->startLifetime = {0.8f, 1.5f};
    dust->startSize = {0.6f, 1.2f};
    dust->sizeOverLifetimeEnd = 2.5f;
    dust->startColor = {Vec4(0.55f, 0.5f, 0.4f, 0.6f), Vec4(0.68f, 0.62f, 0.5f, 0.7f)};
    dust->colorOverLifetimeEnd = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    dust->drag = 2.5f;
    dust->gravity = Vec3(0.0f, -0.5f, 0.0f);

    ParticleSystem* chips = burst(root, 10, 0.5f);
    chips->spreadAngle = 60.0f;
    chips->startSpeed = {3.0f, 6.0f};
    chips->startLifetime = {0.5f, 0.9f};
    chips->startSize = {0.05f, 0.09f};
    chips->startColor = {Vec4(0.2f, 0.18f, 0.15f, 1.0f), Vec4(0.32f, 0.3f, 0.26f, 1.0f)};
    chips->gravity = kGravity;
}

struct Look {
    std::string_view path;
    void (*build)(GameObject&);
};

constexpr Look kLooks[] = {
    {"Effects/Fleshimpact", fleshImpact}, {"Effects/Surfaceimpact", surfaceImpact},
    {"Effects/Metalimpact", metalImpact}, {"Effects/Bullethole", bulletHole},
    {"Effects/Bottracer", tracer},        {"Effects/Explosion", explosion},
    {"Effects/Boardcrash", boardCrash},
};

}  // namespace

void addPoolLook(GameObject& root, std::string_view path) {
    for (const Look& look : kLooks) {
        if (look.path == path) {
            look.build(root);
            return;
        }
    }
    Log::error("Pool template '{}' has no look", std::string(path));
}

void addMuzzleFlash(GameObject& flash) {
    // Local space: the flame stays on the muzzle as the gun turns.
    auto* s = flash.addComponent<ParticleSystem>();
    s->looping = true;
    s->duration = 1.0f;
    s->rateOverTime = 30.0f;
    s->bursts = {{0.0f, 3}};
    s->maxParticles = 12;
    s->simulationSpace = SimulationSpace::Local;
    s->direction = math::kForward;
    s->spreadAngle = 15.0f;
    s->startSpeed = {1.0f, 3.0f};
    s->startLifetime = {0.04f, 0.07f};
    s->startSize = {0.3f, 0.5f};
    s->startColor = {Vec4(1.0f, 0.9f, 0.55f, 1.0f), Vec4(1.0f, 0.65f, 0.25f, 1.0f)};
    s->colorOverLifetimeEnd = Vec4(1.0f, 0.5f, 0.2f, 0.0f);
    s->sizeOverLifetimeEnd = 0.5f;
    s->blend = EffectBlend::Additive;
}

}  // namespace kestrel::content::effects
