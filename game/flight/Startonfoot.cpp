/*
 * Moves the player to this object's position and runs the glide's landing hand-over, which marks
 * the intro finished.
 */
#include "game/flight/Startonfoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/flight/Playerflycontroller.h"
#include "game/player/Playercontrol.h"

namespace kestrel {

using namespace engine;

void Startonfoot::Landnow(Playercontrol& player) {
    if (player.IsIntrofinished) return;
    GameObject& root = player.Mainpalyerobj ? *player.Mainpalyerobj : player.gameObject();
    Playerflycontroller* flight = root.getComponent<Playerflycontroller>();
    if (!flight) {
        Log::warning("Startonfoot: '{}' has no flight controller to land it", root.name());
        return;
    }
    // Counts as the jump already made, so a later Makeplayerjumpnow returns at once instead of
    // releasing the body and playing the launch sounds again.
    player.IsStartintro = true;
    flight->Enableplayernow();
}

void Startonfoot::Start() {
    Playercontrol* player = Playercontrol::Obj;
    if (!player) return;
    GameObject& root = player->Mainpalyerobj ? *player->Mainpalyerobj : player->gameObject();
    // Must come first: the landing itself moves nothing.
    root.transform().setPosition(transform().position());
    Landnow(*player);
}

}  // namespace kestrel
