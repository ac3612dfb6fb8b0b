/*
 * Passes a click to AdManager's FacebookShare; without a manager nothing happens.
 */
#include "game/services/FBShareHandler.h"

#include "game/services/AdManager.h"

namespace kestrel {

void FBShareHandler::OnClick() {
    if (AdManager::instance) AdManager::instance->FacebookShare(RewardCoins);
}

}  // namespace kestrel
