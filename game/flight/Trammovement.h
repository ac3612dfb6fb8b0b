#pragma once
// The drop transport: flies across the island in a straight line, holds the player at the drop
// point until the jump, releases the bots as falling bodies in passes of 15, comes back for a
// new pass when called, and keeps the match's two bot counters (to release, alive). It owns the
// pools of falling bodies and of landed bots, reused by name.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/OneInstance.h"

#include <functional>
#include <string>
#include <vector>

namespace kestrel {

class Trammovement : public OneInstance<Trammovement> {
public:
    static constexpr float kStepPerFrame = 0.15f;  // units a frame of game time, not scaled by frame time
    static constexpr float kFirstRelease = 2.0f;
    static constexpr float kReleaseEvery = 3.0f;
    static constexpr int kFallingBodyTemplates = 12;

    // ---- Scene references ----------------------------------------------------------------------
    engine::Ref<engine::GameObject> Playerpos;
    engine::Ref<engine::GameObject> Mainplayerobj;
    engine::Ref<engine::Text> Autodivetext;

    // ---- Working state -------------------------------------------------------------------------
    float Autodivetimervalue = 15.0f;
    bool Dontfollowplayernow = false;
    bool Dontmove = false;
    engine::Vec3 Initialpos{0.0f};
    int Playerslimit = 14;
    int count = 0;
    int Totalplayerstocreate = 25;
    int Totalplayersalive = 25;
    engine::Vec3 rotation{0.0f};
    std::string playertocreate;
    bool Playerfound = false, AIplayerfound = false;
    std::vector<engine::Ref<engine::GameObject>> Allplayers;
    std::vector<engine::Ref<engine::GameObject>> Allcreateplayes;

    void Awake() override { publish(); }
    void Start() override;
    void LateUpdate() override;

    /// One release step of a pass.
    void CreateAIplayers();
    /// Back to the start of the flight line for a new pass.
    void Createplayersagain();
    /// A landed bot named `Nameofplayer` at the pose of `AIplayerpos`, reused from the pool when
    /// an inactive one of that name exists. Returns it (none when the template is missing).
    engine::GameObject* CreateAIplayernow(const std::string& Nameofplayer, const engine::Transform& AIplayerpos);
    engine::GameObject* CreateAIplayernow(const std::string& Nameofplayer, const engine::Vec3& position,
                                          const engine::Quat& rotation);

    /// Bots put on the island at once instead of dropped (soak runs, tests): `alive` of them are
    /// there, none is left to release, and the HUD shows the count. With none there the match is
    /// won as after its last elimination, 2 s later.
    void placedBots(int alive);

    /// Creates a new falling body or landed bot and adds it to `pool`.
    static engine::GameObject* createPooled(std::vector<engine::Ref<engine::GameObject>>& pool, const std::string& name,
                                            const engine::Vec3& position, const engine::Quat& rotation);
    /// The first inactive object of `pool` named `name`.
    static engine::GameObject* findInactive(const std::vector<engine::Ref<engine::GameObject>>& pool,
                                            const std::string& name);

    /// Signals the countdown's end; the match controller's jump-out takes it over once it exists.
    std::function<void()> onAutodive;

private:
    void startReleases();
    int shownAutodiveSeconds_ = -1;  // the second the countdown text shows
};

}  // namespace kestrel
