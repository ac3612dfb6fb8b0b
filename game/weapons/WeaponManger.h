#pragma once
// A gun of the player. This first cut holds what the player's state machine calls and reads;
// firing, hits and reloads build on it. The gun created last publishes itself as myScript, so
// only the selected gun may be active when the player is built.
#include "engine/core/Component.h"

namespace kestrel {

class WeaponManger : public engine::Component {
public:
    static inline WeaponManger* myScript = nullptr;

    /// Damage given to each hit, set from the player's damage table at landing.
    int Applydamagevalue = 0;
    /// Field of view while zoomed with this gun, degrees.
    float Fieldofviewvalue = 60.0f;
    int MagazineSize = 30;
    int Bulletsleft = 30;

    /// A fire request (one per frame while the trigger is held).
    void Call_Fire() { ++Firerequests; }
    void Stopfire() { Isfiring = false; }
    void MagazineFill() { Bulletsleft = MagazineSize; }

    int Firerequests = 0;
    bool Isfiring = false;

    void Awake() override { myScript = this; }
    void OnDestroy() override {
        if (myScript == this) myScript = nullptr;
    }
};

}  // namespace kestrel
