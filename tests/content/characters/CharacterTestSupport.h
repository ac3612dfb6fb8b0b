#pragma once
// Shared tools of the character tests: a headless engine with humanoid characters whose
// animators run a given pose driver, and ways to read their bones.
#include "content/characters/Humanoid.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kestrel::content::characters::testing {

using engine::Animator;
using engine::HumanBone;
using engine::Quat;
using engine::Vec3;

/// Local pose of every bone, for exact comparisons.
struct BoneSnapshot {
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
    friend bool operator==(const BoneSnapshot&, const BoneSnapshot&) = default;
};

inline BoneSnapshot snapshot(const Humanoid& rig) {
    BoneSnapshot s;
    for (engine::Transform* t : rig.bones) {
        s.positions.push_back(t->localPosition());
        s.rotations.push_back(t->localRotation());
    }
    return s;
}

/// Smallest and largest value of a quantity sampled once per frame.
struct Range {
    float lo = 1e9f;
    float hi = -1e9f;
    void add(float v) {
        lo = v < lo ? v : lo;
        hi = v > hi ? v : hi;
    }
    float span() const { return hi - lo; }
};

class CharacterTest : public kestrel::testing::EngineTest {
protected:
    /// A character at the origin facing +Z, its animator running the driver.
    Humanoid character(const std::string& name, Animator::PoseDriver driver, int styleIndex = 0) {
        engine::GameObject* root = engine::GameObject::create(name);
        Humanoid rig = buildHumanoid(*root, humanoidStyle(styleIndex));
        rig.animator->poseDriver = std::move(driver);
        return rig;
    }

    static Vec3 at(const Humanoid& rig, HumanBone b) { return rig.bone(b)->position(); }

    /// Runs frames, sampling a quantity after each.
    Range sample(int count, const std::function<float()>& quantity) {
        Range r;
        for (int i = 0; i < count; ++i) {
            frames(1);
            r.add(quantity());
        }
        return r;
    }
};

}  // namespace kestrel::content::characters::testing
