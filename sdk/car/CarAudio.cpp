/*
 * Turns the controller's state into sound each frame: Update reads engine load, speed and skid,
 * eases load and skid, and sets pitch and volume on the two sources. It runs on unscaled time, so
 * with the time scale at 0 the engine stops at once while a squeal still fades out.
 */
#include "sdk/car/CarAudio.h"

#include "engine/core/Time.h"
#include "sdk/car/CarController.h"
#include "sdk/car/CarSounds.h"

#include <algorithm>
#include <cmath>

namespace kestrel::sdk::car {

using namespace engine;

namespace {

// The share of the way easings of these rates cover in dt.
float eased(float rate, float dt) {
    return 1.0f - std::exp(-rate * dt);
}

void setPlaying(AudioSource& s, bool on, AudioClipPtr (*clip)()) {
    if (on && !s.isPlaying()) {
        if (!s.clip) s.clip = clip();
        s.loop = true;
        s.play();
    }
    if (!on && s.isPlaying()) s.stop();
}

}  // namespace

float CarAudio::enginePitch(float speedShare, float throttle) const {
    const int n = std::max(gears, 1);
    float through = math::clamp01(speedShare) * float(n);
    // At top speed with 4 gears, through is 4; the cap keeps gear at 3 with inGear at 1 instead of
    // dropping into a fifth gear.
    int gear = std::min(int(through), n - 1);
    float inGear = math::clamp01(through - float(gear));
    // Each gear starts a little higher than the last began, so the whole run still climbs.
    float floor = float(gear) / float(n) * 0.5f;
    float rev = floor + (1.0f - floor) * inGear;
    // With the default settings and no throttle, half speed begins gear index 2: rev is 0.25 and
    // the pitch 0.8 + 1.4 * 0.25 = 1.15, down from nearly 2.2 just before the change.
    return idlePitch + (topPitch - idlePitch) * rev + 0.15f * math::clamp01(throttle);
}

float CarAudio::engineVolume(float throttle) const {
    return math::lerp(idleVolume, throttleVolume, throttle);
}

void CarAudio::Update() {
    const CarController* c = car.get();
    const float dt = Time::unscaledDeltaTime();
    const bool running = c && c->isActiveAndEnabled() && c->engineRunning() && Time::timeScale() > 0.0f;
    if (AudioSource* s = engineSource.get()) {
        setPlaying(*s, running, &engineLoop);
        if (running) {
            throttle_ = math::lerp(throttle_, c->engineLoad(), eased(8.0f, dt));
            float share = c->maxSpeed > 0.0f ? std::abs(c->forwardSpeed()) / c->maxSpeed : 0.0f;
            s->pitch = enginePitch(share, throttle_);
            s->volume = engineVolume(throttle_);
        } else {
            throttle_ = 0.0f;
        }
    }
    if (AudioSource* s = skidSource.get()) {
        float target = c && c->isActiveAndEnabled() && Time::timeScale() > 0.0f ? c->skid() : 0.0f;
        // Quick to start, a little slower to die away.
        skid_ = math::lerp(skid_, target, eased(target > skid_ ? 20.0f : 8.0f, dt));
        // Easing alone only creeps towards 0, so without this cut the source would go on looping
        // at a volume too low to hear.
        if (target <= 0.0f && skid_ < 0.02f) skid_ = 0.0f;
        setPlaying(*s, skid_ > 0.0f, &skidLoop);
        s->volume = skidVolume * skid_;
        s->pitch = 0.9f + 0.2f * skid_;
    }
}

// Update, which would otherwise stop the loops, does not run while the component is disabled.
void CarAudio::OnDisable() {
    if (AudioSource* s = engineSource.get()) s->stop();
    if (AudioSource* s = skidSource.get()) s->stop();
    throttle_ = 0.0f;
    skid_ = 0.0f;
}

}  // namespace kestrel::sdk::car
