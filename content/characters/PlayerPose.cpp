/*
 * Poses the player from the animator's bools, floats and triggers. Each evaluation consumes the
 * triggers, advances timers and blends, then builds one pose: locomotion first, the states that
 * replace it next, the rifle arms after those and the one-shot motions on top. State is kept per
 * driver, and the driver also writes one parameter back, the lowercase "jump" bool.
 */
#include "content/characters/PlayerPose.h"

#include "content/characters/BodyPose.h"
#include "content/characters/PoseLibrary.h"

#include <array>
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

// Resolved once for every player driver.
struct Params {
    Id horizontal = Animator::parameterId("Horizontal");
    Id vertical = Animator::parameterId("Vertical");
    Id idlemode = Animator::parameterId("Idlemode");
    Id crouchmode = Animator::parameterId("Crouchmode");
    Id pronemode = Animator::parameterId("Pronemode");
    Id isprone = Animator::parameterId("Isprone");
    Id equipped = Animator::parameterId("Equipped");
    // Differs from the "Jump" trigger below by case alone: this is the bool state that the trigger
    // switches on for a while.
    Id jumping = Animator::parameterId("jump");
    Id fall = Animator::parameterId("Fall");
    Id land = Animator::parameterId("Land");
    Id swimmode = Animator::parameterId("Swimmode");
    Id jump = Animator::parameterId("Jump");
    Id idle = Animator::parameterId("Idle");
    Id crouch = Animator::parameterId("Crouch");
    Id prone = Animator::parameterId("Prone");
    Id fire = Animator::parameterId("Fire");
    Id reload = Animator::parameterId("Reload");
    Id showEquip = Animator::parameterId("Showequiptrigger");
    Id showUnequip = Animator::parameterId("Showunequiptrigger");
    Id throwGrenade = Animator::parameterId("Idlethrowgrenade");
    Id backflip = Animator::parameterId("Backflipnow");
};

const Params& params() {
    static const Params p;
    return p;
}

enum class Stance { Standing, Crouched, Prone };
// The order is shared by kOneShotSeconds, the oneShot timers and the starts list in readTriggers;
// a new motion needs an entry at the same place in each.
enum OneShot { kRecoil, kReload, kEquip, kUnequip, kThrow, kBackflip, kOneShotCount };
constexpr std::array<float, kOneShotCount> kOneShotSeconds = {0.15f, 1.2f, 0.6f, 0.6f, 0.9f, 1.0f};
constexpr float kJumpSeconds = 0.6f;

// The player's own blend rates, in full blends per second.
constexpr float kProneRate = 2.5f;
// A full change takes 1 / rate seconds: 0.4 for prone, 0.25 for equipping, 0.125 for landing.
constexpr float kEquipRate = 4.0f;
constexpr float kLandRate = 8.0f;

struct PlayerPoseState {
    std::uint32_t rebindCount = 0;
    float cycle = 0.0f;  // step cycle phase
    float breath = 0.0f;
    float stroke = 0.0f;  // swim stroke phase
    float crouch = 0.0f;  // stance and state blends, 0..1
    float prone = 0.0f;
    float swimming = 0.0f;
    float equip = 0.0f;
    float air = 0.0f;
    float falling = 0.0f;
    float land = 0.0f;
    Stance latched = Stance::Standing;                                    // from the stance triggers
    float jumpLeft = 0.0f;                                                // seconds of the "jump" state we set
    // Every entry needs its own -1: one left out would be 0, which counts as a motion that has
    // just begun.
    std::array<float, kOneShotCount> oneShot = {-1, -1, -1, -1, -1, -1};  // seconds in; < 0 idle
};

// Runs before advance, so a motion triggered now already moves in this evaluation. Triggers are
// consumed even where the pose won't show them.
void readTriggers(PlayerPoseState& s, Animator& a) {
    const Params& p = params();
    if (a.consumeTrigger(p.jump)) {
        s.jumpLeft = kJumpSeconds;
        a.setBool(p.jumping, true);
    }
    // With several stance triggers pending at once the last test wins, so prone beats crouch and
    // crouch beats idle.
    if (a.consumeTrigger(p.idle)) s.latched = Stance::Standing;
    if (a.consumeTrigger(p.crouch)) s.latched = Stance::Crouched;
    if (a.consumeTrigger(p.prone)) s.latched = Stance::Prone;
    const std::array<Id, kOneShotCount> starts = {p.fire,        p.reload,       p.showEquip,
                                                  p.showUnequip, p.throwGrenade, p.backflip};
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // Firing again mid-kick starts the kick over instead of adding a second one.
        if (a.consumeTrigger(starts[i])) s.oneShot[i] = 0.0f;
    }
}

