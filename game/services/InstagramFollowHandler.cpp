#include "game/services/InstagramFollowHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/services/AdManager.h"

namespace kestrel {

using namespace engine;

void InstagramFollowHandler::Start() {
    Button* button = gameObject().getComponent<Button>();
    if (!button) return;
    Ref<InstagramFollowHandler> self(this);
    button->onClick.push_back([self] {
        if (InstagramFollowHandler* handler = self.get()) handler->OnClick();
    });
}

void InstagramFollowHandler::OnClick() {
    if (AdManager::instance) AdManager::instance->InstagramFollow(RewardCoins);
}

}  // namespace kestrel
