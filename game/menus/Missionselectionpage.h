#pragma once
// The mission selection: three cards of 25, 50 and 100 combatants. The first is always open;
// the second and then the third are opened by watching a rewarded video.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "game/OneInstance.h"

#include <array>

namespace kestrel {

class Missionselectionpage : public OneInstance<Missionselectionpage> {
public:
    engine::Ref<engine::Animator> Setanim;
    /// One per mission card, each with the trigger "Animnow".
    std::array<engine::Ref<engine::Animator>, 3> Modeanim;
    engine::Vec4 Colorvalue{1.0f, 1.0f, 1.0f, 1.0f};
    /// The hints that a video opens the second or the third card, and the third card's lock.
    engine::Ref<engine::GameObject> Mode2WactchVideotext;
    engine::Ref<engine::GameObject> Mode3Watchvideotext;
    engine::Ref<engine::GameObject> Mode3Lockobj;
    /// The scroll bar of the page's list.
    engine::Ref<engine::Slider> _scrollrectref;

    void Awake() override;

    void Missionselectionup();
    void MissionselectionDown();
    /// A card's button (0, 1, 2): an open mission is chosen, a locked one offers its video.
    void Challengeclicked(int Number);
    void ShowCharacterUpgradepage();
    void ShowUpgradepage();
    void ShowMenunow();
    void Showmodenow();
    /// Refreshes the hints and locks of the cards from the saved unlocks.
    void CheckAllLevels();
    void Unlockmode2();
    void UnlockMode3();
    void Disablenow();

    /// Whether mission n (1 to 3) is open in the saved unlocks.
    static bool Isopen(int mission);

private:
    engine::Routine Animatecards();
};

}  // namespace kestrel
