#pragma once
// Animation parameters of an animated object (booleans, floats, integers, triggers), layer
// weights, the bones of a humanoid rig by role and IK goals for hands and feet. There are no
// clips: content supplies a pose driver that turns the parameters into bone rotations.
//
// One evaluation (the engine's animation pass, or each physics step in AnimatePhysics mode):
//   1. with a pose driver: every bone back to its rest pose, then the driver poses them;
//   2. every IK goal's weights drop to 0 and its targets are forgotten;
//   3. OnAnimatorIK(layer) on the enabled components of this object, for each IK-pass layer;
//   4. two-bone IK for the goals given weight, feet first, then hands.
// A disabled animator (or one on an inactive object) is not evaluated: its pose stays as it was.
#include "engine/anim/HumanBone.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace kestrel::engine {

class Transform;

class Animator final : public Component {
public:
    enum class UpdateMode { Normal, AnimatePhysics };
    /// A parameter name resolved once, for per-frame reads without string work. Names are
    /// shared by every animator of the process; any name is valid.
    struct ParamId {
        std::uint32_t index = 0;
    };
    /// Writes the pose of one evaluation: reads parameters, consumes the triggers it acts on and
    /// writes bone offsets. dt is the evaluation's time step already multiplied by `speed`.
    using PoseDriver = std::function<void(Animator&, float dt)>;

    UpdateMode updateMode = UpdateMode::Normal;
    /// Multiplies the time step the pose driver sees; 0 holds the pose, negative counts as 0.
    float speed = 1.0f;
    /// Set by content; reads as empty while it runs (so it may replace itself).
    PoseDriver poseDriver;

    static ParamId parameterId(std::string_view name);

    /// The pose from the parameters, then the IK pass (see the top of this file). Does nothing
    /// unless the animator is active and enabled.
    void evaluate(float dt);
    void OnEnable() override;
    void OnDisable() override;
    /// Every parameter, layer weight, IK goal and damping velocity back to its default, the bones
    /// back to their rest pose; drivers see rebindCount() change and reset their own state.
    void rebind();
    std::uint32_t rebindCount() const { return rebindCount_; }

