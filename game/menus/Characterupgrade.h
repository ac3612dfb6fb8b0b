#pragma once
// The character shop page, the first step after a mission is chosen: one character on show with
// its name and two figures, arrows, a buy button for a locked one and a continue button for an
// owned one. The character on show is the one the battle spawns.
//
// A switch (an arrow tap that can move) plays the turn on the old and the new model, and for
// 0.5 s further arrow taps are ignored:
//   t = 0     index changes, "New Trigger 8" on both models, labels show the new character
//   t = 0.5   the old model leaves (x = 100), the new one stands at x = 4.2; taps work again
//   t = 1.0   the new model plays its idle
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/OneInstance.h"
#include "game/ProcessState.h"
#include "game/menus/CheckUpgradecharacteranims.h"

#include <string>
#include <vector>

namespace kestrel {

class Characterupgrade : public OneInstance<Characterupgrade> {
public:
    // ---- Tuning --------------------------------------------------------------------------------
    static constexpr float kShownX = 4.2f;     // world x of the character on show
    static constexpr float kParkedX = 100.0f;  // world x of the others, out of view
    static constexpr float kSwitchSeconds = 0.5f;
    static constexpr float kIdleDelay = 0.5f;  // after the switch, before the idle plays
    static constexpr float kHideDelay = 0.15f;
    static constexpr float kNextPageDelay = 0.5f;  // to the weapon page
    static constexpr float kBackDelay = 0.15f;     // to the mission selection

    struct Characterrecord {
        std::string NameofCharacter;
        int Powervalue = 0;
        int Strength = 0;
    };

    /// The character on show, which is the one spawned in battle.
    static inline ProcessValue<int> Characterindexindexvalue{0};
    /// The character shown before the last switch.
    static inline ProcessValue<int> Previouscharacterindexvalue{0};

    // ---- Scene references and values ------------------------------------------------------------
    engine::Ref<engine::Animator> Setanim;
    engine::Ref<engine::GameObject> Characterupgradeset, Lightparticle, Effectobj;
    engine::Ref<engine::AudioSource> Rotateeffectsource;
    /// The models by character index.
    std::vector<engine::Ref<CheckUpgradecharacteranims>> Allcharacters;
    std::vector<int> Characterscost;
    std::vector<Characterrecord> Upgradecharacters;
    engine::Ref<engine::Text> _Pricetext, Availablecahtext, Charactername, Characterspeed, Characterstrenth;
    engine::Ref<engine::GameObject> Buytbutton, Playbutton;
    engine::Ref<engine::Image> Previousbutton, Nextbutton;
    /// Shown for a moment when a buy is refused for want of cash (optional).
    engine::Ref<engine::GameObject> Notenoughcash;

    // ---- Working state ---------------------------------------------------------------------------
    engine::Vec4 col{1.0f};
    /// A switch is in progress: arrow taps are ignored.
    bool buttonclicked = false;

    void Awake() override;

    void CharacterUpgradeup();
    void CharacterUpgradeDown();
    void CheckCharacters();
    void Enablecharacternow();
    void Setplayernow();
    void CheckCashfunc();
    void Nextbuttonclicked();
    void Prevbuttonclicked();
    void Purchasegunnow();
    void Playbuttonclicked();
    void Backbuttonclicked();
    static void Unlockcharactersnow(int indexvalue);

private:
    void Switchcharacter(int step);
    CheckUpgradecharacteranims* Model(int index) const;
    int Count() const;
};

}  // namespace kestrel
