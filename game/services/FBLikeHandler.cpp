/*
 * Passes a click to AdManager's FBLike; without a manager nothing happens.
 */
#include "game/services/FBLikeHandler.h"

#include "game/services/AdManager.h"

namespace kestrel {

void FBLikeHandler::OnClick() {
    if (AdManager::instance) AdManager::instance->FBLike(RewardCoins);
}

}  // namespace kestrel
