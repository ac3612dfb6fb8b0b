/*
 * Poses a character's bones each frame and then bends its limbs towards IK goals. While enabled,
 * an animator is registered with AnimationSystem, which calls evaluate. There the pose driver
 * writes offsets from the rest pose that setBone recorded, and bones it left alone go back to
 * rest. The IK pass then clears the old goals, lets the components on the same object set new ones
 * in OnAnimatorIK, and solves each limb. Parameters, triggers and layer weights are kept beside
 * this as plain storage.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/TwoBoneIk.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <map>
#include <string>
#include <utility>

namespace kestrel::engine {
namespace {

// A limb from its root to its tip; the end bone is the one brought to the goal.
struct Chain {
    HumanBone upper, lower, end;
};

// Looked up by goal, so the rows must stay in the order of the AvatarIKGoal values.
constexpr std::array<Chain, kAvatarIKGoalCount> kChains = {{
    {HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot},
    {HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot},
    {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
    {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand},
}};

// Feet first, then hands: a fixed order, so results never depend on the order goals were set.
constexpr std::array<AvatarIKGoal, kAvatarIKGoalCount> kSolveOrder = {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot,
                                                                      AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand};

}  // namespace

// Ids are shared by all animators: a name gives the same id everywhere, so callers can look it up
// once and keep it.
Animator::ParamId Animator::parameterId(std::string_view name) {
    // Main thread only, like every animator call. Ids start at 0 and never change.
    static std::map<std::string, std::uint32_t, std::less<>> ids;
    auto it = ids.find(name);
    // The new id is the number of names known before it, so the third name gets 2.
    if (it == ids.end()) it = ids.emplace(std::string(name), std::uint32_t(ids.size())).first;
    return ParamId{it->second};
}

// Grows the storage on demand: id 5 on an empty animator makes six entries, the others at their
// defaults. A later call may move the entries, so the reference must not be kept.
Animator::Param& Animator::slot(ParamId id) {
    if (id.index >= params_.size()) params_.resize(std::size_t(id.index) + 1);
    return params_[id.index];
}

// Reading never grows the storage. A parameter not yet set reads as false here, and as 0 in the
// number getters.
bool Animator::getBool(ParamId id) const {
    const Param* p = find(id);
    return p && p->b;
}

float Animator::getFloat(ParamId id) const {
    const Param* p = find(id);
    return p ? p->f : 0.0f;
}

int Animator::getInteger(ParamId id) const {
    const Param* p = find(id);
    return p ? p->i : 0;
}

bool Animator::isTriggerSet(ParamId id) const {
    const Param* p = find(id);
    return p && p->trigger;
}

void Animator::setFloat(ParamId id, float value, float dampTime, float deltaTime) {
    // Written as a negation so that NaN is refused as well. A zero step, as in a paused game,
    // leaves value and velocity untouched.
    if (!(deltaTime > 0.0f)) return;
    Param& p = slot(id);
    // The velocity is kept with the parameter between calls, so the value approaches its target
    // smoothly only if this is called every frame.
    p.f = math::smoothDamp(p.f, value, p.velocity, dampTime, deltaTime);
}

void Animator::resetTrigger(ParamId id) {
    if (id.index < params_.size()) params_[id.index].trigger = false;
}

// Reads and clears in one step, so a set trigger answers true once and the first caller takes it.
bool Animator::consumeTrigger(ParamId id) {
    if (id.index >= params_.size() || !params_[id.index].trigger) return false;
    params_[id.index].trigger = false;
    return true;
}

void Animator::setLayerWeight(int layer, float weight) {
    if (layer < 0) return;
    // Layers skipped over get weight 0: setting layer 3 when only layer 0 exists leaves 1 and 2
    // without weight.
    if (std::size_t(layer) >= layerWeights_.size()) layerWeights_.resize(std::size_t(layer) + 1, 0.0f);
    layerWeights_[std::size_t(layer)] = math::clamp01(weight);
}

float Animator::layerWeight(int layer) const {
    if (layer < 0 || std::size_t(layer) >= layerWeights_.size()) return 0.0f;
    return layerWeights_[std::size_t(layer)];
}

void Animator::setLayerIKPass(int layer, bool on) {
    if (layer < 0) return;
    if (std::size_t(layer) >= layerIKPass_.size()) layerIKPass_.resize(std::size_t(layer) + 1, false);
    layerIKPass_[std::size_t(layer)] = on;
}

bool Animator::layerIKPass(int layer) const {
    return layer >= 0 && std::size_t(layer) < layerIKPass_.size() && layerIKPass_[std::size_t(layer)];
}

void Animator::setBone(HumanBone bone, Transform* transform) {
    Bone& b = bones_[index(bone)];
    b = Bone{};
    // A return to rest still due belonged to the previous transform and must not be applied to the
    // new one.
    restDue_[index(bone)] = 0;
    if (!transform) return;
    b.transform = transform;
    // The rest pose is whatever the transform holds at this moment, so bones must be bound before
    // anything poses them.
    b.restPosition = transform->localPosition();
    b.restRotation = transform->localRotation();
}

Transform* Animator::getBoneTransform(HumanBone bone) const {
    // While the driver runs, the bone may still hold last frame's pose. Settling it first gives
    // the caller the rest pose, and what the caller then writes is not overwritten after the
    // driver.
    if (restDue_[index(bone)]) settleRest(index(bone));
    return bones_[index(bone)].transform.get();
}

void Animator::setBoneRotationOffset(HumanBone bone, const Quat& offset) {
    const Bone& b = bones_[index(bone)];
    // Only the rotation's mark is cleared; the position still returns to rest unless the driver
    // sets it too.
    restDue_[index(bone)] &= std::uint8_t(~kRestRotation);
    // Multiplied on the right, the offset turns the bone about its own rest axes, not its
    // parent's. Offsets start from rest each time, so they do not add up.
    if (Transform* t = b.transform.get()) t->setLocalRotation(b.restRotation * offset);
}

void Animator::setBonePositionOffset(HumanBone bone, const Vec3& offset) {
    const Bone& b = bones_[index(bone)];
    restDue_[index(bone)] &= std::uint8_t(~kRestPosition);
    if (Transform* t = b.transform.get()) t->setLocalPosition(b.restPosition + offset);
}

void Animator::setBoneOffsets(HumanBone bone, const Quat& rotationOffset, const Vec3& positionOffset) {
    const Bone& b = bones_[index(bone)];
    restDue_[index(bone)] = 0;
    if (Transform* t = b.transform.get()) {
        t->setLocalPositionAndRotation(b.restPosition + positionOffset, b.restRotation * rotationOffset);
    }
}

void Animator::resetPose() {
    restDue_.fill(0);
    for (const Bone& b : bones_) {
        if (Transform* t = b.transform.get()) t->setLocalPositionAndRotation(b.restPosition, b.restRotation);
    }
}

void Animator::settleRest(std::size_t bone) const {
    const std::uint8_t due = restDue_[bone];
    restDue_[bone] = 0;
    const Bone& b = bones_[bone];
    Transform* t = b.transform.get();
    if (!t) return;
    // Only the parts still marked are written: a bone the driver has just rotated gets its rest
    // position back and keeps the new rotation.
    if (due == (kRestPosition | kRestRotation)) {
        t->setLocalPositionAndRotation(b.restPosition, b.restRotation);
    } else if (due == kRestPosition) {
        t->setLocalPosition(b.restPosition);
    } else if (due == kRestRotation) {
        t->setLocalRotation(b.restRotation);
    }
}

void Animator::settleRest() const {
    for (std::size_t i = 0; i < restDue_.size(); ++i) {
        if (restDue_[i]) settleRest(i);
    }
}

void Animator::rebind() {
    // The entries are reset but not removed. Bones and the layers' IK switches are kept, while
    // layers above the first lose their weight.
    for (Param& p : params_) p = Param{};
    layerWeights_.assign(1, 1.0f);
    goals_ = {};
    resetPose();
    ++rebindCount_;
}

// Counts only for the IK pass under way: ikPass clears all goals first, so this belongs in
// OnAnimatorIK and must be repeated each frame, together with a weight above 0.
void Animator::setIKPosition(AvatarIKGoal goal, const Vec3& position) {
    Goal& g = goals_[index(goal)];
    g.position = position;
    g.hasPosition = true;
}

void Animator::setIKRotation(AvatarIKGoal goal, const Quat& rotation) {
    Goal& g = goals_[index(goal)];
    g.rotation = glm::normalize(rotation);
    g.hasRotation = true;
}

void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_[index(goal)].positionWeight = math::clamp01(weight);
}

void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_[index(goal)].rotationWeight = math::clamp01(weight);
}

void Animator::evaluate(float dt) {
    if (!isActiveAndEnabled()) return;
    if (poseDriver) {
        // Marks every bone as due instead of resetting it now, so a bone the driver sets is
        // written once and not twice.
        restDue_.fill(kRestPosition | kRestRotation);
        // Held aside while it runs, so that a driver replacing itself does not destroy the
        // callable it is running in; a move, so nothing is allocated per frame.
        PoseDriver driver = std::move(poseDriver);
        poseDriver = nullptr;
        // A speed of 0 or less gives a step of 0: the driver still poses, but its time stands
        // still.
        driver(*this, dt * (speed > 0.0f ? speed : 0.0f));
        // A driver that installed a successor leaves this field filled; the successor is kept and
        // first runs at the next evaluation.
        if (!poseDriver) poseDriver = std::move(driver);
        settleRest();
    }
    ikPass();
}

void Animator::ikPass() {
    for (Goal& g : goals_) {
        g.positionWeight = 0.0f;
        g.rotationWeight = 0.0f;
        g.hasPosition = false;
        g.hasRotation = false;
    }
    const auto& components = gameObject().components();
    // Each layer with IK on calls the hooks once, in rising order, so for the same goal a later
    // layer's values replace an earlier one's. The limbs are solved once, after all layers.
    for (std::size_t layer = 0; layer < layerIKPass_.size(); ++layer) {
        if (!layerIKPass_[layer]) continue;
        // By index: a hook may add components to this object.
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (c->isActiveAndEnabled()) c->OnAnimatorIK(int(layer));
        }
    }
    if (!isActiveAndEnabled()) return;  // a hook turned the animator off: its pose stays as it is
    for (AvatarIKGoal goal : kSolveOrder) solveGoal(goal);
}

void Animator::solveGoal(AvatarIKGoal goal) {
    const Goal& g = goals_[index(goal)];
    const bool move = g.hasPosition && g.positionWeight > 0.0f;
    const bool turn = g.hasRotation && g.rotationWeight > 0.0f;
    if (!move && !turn) return;
    const Chain& chain = kChains[index(goal)];
    Transform* upper = getBoneTransform(chain.upper);
    Transform* lower = getBoneTransform(chain.lower);
    Transform* end = getBoneTransform(chain.end);
    // A limb with an unbound bone is skipped entirely, even if only the end was to turn.
    if (!upper || !lower || !end) return;

    // Taken before solving, because turning the upper and lower bones carries the end bone with
    // them.
    const Quat animated = end->rotation();
    if (move) {
        // The weight blends from the animated position: 0.25 moves the target a quarter of the way
        // to the goal.
        const Vec3 target = math::lerp(end->position(), g.position, g.positionWeight);
        // Knees bend forward, elbows back and out, when the limb is straight.
        const Transform& body = transform();
        const bool leg = goal == AvatarIKGoal::LeftFoot || goal == AvatarIKGoal::RightFoot;
        const bool left = goal == AvatarIKGoal::LeftFoot || goal == AvatarIKGoal::LeftHand;
        const Vec3 outward = left ? -body.right() : body.right();
        const Vec3 hint = leg ? body.forward() : -body.forward() + 0.5f * outward - 0.5f * body.up();
        ik::solveTwoBone(*upper, *lower, *end, target, hint);
    }
    // Without a rotation goal the animated world rotation is put back, so a foot keeps its slant
    // while the knee bends.
    end->setRotation(turn ? math::slerp(animated, g.rotation, g.rotationWeight) : animated);
}

void Animator::OnEnable() { AnimationSystem::current().add(*this); }
void Animator::OnDisable() { AnimationSystem::current().remove(*this); }

}  // namespace kestrel::engine