void advance(PlayerPoseState& s, Animator& a, float dt, float speed) {
    const Params& p = params();
    // The bool is cleared only when this timer runs out, so a "jump" set by other code while no
    // timer runs is left alone.
    if (s.jumpLeft > 0.0f) {
        s.jumpLeft -= dt;
        if (s.jumpLeft <= 0.0f) {
            s.jumpLeft = 0.0f;
            a.setBool(p.jumping, false);
        }
    }
    for (std::size_t i = 0; i < s.oneShot.size(); ++i) {
        if (s.oneShot[i] < 0.0f) continue;
        s.oneShot[i] += dt;
        if (s.oneShot[i] >= kOneShotSeconds[i]) s.oneShot[i] = -1.0f;
    }

    // The mode bools override the latched stance without changing it: with crouch latched,
    // Pronemode lays the player down, and clearing it brings the crouch back.
    Stance stance = s.latched;
    if (a.getBool(p.pronemode) || a.getBool(p.isprone)) {
        stance = Stance::Prone;
    } else if (a.getBool(p.crouchmode)) {
        stance = Stance::Crouched;
    } else if (a.getBool(p.idlemode)) {
        stance = Stance::Standing;
    }
    const bool falling = a.getBool(p.fall);
    s.crouch = approach(s.crouch, stance == Stance::Crouched, kCrouchRate, dt);
    s.prone = approach(s.prone, stance == Stance::Prone, kProneRate, dt);
    s.swimming = approach(s.swimming, a.getBool(p.swimmode), kSwimRate, dt);
    s.equip = approach(s.equip, a.getBool(p.equipped), kEquipRate, dt);
    // Falling counts as being in the air, so walking off a ledge needs no jump.
    s.air = approach(s.air, a.getBool(p.jumping) || falling, kAirRate, dt);
    s.falling = approach(s.falling, falling, kAirRate, dt);
    s.land = approach(s.land, a.getBool(p.land), kLandRate, dt);

    // Cadence uses the crouch and prone blends just updated, so the steps change pace gradually
    // with the stance.
    s.cycle = math::repeat(s.cycle + dt * poses::cadence(speed, s.crouch, s.prone), 1.0f);
    s.breath = math::repeat(s.breath + dt * kBreathsPerSecond, 1.0f);
    s.stroke = math::repeat(s.stroke + dt * kStrokesPerSecond, 1.0f);
}

void evaluate(PlayerPoseState& s, Animator& a, float dt) {
    // A rebind drops every blend, timer and latched stance; keeping the new count stops this from
    // repeating at each evaluation.
    if (a.rebindCount() != s.rebindCount) {
        s = PlayerPoseState{};
        s.rebindCount = a.rebindCount();
    }
    const Params& p = params();
    const RigMeasures rig = RigMeasures::of(a);
    readTriggers(s, a);
    const float h = a.getFloat(p.horizontal);
    const float v = a.getFloat(p.vertical);
    // Only the speed is wanted here, and it has to be known before the cycle can advance; the gait
    // for the pose is taken afterwards at the new phase.
    advance(s, a, dt, poses::gaitOf(h, v, 0.0f).speed);
    const poses::Gait gait = poses::gaitOf(h, v, s.cycle);

    BodyPose body = poses::locomotion(rig, gait, s.crouch);
    body.add(poses::breathing(s.breath), 1.0f - gait.speed);
    // Each blend covers the ones before it by its weight, so prone hides the crouch and swimming
    // hides both. Air and landing come later and are therefore scaled by dry, or they would show
    // through the strokes.
    body.blend(poses::prone(rig, gait), s.prone);
    body.blend(poses::swimming(rig, s.stroke, gait.speed), s.swimming);
    const float dry = 1.0f - s.swimming;
    body.blend(poses::airborne(s.falling), s.air * dry);
    body.blend(poses::landing(rig), s.land * dry);

    // Layer 1 holds the rifle standing or crouched, layer 2 lying down.
    const float rifle = math::lerp(a.effectiveLayerWeight(1), a.effectiveLayerWeight(2), s.prone);
    // Halfway changes mix the two layers: prone at 0.25 with weights 1 and 0.6 gives 0.9.
    // Unequipping or swimming fades the hold to nothing, and the masked blend leaves the rest of
    // the body alone.
    body.blend(poses::rifleArms(s.prone), s.equip * rifle * dry, BoneMask::Arms);

    // Valid only for a running motion, as an idle timer is negative; hence the test before each
    // use.
    auto progress = [&](OneShot o) { return s.oneShot[o] / kOneShotSeconds[o]; };
    // Recoil fades as it ages: 0.05 s into its 0.15 s it still has two thirds. The one-shots are
    // added unmasked and at full strength, whatever the layer weights.
    if (s.oneShot[kRecoil] >= 0.0f) body.add(poses::recoil(1.0f - progress(kRecoil)));
    if (s.oneShot[kReload] >= 0.0f) body.add(poses::reload(progress(kReload)));
    if (s.oneShot[kEquip] >= 0.0f) body.add(poses::drawWeapon(progress(kEquip)));
    // Putting the weapon away plays the same motion as drawing it, also forwards.
    if (s.oneShot[kUnequip] >= 0.0f) body.add(poses::drawWeapon(progress(kUnequip)));
    if (s.oneShot[kThrow] >= 0.0f) body.add(poses::throwGrenade(progress(kThrow)));
    if (s.oneShot[kBackflip] >= 0.0f) body.add(poses::backflip(rig, progress(kBackflip)));
    body.applyTo(a);
}

}  // namespace

Animator::PoseDriver makePlayerPose() {
    params();  // names resolved here, not in the first frame
    // Held by pointer so that the lambda can change it without being mutable, and so that copies
    // of the driver continue the same motion.
    auto state = std::make_shared<PlayerPoseState>();
    return [state](Animator& animator, float dt) { evaluate(*state, animator, dt); };
}

}  // namespace kestrel::content::characters
