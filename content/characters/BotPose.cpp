/*
 * Poses a bot from its animator's parameters, keeping phases, blends and timers between
 * evaluations. Each evaluation reads the parameters, advances the state by dt, builds a full-body
 * pose, then lays a rifle pose over the upper body by the weight of layer 1. The state belongs to
 * one driver, so two animators sharing a driver would advance each other's phases.
 */
#include "content/characters/BotPose.h"

#include "content/characters/BodyPose.h"
#include "content/characters/PoseLibrary.h"

#include <memory>

namespace kestrel::content::characters {

using engine::Animator;
namespace math = engine::math;

namespace {

using poses::approach;
using poses::kAirRate;
using poses::kBreathsPerSecond;
using poses::kCrouchRate;
using poses::kStrokesPerSecond;
using poses::kSwimRate;
using Id = Animator::ParamId;

// Resolved once for every bot driver.
struct Params {
    Id normalmode = Animator::parameterId("Normalmode");
    Id crouchmode = Animator::parameterId("Crouchmode");
    Id inWater = Animator::parameterId("InWater");
    Id jump = Animator::parameterId("Jump");
    Id rifleFire = Animator::parameterId("RifleFire");
    Id rifleReload = Animator::parameterId("RifleReload");
    Id vertical = Animator::parameterId("Vertical");
    Id horizontal = Animator::parameterId("Horizontal");
    Id throwgrenade = Animator::parameterId("Throwgrenade");
};

const Params& params() {
    static const Params p;
    return p;
}

constexpr float kShotsPerSecond = 8.0f;
constexpr float kReloadSeconds = 1.6f;
constexpr float kThrowSeconds = 0.9f;

struct BotPoseState {
    std::uint32_t rebindCount = 0;
    float cycle = 0.0f;
    float breath = 0.0f;
    float stroke = 0.0f;
    float crouch = 0.0f;
    float swimming = 0.0f;
    float air = 0.0f;
    float shots = 0.0f;      // shots since RifleFire was set; the fraction is the current kick's age
    float reload = 0.0f;     // magazine changes since RifleReload was set
    float throwing = -1.0f;  // seconds into a throw; < 0 none
};

void evaluate(BotPoseState& s, Animator& a, float dt) {
    // A rebound animator starts afresh. Without storing the new count the state would be wiped at
    // every evaluation.
    if (a.rebindCount() != s.rebindCount) {
        s = BotPoseState{};
        s.rebindCount = a.rebindCount();
    }
    const Params& p = params();
    const RigMeasures rig = RigMeasures::of(a);

    // A trigger during a throw restarts it. The timer also runs while the upper layer has no
    // weight, so a throw can pass unseen.
    if (a.consumeTrigger(p.throwgrenade)) s.throwing = 0.0f;
    if (s.throwing >= 0.0f) {
        s.throwing += dt;
        if (s.throwing >= kThrowSeconds) s.throwing = -1.0f;
    }
    // Normalmode wins over Crouchmode: a bot that stands up may not have cleared the other.
    const bool crouched = a.getBool(p.crouchmode) && !a.getBool(p.normalmode);
    s.crouch = approach(s.crouch, crouched, kCrouchRate, dt);
    s.swimming = approach(s.swimming, a.getBool(p.inWater), kSwimRate, dt);
    s.air = approach(s.air, a.getBool(p.jump), kAirRate, dt);
    const bool firing = a.getBool(p.rifleFire);
    s.shots = firing ? s.shots + dt * kShotsPerSecond : 0.0f;
    const bool reloading = a.getBool(p.rifleReload);
    s.reload = reloading ? s.reload + dt / kReloadSeconds : 0.0f;

    const float h = a.getFloat(p.horizontal);
    const float v = a.getFloat(p.vertical);
    // Speed is needed before the phase can advance, so the gait is taken once at phase 0 for its
    // speed and again below at the new phase.
    const float speed = poses::gaitOf(h, v, 0.0f).speed;
    s.cycle = math::repeat(s.cycle + dt * poses::cadence(speed, s.crouch, 0.0f), 1.0f);
    s.breath = math::repeat(s.breath + dt * kBreathsPerSecond, 1.0f);
    s.stroke = math::repeat(s.stroke + dt * kStrokesPerSecond, 1.0f);
    const poses::Gait gait = poses::gaitOf(h, v, s.cycle);

    // The base layer counts fully whatever its written weight.
    BodyPose body = poses::locomotion(rig, gait, s.crouch);
    body.add(poses::breathing(s.breath), 1.0f - gait.speed);
    body.blend(poses::swimming(rig, s.stroke, gait.speed), s.swimming);
    // Scaled by what swimming leaves over, so a swimmer with Jump set keeps its strokes.
    body.blend(poses::airborne(0.3f), s.air * (1.0f - s.swimming));

    // The overlays go on a copy, so the layer weight fades rifle, kick, reload and throw together.
    BodyPose upper = body;
    upper.blend(poses::rifleArms(0.0f), 1.0f, BoneMask::Arms);
    // The kick starts at 1 and dies away within each shot: after 0.3 s of fire shots is 2.4, so
    // the kick is 0.6.
    if (firing) upper.add(poses::recoil(1.0f - (s.shots - float(int(s.shots)))));
    if (reloading) upper.add(poses::reload(s.reload - float(int(s.reload))));
    if (s.throwing >= 0.0f) upper.add(poses::throwGrenade(s.throwing / kThrowSeconds));
    // The mask drops whatever the overlays did to hips, spine and legs, leaving the step cycle
    // intact.
    body.blend(upper, a.effectiveLayerWeight(1) * (1.0f - s.swimming), BoneMask::UpperBody);
    body.applyTo(a);
}

}  // namespace

Animator::PoseDriver makeBotPose() {
    params();  // names resolved here, not in the first frame
    // Copies of the driver share this state through the pointer.
    auto state = std::make_shared<BotPoseState>();
    return [state](Animator& animator, float dt) { evaluate(*state, animator, dt); };
}

}  // namespace kestrel::content::characters
