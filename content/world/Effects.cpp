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

// The bursts of the pooled effects: one-shot, in world space, and placed by the pool's callers
// with their +Y along the surface normal (flesh hits keep the pose they were made with). An
// effect's bursts are its rows, in order. Columns: particles; the burst's duration and when in it
// they come out (s); blending; spread (degrees) and the radius they start within; speed,
// lifetime (s) and size ranges; size at death (times the start); colour range, colour at death
// (a multiplier); gravity; drag (per second); stretch along the motion.
struct BurstLook {
    std::string_view path;
    int count;
    float duration, at;
    EffectBlend blend;
    float spread, radius;
    FloatRange speed, lifetime, size;
    float sizeEnd;
    ColorRange color;
    Vec4 colorEnd;
    Vec3 gravity;
    float drag, stretch;
};

constexpr EffectBlend kAlpha = EffectBlend::Alpha;
constexpr EffectBlend kAdditive = EffectBlend::Additive;
constexpr Vec4 kFade{1.0f, 1.0f, 1.0f, 0.0f};
constexpr Vec4 kKeep{1.0f};
constexpr Vec3 kNoGravity{0.0f};

// clang-format off
constexpr BurstLook kBursts[] = {
    // Blood: drops and a mist.
    {"Effects/Fleshimpact", 12, 0.3f, 0.0f, kAlpha, 70.0f, 0.0f, {1.5f, 3.5f}, {0.25f, 0.45f}, {0.06f, 0.12f}, 1.0f,
     {Vec4(0.45f, 0.02f, 0.02f, 0.95f), Vec4(0.75f, 0.05f, 0.04f, 1.0f)}, Vec4(0.7f, 0.7f, 0.7f, 0.0f), kGravity, 0.0f, 0.0f},
    {"Effects/Fleshimpact", 4, 0.3f, 0.0f, kAlpha, 90.0f, 0.0f, {0.3f, 0.8f}, {0.25f, 0.35f}, {0.2f, 0.3f}, 2.0f,
     {Vec4(0.6f, 0.05f, 0.05f, 0.5f), Vec4(0.7f, 0.08f, 0.06f, 0.6f)}, kFade, kNoGravity, 4.0f, 0.0f},
    // Dust and chips.
    {"Effects/Surfaceimpact", 8, 0.3f, 0.0f, kAlpha, 50.0f, 0.03f, {0.6f, 2.0f}, {0.3f, 0.45f}, {0.15f, 0.28f}, 2.5f,
     {Vec4(0.50f, 0.46f, 0.38f, 0.7f), Vec4(0.62f, 0.57f, 0.47f, 0.8f)}, kFade, Vec3(0.0f, -1.0f, 0.0f), 3.0f, 0.0f},
    {"Effects/Surfaceimpact", 5, 0.3f, 0.0f, kAlpha, 60.0f, 0.0f, {2.0f, 4.0f}, {0.3f, 0.45f}, {0.025f, 0.04f}, 1.0f,
     {Vec4(0.18f, 0.16f, 0.13f, 1.0f), Vec4(0.3f, 0.27f, 0.22f, 1.0f)}, kKeep, kGravity, 0.0f, 0.0f},
    // Sparks and a flash.
    {"Effects/Metalimpact", 14, 0.3f, 0.0f, kAdditive, 60.0f, 0.0f, {3.0f, 7.0f}, {0.15f, 0.35f}, {0.025f, 0.045f}, 1.0f,
     {Vec4(1.0f, 0.9f, 0.5f, 1.0f), Vec4(1.0f, 0.65f, 0.25f, 1.0f)}, Vec4(1.0f, 0.4f, 0.15f, 0.0f), kGravity, 1.0f, 0.03f},
    {"Effects/Metalimpact", 1, 0.1f, 0.0f, kAdditive, 25.0f, 0.0f, {0.0f, 0.0f}, {0.06f, 0.06f}, {0.35f, 0.35f}, 1.0f,
     {Vec4(1.0f, 0.85f, 0.5f, 0.9f), Vec4(1.0f, 0.85f, 0.5f, 0.9f)}, kFade, kNoGravity, 0.0f, 0.0f},
    // Fire: two dozen overlapping additive puffs, kept dim each, so the middle glows without going
    // white; smoke rising from where the fire was, a moment later, gone before the pool takes it
    // back; glowing debris.
    {"Effects/Explosion", 24, 0.5f, 0.0f, kAdditive, 180.0f, 0.5f, {2.0f, 6.0f}, {0.3f, 0.6f}, {1.2f, 2.2f}, 1.6f,
     {Vec4(1.0f, 0.6f, 0.2f, 0.45f), Vec4(0.9f, 0.32f, 0.06f, 0.4f)}, Vec4(0.5f, 0.2f, 0.1f, 0.0f), Vec3(0.0f, 1.5f, 0.0f), 3.0f, 0.0f},
    {"Effects/Explosion", 14, 0.5f, 0.05f, kAlpha, 60.0f, 0.8f, {0.5f, 2.0f}, {1.2f, 1.8f}, {1.5f, 2.5f}, 2.2f,
     {Vec4(0.2f, 0.19f, 0.18f, 0.7f), Vec4(0.36f, 0.34f, 0.31f, 0.6f)}, kFade, Vec3(0.0f, 0.8f, 0.0f), 1.0f, 0.0f},
    {"Effects/Explosion", 18, 0.5f, 0.0f, kAdditive, 75.0f, 0.0f, {6.0f, 14.0f}, {0.5f, 1.0f}, {0.06f, 0.1f}, 1.0f,
     {Vec4(1.0f, 0.8f, 0.4f, 1.0f), Vec4(1.0f, 0.55f, 0.2f, 1.0f)}, Vec4(1.0f, 0.3f, 0.1f, 0.0f), kGravity, 0.0f, 0.02f},
    // The board's crash: dust and chips.
    {"Effects/Boardcrash", 20, 0.5f, 0.0f, kAlpha, 70.0f, 0.6f, {1.0f, 4.0f}, {0.8f, 1.5f}, {0.6f, 1.2f}, 2.5f,
     {Vec4(0.55f, 0.5f, 0.4f, 0.6f), Vec4(0.68f, 0.62f, 0.5f, 0.7f)}, kFade, Vec3(0.0f, -0.5f, 0.0f), 2.5f, 0.0f},
    {"Effects/Boardcrash", 10, 0.5f, 0.0f, kAlpha, 60.0f, 0.0f, {3.0f, 6.0f}, {0.5f, 0.9f}, {0.05f, 0.09f}, 1.0f,
     {Vec4(0.2f, 0.18f, 0.15f, 1.0f), Vec4(0.32f, 0.3f, 0.26f, 1.0f)}, kKeep, kGravity, 0.0f, 0.0f},
};
// clang-format on

