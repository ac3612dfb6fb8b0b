#pragma once
// The player's body on foot: stance, weapon mode, health and death. This first cut holds what
// the match controller reads; the state machine itself builds on it.
#include "game/OneInstance.h"

namespace kestrel {

enum Playerstates { Normal = 0, Crouch = 1, Prone = 2 };

class Playercontrol : public OneInstance<Playercontrol> {
public:
    /// Copy of Upgradepage::Gunindexvalue taken when the guns are set up in battle.
    static inline int Weaponselectedbyuser = 0;

    float Health = 100.0f;
    bool Isdead = false;
    bool Isplayerinvehicle = false;
    int Currentplayerstate = Normal;
    int Previousplayerstate = Normal;

    void Awake() override { publish(); }
};

}  // namespace kestrel
