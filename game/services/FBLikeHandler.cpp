#include "game/services/FBLikeHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/services/AdManager.h"

namespace kestrel {

using namespace engine;

void FBLikeHandler::Start() {
    Button* button = gameObject().getComponent<Button>();
    if (!button) return;
    Ref<FBLikeHandler> self(this);
    button->onClick.push_back([self] {
        if (FBLikeHandler* handler = self.get()) handler->OnClick();
    });
}

void FBLikeHandler::OnClick() {
    if (AdManager::instance) AdManager::instance->FBLike(RewardCoins);
}

}  // namespace kestrel
