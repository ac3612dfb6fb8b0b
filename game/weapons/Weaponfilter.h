#pragma once
// A content-preparation tool beside the player: on request it strips each of the player's gun
// models (on the back, in the hands, in the sight) down to the one level-of-detail mesh kept for
// its slot, moving the others under a holding object, then hides the guns again. Idle unless
// asked; running it twice changes nothing the second time.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <string_view>

namespace kestrel {

class Playercontrol;

class Weaponfilter : public engine::Component {
public:
    struct Slot {
        int slot;
        std::string_view model;  // the first child of a back or sight model must have this name
        std::string_view kept;   // the mesh that stays
    };
    /// The gun slots handled (slot 0 is not), in slot order.
    static const Slot kSlots[11];

    engine::Ref<Playercontrol> Playercontrolref;
    /// Receives the meshes taken off.
    engine::Ref<engine::GameObject> Removeditems;
    /// Set to ask for one clean-up on the next frame; cleared when it has run.
    bool Removenowval = false;

    void Update() override;
    void Removenow();
};

}  // namespace kestrel
