#pragma once
// Car stand-in (see Car.h): the car's engine and tyre sounds, on two looping sources of its own.
// While the engine runs, its note rises with the road speed through four gears (dropping back at
// each change), a touch higher under throttle, and grows louder with the throttle. The tyres
// squeal as loud as the controller says they slide (skid()), and fall silent when they grip.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace kestrel::sdk::car {

class CarController;

class CarAudio final : public engine::Component {
  public:
    engine::Ref<CarController> car;
    engine::Ref<engine::AudioSource> engineSource;
    engine::Ref<engine::AudioSource> skidSource;

    /// The engine's pitch at idle and at the top of each gear; volumes off and on the throttle.
    float idlePitch = 0.8f;
    float topPitch = 2.2f;
    int gears = 4;
    float idleVolume = 0.35f;
    float throttleVolume = 0.8f;
    float skidVolume = 0.7f;

    /// Starts, stops and tunes the sources (a source without a clip gets the package's own).
    void Update() override;
    void OnDisable() override;

    /// The pitch and volume the engine's note is heading for at a speed (share of top speed,
    /// 0..1) and throttle (0..1).
    float enginePitch(float speedShare, float throttle) const;
    float engineVolume(float throttle) const;

  private:
    float throttle_ = 0.0f;  // eased, so the note does not jump with the pedal
    float skid_ = 0.0f;
};

}  // namespace kestrel::sdk::car
