#pragma once
// The way to the called car: an invisible walker sets off from the player along the navigation
// mesh to the car and leaves a trail on the ground behind it, its picture repeating once a unit
// of the way. The match controller shows it when the car is called and hides it when the player
// gets in; a player who strays more than 500 units from the car loses it (the car is sent away)
// and the trail with it. One per battle scene; it hides itself at creation.
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/TrailRenderer.h"
#include "game/OneInstance.h"

namespace kestrel {

class Playercontrol;

class Navigatetowardsplayervehicle : public OneInstance<Navigatetowardsplayervehicle> {
public:
    // ---- Tuning ------------------------------------------------------------------------------
    /// Farther than this from the car (units), the player loses it.
    static constexpr float kStrayDistance = 500.0f;
    /// The walk sets off this long (seconds) after the guide is shown at the player.
    static constexpr float kStartDelay = 0.1f;

    // ---- Scene references (found when the guide is shown, if not set) -------------------------
    engine::Ref<engine::GameObject> Playervehicleobj;
    engine::Ref<engine::GameObject> Mainplayerobj;
    engine::Ref<engine::NavMeshAgent> Thisagent;
    engine::Ref<engine::TrailRenderer> Thistrail;
    engine::Ref<Playercontrol> Playercontrolref;

    // ---- Working state -----------------------------------------------------------------------
    /// The player's distance from the car, as last measured.
    float dist = 0.0f;
    float nextTime = 0.0f;
    /// Seconds between distance checks.
    float sendRate = 0.1f;

    // ---- Engine hooks ------------------------------------------------------------------------
    /// Publishes Obj and hides the guide until the car is called.
    void Awake() override;
    /// Back at the player, trail cleared; the walk starts kStartDelay later.
    void OnEnable() override;
    void OnDisable() override;
    /// The distance check, every sendRate seconds while the player is on foot.
    void LateUpdate() override;

    // ---- Operations --------------------------------------------------------------------------
    /// Sends the walker to the car and sizes the trail's picture to the distance.
    void setpositionnow();
};

}  // namespace kestrel
