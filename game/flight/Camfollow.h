#pragma once
// The battle camera's orbit rig. This first cut holds the references the player reads and
// writes (camera, shake animator, target heading); the orbit itself builds on it.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/OneInstance.h"

namespace kestrel {

class Camfollow : public OneInstance<Camfollow> {
public:
    engine::Ref<engine::GameObject> Mainplayerobj, Targetobj, Maincameraobj;
    engine::Ref<engine::Camera> _cameraobj;
    /// Camera shake, with the booleans "IsFiring" and "Ismoving".
    engine::Ref<engine::Animator> Cameranimator;
    /// Target heading of the player, degrees.
    float roty = 0.0f;

    void Awake() override { publish(); }
};

}  // namespace kestrel