void addBurst(GameObject& on, const BurstLook& look) {
    auto* s = on.addComponent<ParticleSystem>();
    s->looping = false;
    s->duration = look.duration;
    s->rateOverTime = 0.0f;
    s->bursts = {{look.at, look.count}};
    s->maxParticles = look.count;
    s->simulationSpace = SimulationSpace::World;
    s->direction = math::kUp;
    s->blend = look.blend;
    s->spreadAngle = look.spread;
    s->shapeRadius = look.radius;
    s->startSpeed = look.speed;
    s->startLifetime = look.lifetime;
    s->startSize = look.size;
    s->sizeOverLifetimeEnd = look.sizeEnd;
    s->startColor = look.color;
    s->colorOverLifetimeEnd = look.colorEnd;
    s->gravity = look.gravity;
    s->drag = look.drag;
    s->velocityStretch = look.stretch;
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

void explosionSound(GameObject& root) {
    // Heard from where it happens, each time the pool shows it.
    auto* blast = root.addComponent<AudioSource>();
    blast->clip = sounds::explosion();
    blast->playOnAwake = true;
    blast->spatialBlend = 1.0f;
    blast->minDistance = 8.0f;
    blast->maxDistance = 400.0f;
}

// The parts of the pooled effects that are not bursts; they come before an effect's bursts.
struct Part {
    std::string_view path;
    void (*build)(GameObject&);
};

constexpr Part kParts[] = {
    {"Effects/Bullethole", bulletHole},
    {"Effects/Bottracer", tracer},
    {"Effects/Explosion", explosionSound},
};

}  // namespace

void addPoolLook(GameObject& root, std::string_view path) {
    bool found = false;
    for (const Part& part : kParts) {
        if (part.path == path) {
            part.build(root);
            found = true;
        }
    }
    for (const BurstLook& look : kBursts) {
        if (look.path == path) {
            addBurst(root, look);
            found = true;
        }
    }
    if (!found) Log::error("Pool template '{}' has no look", std::string(path));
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

ParticleSystem* addWaterSplash(GameObject& on) {
    // World space: the spray stays behind as the swimmer moves on, so a swim leaves a wake.
    auto* s = on.addComponent<ParticleSystem>();
    s->playOnEnable = false;
    s->looping = true;
    s->duration = 1.0f;
    s->rateOverTime = 28.0f;
    s->maxParticles = 40;
    s->simulationSpace = SimulationSpace::World;
    s->direction = math::kUp;
    s->spreadAngle = 35.0f;
    s->shapeRadius = 0.45f;
    s->startSpeed = {1.2f, 2.6f};
    s->startLifetime = {0.35f, 0.6f};
    s->startSize = {0.12f, 0.3f};
    s->sizeOverLifetimeEnd = 1.8f;
    s->startColor = {Vec4(0.85f, 0.93f, 1.0f, 0.75f), Vec4(1.0f, 1.0f, 1.0f, 0.9f)};
    s->colorOverLifetimeEnd = kFade;
    s->gravity = kGravity;
    return s;
}

ParticleSystem* addWaterRipple(GameObject& on) {
    // Flat on the water, growing from the body outwards and fading: slow rings round a swimmer
    // at rest, a trail of them behind one on the move.
    auto* s = on.addComponent<ParticleSystem>();
    s->playOnEnable = false;
    s->looping = true;
    s->duration = 1.0f;
    s->rateOverTime = 2.5f;
    s->maxParticles = 8;
    s->simulationSpace = SimulationSpace::World;
    s->horizontal = true;
    s->spreadAngle = 0.0f;
    s->shapeRadius = 0.1f;
    s->startSpeed = {0.0f, 0.0f};
    s->startLifetime = {2.2f, 2.6f};
    s->startSize = {0.8f, 1.0f};
    s->sizeOverLifetimeEnd = 3.5f;
    s->startColor = {Vec4(0.8f, 0.9f, 1.0f, 0.3f), Vec4(0.9f, 0.95f, 1.0f, 0.4f)};
    s->colorOverLifetimeEnd = kFade;
    return s;
}

}  // namespace kestrel::content::effects
