#pragma once
// Places the tutorial's shooting targets on the ground around the player: random points within
// 20 units, each dropped straight down onto whatever is below. A player standing where little
// ground is below (a cliff, a jetty, the shore) still gets three boards: further points are tried,
// then spots just ahead of the player.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"

namespace kestrel {

class Createtargetboards : public engine::Component {
public:
    /// The tutorial needs this many boards standing to pass its shooting step.
    static constexpr int kNeeded = 3;
    /// Never more boards than this.
    static constexpr int kMostBoards = 15;
    /// Random points tried first, and further ones while fewer than kNeeded stand.
    static constexpr int kAttempts = 25;
    static constexpr int kExtraAttempts = 100;

    const engine::Prefab* Targetboardprefab = nullptr;
    /// The player's main object (set by the tutorial).
    engine::Ref<engine::GameObject> Playerobj;
    /// The probe the points are cast from; made at start.
    engine::Ref<engine::GameObject> Raycastobj;
    /// Boards placed.
    int count = 0;

    void Start() override;
    /// Places the boards (without a player or a template, none).
    void Createboardsnow();

private:
    // One board from a point above the ground: cast down and place on what is hit. False when the
    // ray meets nothing, a board or the player.
    bool dropBoard(const engine::Vec3& from);
    void place(const engine::Vec3& at);
};

}  // namespace kestrel
