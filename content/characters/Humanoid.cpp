/*
 * Chooses a character's style from an index and builds the bone objects for it. Parents are
 * created before their children, each placed by an offset from its parent, and the finished set is
 * registered on the root's animator. The style holds unscaled lengths; the height scale is applied
 * once, when a bone is placed.
 */
#include "content/characters/Humanoid.h"

#include <iterator>
#include <string>

namespace kestrel::content::characters {

using engine::Animator;
using engine::GameObject;
using engine::HumanBone;
using engine::Transform;
using engine::Vec3;
using engine::Vec4;

// The default lengths add up to 0.96, so a height scale of 1.07 gives about 1.03.
float HumanoidStyle::hipsHeight() const {
    return (ankleHeight + lowerLegLength + upperLegLength + hipJointDrop) * heightScale;
}

// Index 4, for example, takes height 1.07, shoulder entry 12 % 5 = 2 (0.38) and trousers entry (4
// + 1) % 4 = 1. Reordering or resizing a table changes the look of existing characters.
HumanoidStyle humanoidStyle(int index) {
    // Small tables walked at different strides, so neighbouring indices differ in several ways.
    static constexpr float kHeights[] = {1.0f, 0.96f, 1.04f, 0.98f, 1.07f, 0.94f, 1.02f};
    static constexpr float kShoulders[] = {0.40f, 0.43f, 0.38f, 0.45f, 0.41f};
    static constexpr Vec4 kSkins[] = {{0.87f, 0.70f, 0.56f, 1},
                                      {0.62f, 0.44f, 0.31f, 1},
                                      {0.95f, 0.80f, 0.69f, 1},
                                      {0.42f, 0.29f, 0.20f, 1},
                                      {0.78f, 0.60f, 0.45f, 1}};
    static constexpr Vec4 kHair[] = {
        {0.20f, 0.14f, 0.09f, 1}, {0.05f, 0.05f, 0.05f, 1}, {0.55f, 0.40f, 0.20f, 1}, {0.35f, 0.22f, 0.12f, 1}};
    static constexpr Vec4 kShirts[] = {{0.33f, 0.40f, 0.24f, 1}, {0.45f, 0.42f, 0.32f, 1}, {0.22f, 0.26f, 0.30f, 1},
                                       {0.50f, 0.25f, 0.20f, 1}, {0.28f, 0.30f, 0.18f, 1}, {0.60f, 0.55f, 0.42f, 1}};
    static constexpr Vec4 kTrousers[] = {
        {0.30f, 0.28f, 0.22f, 1}, {0.18f, 0.20f, 0.24f, 1}, {0.40f, 0.36f, 0.26f, 1}, {0.22f, 0.24f, 0.16f, 1}};
    auto pick = [](const auto& table, int i) {
        // The remainder of a negative number is negative in C++, so the second step lifts it: -1
        // in a table of 7 becomes 6.
        const int n = int(std::size(table));
        return table[std::size_t(((i % n) + n) % n)];
    };
    HumanoidStyle s;
    s.heightScale = pick(kHeights, index);
    s.shoulderWidth = pick(kShoulders, index * 3);
    // The torso follows the shoulders, 0.01 short of the joint on each side.
    s.torso.width = s.shoulderWidth - 0.02f;
    s.skin = pick(kSkins, index * 2);
    s.hair = pick(kHair, index / 2);
    s.shirt = pick(kShirts, index);
    s.vest = s.shirt * Vec4(0.8f, 0.8f, 0.8f, 1.0f);
    s.trousers = pick(kTrousers, index + index / 3);
    return s;
}

// Each call makes a new set of bones, so a second call on the same root leaves the first set in
// place and points the animator at the new one. The returned pointers don't own the objects.
Humanoid buildHumanoid(GameObject& root, const HumanoidStyle& style) {
    Humanoid rig;
    rig.style = style;
    const float k = style.heightScale;
    // Offsets come in unscaled and are multiplied here; one that is already scaled would be scaled
    // twice.
    auto make = [&](const std::string& name, Transform* parent, const Vec3& local) {
        Transform& t = GameObject::create(name, parent)->transform();
        t.setLocalPosition(local * k);
        return &t;
    };
    auto role = [&](HumanBone bone, Transform* parent, const Vec3& local) {
        Transform* t = make(engine::humanBoneName(bone), parent, local);
        rig.bones[static_cast<std::size_t>(bone)] = t;
        return t;
    };

    // Summed afresh because hipsHeight() already includes the scale that make applies.
    const float hipsRise = style.ankleHeight + style.lowerLegLength + style.upperLegLength + style.hipJointDrop;
    Transform* hips = role(HumanBone::Hips, &root.transform(), {0.0f, hipsRise, 0.0f});
    Transform* spine = role(HumanBone::Spine, hips, {0.0f, style.spineRise, 0.0f});
    Transform* chest = role(HumanBone::Chest, spine, {0.0f, style.chestRise, 0.0f});
    Transform* neck = role(HumanBone::Neck, chest, {0.0f, style.neckRise, 0.0f});
    role(HumanBone::Head, neck, {0.0f, style.headRise, 0.0f});

    // Collar bones take a quarter of the half shoulder width; the upper arm starts at the rest.
    const float halfShoulder = 0.5f * style.shoulderWidth;
    // Shoulders 0.40 wide give a half of 0.20: the collar bone sits at 0.05 and the upper arm 0.15
    // further out, which puts the joint at 0.20.
    const float collar = 0.25f * halfShoulder;
    // Made without a role, so the animator doesn't know them and no pose turns them.
    rig.leftShoulder = make("LeftShoulder", chest, {-collar, style.shoulderRise, 0.0f});
    rig.rightShoulder = make("RightShoulder", chest, {collar, style.shoulderRise, 0.0f});
    struct Side {
        Transform* shoulder;
        float sign;
        HumanBone upperArm, lowerArm, hand, upperLeg, lowerLeg, foot;
    };
    const Side sides[] = {
        {rig.leftShoulder, -1.0f, HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand,
         HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot},
        {rig.rightShoulder, 1.0f, HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand,
         HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot},
    };
    for (const Side& s : sides) {
        Transform* upperArm = role(s.upperArm, s.shoulder, {s.sign * (halfShoulder - collar), 0.0f, 0.0f});
        // A limb's length lives in its child's offset, which is where RigMeasures reads the leg
        // lengths.
        Transform* lowerArm = role(s.lowerArm, upperArm, {0.0f, -style.upperArmLength, 0.0f});
        role(s.hand, lowerArm, {0.0f, -style.lowerArmLength, 0.0f});
        Transform* upperLeg = role(s.upperLeg, hips, {s.sign * 0.5f * style.hipWidth, -style.hipJointDrop, 0.0f});
        Transform* lowerLeg = role(s.lowerLeg, upperLeg, {0.0f, -style.upperLegLength, 0.0f});
        role(s.foot, lowerLeg, {0.0f, -style.lowerLegLength, 0.0f});
    }

    // An animator already on the root is kept, along with whatever was set on it.
    rig.animator = root.getComponent<Animator>();
    if (!rig.animator) rig.animator = root.addComponent<Animator>();
    for (int b = 0; b < engine::kHumanBoneCount; ++b) {
        rig.animator->setBone(static_cast<HumanBone>(b), rig.bones[std::size_t(b)]);
    }
    return rig;
}

}  // namespace kestrel::content::characters
