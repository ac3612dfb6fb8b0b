/*
 * Requests the scene at Menusceneindex, then hides the start-up screen if set.
 */
#include "game/services/Startupscene.h"

#include "engine/core/SceneManager.h"

namespace kestrel {

void Startupscene::Start() {
    engine::SceneManager::loadScene(Menusceneindex);
    if (Loading) Loading->setActive(false);
}

}  // namespace kestrel
