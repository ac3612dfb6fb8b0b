/*
 * Simulates particles on the CPU against a clock of whole microseconds. LateUpdate passes the
 * frame's time to step, which ages and moves the living particles first, then has emitBetween
 * spawn those born within the step, and finally refits the bounds. Both emitBetween and emit go
 * through spawn, which enforces maxParticles and draws the start values from the system's own
 * generator. Enabled systems sit in a shared list, where each remembers its index.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace kestrel::engine {

namespace {

std::vector<ParticleSystem*>& registry() {
    static std::vector<ParticleSystem*> all;
    return all;
}

// Seeds for systems that do not set their own: a fixed sequence, so a run's effects replay too.
std::uint64_t nextSeed() {
    static std::uint64_t counter = 0;
    return 0x9E3779B97F4A7C15ULL * ++counter;
}

std::int64_t toUs(float seconds) { return std::int64_t(std::llround(double(seconds) * 1e6)); }

}  // namespace

ParticleSystem::~ParticleSystem() { unlist(); }

void ParticleSystem::Awake() { random_.reseed(randomSeed != 0 ? randomSeed : nextSeed()); }

void ParticleSystem::OnEnable() {
    if (listed_ == kNotListed) {
        listed_ = registry().size();
        registry().push_back(this);
    }
    if (playOnEnable) {
        // A pooled effect handed out again starts clean at its new place.
        clear();
        // play() returns at once while playing_ is set, and OnDisable leaves it set, so it is
        // reset here for the clock to restart at 0.
        playing_ = false;
        play();
    }
}

void ParticleSystem::OnDisable() { unlist(); }

void ParticleSystem::unlist() {
    if (listed_ == kNotListed) return;
    std::vector<ParticleSystem*>& all = registry();
    all[listed_] = all.back();
    all[listed_]->listed_ = listed_;
    all.pop_back();
    listed_ = kNotListed;
}

const std::vector<ParticleSystem*>& ParticleSystem::enabledSystems() { return registry(); }

void ParticleSystem::play() {
    if (playing_) return;
    playing_ = true;
    timeUs_ = 0;
    // Makes the next step or emit take the current position as its start, so births are not spread
    // from where the object stood in an earlier play.
    havePrevious_ = false;
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::clear() {
    particles_.clear();
    bounds_ = {};
}

bool ParticleSystem::isEmitting() const { return playing_ && (looping || timeUs_ < toUs(duration)); }

float ParticleSystem::time() const {
    const std::int64_t cycle = std::max<std::int64_t>(1, toUs(duration));
    // With a 5 s duration, 12 s on the clock reads 2 when looping and stays at 5 otherwise.
    return float(double(looping ? timeUs_ % cycle : std::min(timeUs_, cycle)) * 1e-6);
}

void ParticleSystem::emit(int count) {
    if (!havePrevious_) {
        previousOrigin_ = transform().position();
        havePrevious_ = true;
    }
    for (int i = 0; i < count; ++i) {
        if (!spawn(0.0f, 1.0f)) break;
    }
    updateBounds();
}

Vec4 ParticleSystem::colorOf(const Particle& p) const {
    // A lifetime of zero or less counts as fully aged, which avoids dividing by zero.
    const float t = p.lifetime > 0.0f ? math::clamp01(p.age / p.lifetime) : 1.0f;
    return p.startColor * glm::mix(colorOverLifetimeStart, colorOverLifetimeEnd, t);
}

float ParticleSystem::sizeOf(const Particle& p) const {
    const float t = p.lifetime > 0.0f ? math::clamp01(p.age / p.lifetime) : 1.0f;
    return p.startSize * math::lerpUnclamped(sizeOverLifetimeStart, sizeOverLifetimeEnd, t);
}

Vec3 ParticleSystem::worldPosition(const Particle& p) const {
    if (simulationSpace == SimulationSpace::World) return p.position;
    return Vec3(transform().localToWorldMatrix() * Vec4(p.position, 1.0f));
}

void ParticleSystem::LateUpdate() { step(Time::deltaUs()); }

void ParticleSystem::step(std::int64_t dtUs) {
    if (!playing_ && particles_.empty()) return;
    const float dt = float(double(dtUs) * 1e-6);
    if (dtUs > 0 && !particles_.empty()) {
        // Local velocities are in the object's axes, so world gravity is turned into them.
        const Vec3 g =
            simulationSpace == SimulationSpace::World ? gravity : math::inverse(transform().rotation()) * gravity;
        // Drag 2 over a 0.1 s step keeps 0.8 of the velocity; the floor at 0 stops a long step
        // from reversing it.
        const float keep = std::max(0.0f, 1.0f - drag * dt);
        for (std::size_t i = 0; i < particles_.size();) {
            Particle& p = particles_[i];
            p.age += dt;
            if (p.age >= p.lifetime) {
                // Swap-remove: draw order is sorted at draw time anyway.
                p = particles_.back();
                particles_.pop_back();
                // The particle swapped in has not been stepped yet, so i stays.
                continue;
            }
            p.velocity += g * dt;
            p.velocity *= keep;
            p.position += p.velocity * dt;
            ++i;
        }
    }
    if (playing_) {
        if (!havePrevious_) {
            previousOrigin_ = transform().position();
            havePrevious_ = true;
        }
        // Runs after the ageing loop, since newborns already get their age up to the step's end.
        emitBetween(timeUs_, timeUs_ + dtUs);
        timeUs_ += dtUs;
        previousOrigin_ = transform().position();
        if (!looping && timeUs_ >= toUs(duration) && particles_.empty()) playing_ = false;
    }
    updateBounds();
}

void ParticleSystem::emitBetween(std::int64_t fromUs, std::int64_t toUsTime) {
    if (toUsTime <= fromUs) return;
    const std::int64_t cycle = std::max<std::int64_t>(1, toUs(duration));
    const double span = double(toUsTime - fromUs);
    auto born = [&](double atSeconds) {
        const float age = float(double(toUsTime) * 1e-6 - atSeconds);
        const float along = float((atSeconds * 1e6 - double(fromUs)) / span);
        return spawn(std::max(0.0f, age), math::clamp01(along));
    };

    // Bursts: each fires when the clock passes its time in a cycle, [from, to).
    for (const Burst& b : bursts) {
        const std::int64_t at = toUs(b.time);
        if (at < 0 || b.count <= 0) continue;
        if (!looping) {
            if (at > cycle || at < fromUs || at >= toUsTime) continue;
            for (int i = 0; i < b.count && born(double(at) * 1e-6); ++i) {
            }
            continue;
        }
        if (at >= cycle) continue;
        // Index of the first cycle whose burst is not before fromUs, rounded up: with a 5 s cycle,
        // a burst at 1 s and a step from 5.9 to 6.1 s, k is 1 and the burst fires at 6 s.
        std::int64_t k = fromUs > at ? (fromUs - at + cycle - 1) / cycle : 0;
        for (std::int64_t t = k * cycle + at; t < toUsTime; t += cycle) {
            for (int i = 0; i < b.count && born(double(t) * 1e-6); ++i) {
            }
        }
    }

    // The rate: the j-th particle of the play is born at j / rate seconds, (from, to].
    const double rate = std::max(0.0f, rateOverTime);
    if (rate <= 0.0) return;
    const double a = double(looping ? fromUs : std::min(fromUs, cycle)) * 1e-6;
    const double z = double(looping ? toUsTime : std::min(toUsTime, cycle)) * 1e-6;
    // At 10 per second, a step from 0.25 to 0.45 s gives first 3 and last 4, born at 0.3 and 0.4
    // s. Steps share their end points, so at a constant rate none is skipped or born twice. Past a
    // one-shot's duration a equals z and the loop is empty.
    const auto first = std::int64_t(std::floor(rate * a)) + 1;
    const auto last = std::int64_t(std::floor(rate * z));
    for (std::int64_t j = first; j <= last; ++j) {
        if (!born(double(j) / rate)) break;
    }
}

bool ParticleSystem::spawn(float ageSeconds, float along) {
    if (int(particles_.size()) >= maxParticles) return false;
    // One allocation for most systems' whole life, instead of a run of doublings at the first burst.
    if (particles_.capacity() == 0) particles_.reserve(std::size_t(std::clamp(maxParticles, 1, 64)));
    Particle p;
    p.lifetime = random_.range(startLifetime.min, startLifetime.max);
    // True rather than false, as false tells the callers that the system is full and ends their
    // loops.
    if (ageSeconds >= p.lifetime) return true;  // born and gone within the step
    p.startSize = random_.range(startSize.min, startSize.max);
    p.startColor = glm::mix(startColor.min, startColor.max, random_.value());
    const float speed = random_.range(startSpeed.min, startSpeed.max);
    const Vec3 dir = randomDirection();
    const Vec3 offset = shapeRadius > 0.0f ? random_.insideUnitSphere() * shapeRadius : Vec3(0.0f);
    if (simulationSpace == SimulationSpace::World) {
        const Transform& t = transform();
        const Quat turn = t.rotation();
        // Spreads births along the path travelled during the step, so a fast emitter leaves an
        // even trail instead of clumps; the rotation is the current one throughout.
        p.position = math::lerp(previousOrigin_, t.position(), along) + turn * offset;
        p.velocity = turn * dir * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    p.age = ageSeconds;
    // Catches up the time since birth in a straight line, without gravity or drag.
    p.position += p.velocity * ageSeconds;
    particles_.push_back(p);
    return true;
}

Vec3 ParticleSystem::randomDirection() {
    Vec3 axis = math::normalized(direction);
    if (math::sqrLength(axis) == 0.0f) axis = math::kUp;
    // 180 degrees gives cosMax -1, so c can reach the whole sphere; 0 gives cosMax 1, so c is 1
    // and the result is the axis itself.
    const float cosMax = std::cos(math::clamp(spreadAngle, 0.0f, 180.0f) * math::kDeg2Rad);
    // Uniform over the cap: the cosine to the axis is uniform between 1 and cosMax.
    const float c = 1.0f - random_.value() * (1.0f - cosMax);
    const float s = std::sqrt(std::max(0.0f, 1.0f - c * c));
    const float phi = random_.range(0.0f, 6.2831853f);
    // The cross product with up vanishes as the axis nears vertical, so right is used there.
    const Vec3 side = math::normalized(math::cross(axis, std::fabs(axis.y) < 0.99f ? math::kUp : math::kRight));
    const Vec3 other = math::cross(axis, side);
    return axis * c + (side * std::cos(phi) + other * std::sin(phi)) * s;
}

void ParticleSystem::updateBounds() {
    if (particles_.empty()) {
        bounds_ = {};
        return;
    }
    const bool local = simulationSpace == SimulationSpace::Local;
    const Mat4& m = transform().localToWorldMatrix();
    Vec3 lo(0.0f), hi(0.0f);
    float reach = 0.0f;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        const Particle& p = particles_[i];
        const Vec3 w = local ? Vec3(m * Vec4(p.position, 1.0f)) : p.position;
        lo = i == 0 ? w : glm::min(lo, w);
        hi = i == 0 ? w : glm::max(hi, w);
        // The full width more than covers a square billboard's corner, about 0.71 of the width
        // from its centre; the largest reach pads the whole box.
        reach = std::max(reach, std::fabs(sizeOf(p)) + velocityStretch * math::length(p.velocity));
    }
    lo -= Vec3(reach);
    hi += Vec3(reach);
    bounds_ = {(lo + hi) * 0.5f, hi - lo};
}

}  // namespace kestrel::engine