    // ---- Parameters (a name this animator has never seen reads as false / 0) -----------------
    void setBool(std::string_view name, bool value) { setBool(parameterId(name), value); }
    void setBool(ParamId id, bool value) { slot(id).b = value; }
    bool getBool(std::string_view name) const { return getBool(parameterId(name)); }
    bool getBool(ParamId id) const;
    void setFloat(std::string_view name, float value) { setFloat(parameterId(name), value); }
    void setFloat(ParamId id, float value) { slot(id).f = value; }
    /// Moves the float towards value by critically damped smoothing over about dampTime seconds,
    /// keeping a velocity per parameter. deltaTime 0 changes nothing.
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        setFloat(parameterId(name), value, dampTime, deltaTime);
    }
    void setFloat(ParamId id, float value, float dampTime, float deltaTime);
    float getFloat(std::string_view name) const { return getFloat(parameterId(name)); }
    float getFloat(ParamId id) const;
    void setInteger(std::string_view name, int value) { setInteger(parameterId(name), value); }
    void setInteger(ParamId id, int value) { slot(id).i = value; }
    int getInteger(std::string_view name) const { return getInteger(parameterId(name)); }
    int getInteger(ParamId id) const;
    /// A trigger stays set until a transition (the pose driver) consumes it or it is reset.
    void setTrigger(std::string_view name) { setTrigger(parameterId(name)); }
    void setTrigger(ParamId id) { slot(id).trigger = true; }
    void resetTrigger(std::string_view name) { resetTrigger(parameterId(name)); }
    void resetTrigger(ParamId id);
    bool isTriggerSet(std::string_view name) const { return isTriggerSet(parameterId(name)); }
    bool isTriggerSet(ParamId id) const;
    /// Consumes a set trigger: true once, then false until it is set again.
    bool consumeTrigger(std::string_view name) { return consumeTrigger(parameterId(name)); }
    bool consumeTrigger(ParamId id);

    // ---- Layers ------------------------------------------------------------------------------
    /// Layer weight, clamped to 0..1. A layer never written has weight 0, except layer 0 (1).
    void setLayerWeight(int layer, float weight);
    /// The weight as written.
    float layerWeight(int layer) const;
    /// The weight poses use: layer 0, the base layer, always counts as 1.
    float effectiveLayerWeight(int layer) const { return layer == 0 ? 1.0f : layerWeight(layer); }
    /// Whether OnAnimatorIK is called for this layer (off by default).
    void setLayerIKPass(int layer, bool on);
    bool layerIKPass(int layer) const;

    // ---- Bones -------------------------------------------------------------------------------
    /// Registers the bone playing a role; its current local pose becomes its rest pose.
    /// nullptr forgets the role.
    void setBone(HumanBone bone, Transform* transform);
    /// The bone playing a role, or nullptr (none set, or destroyed). During a pose driver's run
    /// the bone is handed out at its rest pose unless the driver has already posed it.
    Transform* getBoneTransform(HumanBone bone) const;
    /// The local pose captured by setBone.
    Vec3 restLocalPosition(HumanBone bone) const { return bones_[index(bone)].restPosition; }
    Quat restLocalRotation(HumanBone bone) const { return bones_[index(bone)].restRotation; }
    /// Poses a bone: local rotation = rest rotation * offset.
    void setBoneRotationOffset(HumanBone bone, const Quat& offset);
    /// Poses a bone: local position = rest position + offset (in the parent's space).
    void setBonePositionOffset(HumanBone bone, const Vec3& offset);
    /// Both offsets at once: one change of the bone's pose instead of two.
    void setBoneOffsets(HumanBone bone, const Quat& rotationOffset, const Vec3& positionOffset);
    /// Every registered bone back to its rest local pose.
    void resetPose();

    // ---- IK goals (world space; valid during OnAnimatorIK, forgotten at the next pass) -------
    void setIKPosition(AvatarIKGoal goal, const Vec3& position);
    void setIKRotation(AvatarIKGoal goal, const Quat& rotation);
    /// 0 keeps the animated position, 1 reaches the target; clamped to 0..1.
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    /// 0 keeps the end bone's animated world rotation, 1 takes the target rotation; without a
    /// rotation target set this pass the animated rotation is kept whatever the weight.
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    Vec3 getIKPosition(AvatarIKGoal goal) const { return goals_[index(goal)].position; }
    Quat getIKRotation(AvatarIKGoal goal) const { return goals_[index(goal)].rotation; }
    float getIKPositionWeight(AvatarIKGoal goal) const { return goals_[index(goal)].positionWeight; }
    float getIKRotationWeight(AvatarIKGoal goal) const { return goals_[index(goal)].rotationWeight; }

private:
    struct Param {
        float f = 0.0f;
        float velocity = 0.0f;  // of the damped float setter
        int i = 0;
        bool b = false;
        bool trigger = false;
    };
    struct Bone {
        Ref<Transform> transform;
        Vec3 restPosition{0.0f};
        Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct Goal {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
        bool hasPosition = false;  // set during this pass
        bool hasRotation = false;
    };

    static std::size_t index(HumanBone b) { return static_cast<std::size_t>(b); }
    static std::size_t index(AvatarIKGoal g) { return static_cast<std::size_t>(g); }
    const Param* find(ParamId id) const { return id.index < params_.size() ? &params_[id.index] : nullptr; }
    Param& slot(ParamId id);
    void ikPass();
    // Before a pose driver runs every bone is due back at rest; the reset is written only for the
    // parts of a bone's pose the driver leaves alone (a bone it poses is changed once, not twice).
    enum : std::uint8_t { kRestPosition = 1, kRestRotation = 2 };
    void settleRest(std::size_t bone) const;
    void settleRest() const;
    void solveGoal(AvatarIKGoal goal);

    std::vector<Param> params_;  // by ParamId; grows when a new name is first written
    std::vector<float> layerWeights_{1.0f};
    std::vector<bool> layerIKPass_;
    std::array<Bone, kHumanBoneCount> bones_{};
    mutable std::array<std::uint8_t, kHumanBoneCount> restDue_{};
    std::array<Goal, kAvatarIKGoalCount> goals_{};
    std::uint32_t rebindCount_ = 0;
};

}  // namespace kestrel::engine
