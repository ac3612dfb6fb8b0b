/*
 * Hands the click and its RewardCoins to AdManager, and does nothing while no AdManager exists.
 */
#include "game/services/InstagramFollowHandler.h"

#include "game/services/AdManager.h"

namespace kestrel {

void InstagramFollowHandler::OnClick() {
    if (AdManager::instance) AdManager::instance->InstagramFollow(RewardCoins);
}

}  // namespace kestrel
