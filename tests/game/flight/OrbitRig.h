#pragma once
// Helpers for the orbit rig tests: a stand-alone rig, and frames lined up with physics steps.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"

namespace kestrel::testing {

/// Runs frames until one runs no physics step. At 60 frames against 50 steps a second, each of
/// the next five frames then runs exactly one.
inline void alignToSteps(engine::Engine& e) {
    for (int i = 0; i < 12; ++i) {
        e.frame();
        if (e.physicsStepsLastFrame() == 0) return;
    }
}

template <typename RigT>
struct OrbitRig {
    engine::GameObject* root = nullptr;
    engine::GameObject* target = nullptr;
    engine::GameObject* pivot = nullptr;
    engine::Camera* camera = nullptr;
    RigT* rig = nullptr;
};

/// A root at `at` with the orbited target 2 m above it, the rig on a child that turns with the
/// root, the pivot under that and a camera under the pivot for rigs that have one. The fields are
/// set before the rig comes to life, as a prefab builder does.
template <typename RigT>
OrbitRig<RigT> buildRig(engine::Vec3 at) {
    using engine::GameObject;
    OrbitRig<RigT> r;
    r.root = GameObject::create("Testrigroot");
    r.root->setActive(false);
    r.root->transform().setPosition(at);
    r.target = GameObject::create("Testrigtarget", &r.root->transform());
    r.target->transform().setLocalPosition(engine::Vec3(0.0f, 2.0f, 0.0f));
    GameObject* carrier = GameObject::create("Testrig", &r.root->transform());
    r.rig = carrier->addComponent<RigT>();
    GameObject* pivot = GameObject::create("Testrigpivot", &carrier->transform());
    r.pivot = pivot;
    r.rig->Mainplayerobj = r.root;
    r.rig->Targetobj = r.target;
    r.rig->Maincameraobj = r.pivot;
    if constexpr (requires { r.rig->_cameraobj; }) {
        GameObject* camera = GameObject::create("Testrigcamera", &pivot->transform());
        r.camera = camera->addComponent<engine::Camera>();
        r.rig->_cameraobj = r.camera;
    }
    r.root->setActive(true);
    return r;
}

}  // namespace kestrel::testing
