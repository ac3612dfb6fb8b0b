#include "game/flight/Startonfoot.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "game/bots/AIplayertargetscript.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"

namespace kestrel {

using namespace engine;

void Startonfoot::Landnow(Playercontrol& player) {
    GameObject& root = player.Mainpalyerobj ? *player.Mainpalyerobj : player.gameObject();
    if (auto* body = root.getComponent<Rigidbody>()) GameObject::destroy(body);
    if (auto* capsule = root.getComponent<CapsuleCollider>()) GameObject::destroy(capsule);
    if (auto* feet = root.getComponent<CharacterController>()) feet->setEnabled(true);
    player.IsStartintro = true;
    player.IsIntrofinished = true;
    player.OnEnableMe();
    // Landed: the bots may now choose the player.
    if (AIplayertargetscript* tracker = playerTracker()) tracker->Addplayertoallenemieslist();
    if (Trammovement* transport = Trammovement::Obj) transport->Dontfollowplayernow = true;
    if (UIcontrol* hud = UIcontrol::Obj) {
        if (hud->Playerflycontrols) hud->Playerflycontrols->setActive(false);
        if (hud->Playercontroset) hud->Playercontroset->setActive(true);
    }
}

void Startonfoot::Start() {
    Playercontrol* player = Playercontrol::Obj;
    if (!player) return;
    GameObject& root = player->Mainpalyerobj ? *player->Mainpalyerobj : player->gameObject();
    root.transform().setPosition(transform().position());
    Landnow(*player);
}

}  // namespace kestrel
