/*
 * Keeps the place and rotation a character model starts with and restores them, with the idle,
 * whenever it is enabled.
 */
#include "game/menus/CheckUpgradecharacteranims.h"

#include "engine/core/GameObject.h"

namespace kestrel {

using namespace engine;

void CheckUpgradecharacteranims::Awake() {
    Initialpos = transform().position();
    Initialrot = math::eulerAngles(transform().rotation());
    Initialscalevaues = transform().localScale();
}

void CheckUpgradecharacteranims::OnEnable() {
    if (!Playernaim) Playernaim = gameObject().getComponentInChildren<Animator>();
    // Undoes the x that Setposition left. Awake has to fill Initialpos first, as its default is
    // the world origin.
    transform().setPositionAndRotation(Initialpos, math::euler(Initialrot.x, Initialrot.y, Initialrot.z));
    Playdefaultanim();
}

void CheckUpgradecharacteranims::Setposition(float value) {
    Vec3 p = transform().position();
    p.x = value;
    transform().setPosition(p);
}

void CheckUpgradecharacteranims::Playdefaultanim() {
    if (Playernaim) Playernaim->setTrigger(Idletrigger());
}

}  // namespace kestrel
