#include "game/world/Checkelement.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/bots/Allitemscontainer.h"
#include "game/match/UIcontrol.h"

namespace kestrel {

using namespace engine;

void Checkelement::Start() {
    if (auto* anim = gameObject().getComponent<Animator>()) anim->setEnabled(false);
    if (UIcontrol* hud = UIcontrol::Obj) {
        hud->Allelements.emplace_back(this);
        UIcontrolref = hud;
    }
    if (Allitemscontainer* registry = Allitemscontainer::Obj) registry->Allitems.emplace_back(&gameObject());
}

void Checkelement::OnTriggerEnter(Collider& other) {
    // Once deactivated it hears no more contacts, so a second collider of the player meeting it
    // in the same step takes nothing.
    if (!other.gameObject().compareTag("Player")) return;
    if (UIcontrol* hud = UIcontrolref.get()) {
        switch (Currentelementtype) {
            case Elementtype::RewardCash: break;
            case Elementtype::Pickupcash: hud->Totalcashcollected += kCashPerBundle; break;
            case Elementtype::Grenade:
                hud->Totalgrenadescollected += kGrenadesPerPickup;
                hud->UpdateGrandesnow();
                break;
            case Elementtype::Health:
                hud->Totalhealthkitscollected += kHealthkitsPerPickup;
                hud->UpdatePlayerHealthkitnow();
                break;
        }
    }
    // It stays in the bots' list: they may still walk to where it lay.
    gameObject().setActive(false);
}

}  // namespace kestrel
