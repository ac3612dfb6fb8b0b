#include "game/services/FBShareHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/services/AdManager.h"

namespace kestrel {

using namespace engine;

void FBShareHandler::Start() {
    Button* button = gameObject().getComponent<Button>();
    if (!button) return;
    Ref<FBShareHandler> self(this);
    button->onClick.push_back([self] {
        if (FBShareHandler* handler = self.get()) handler->OnClick();
    });
}

void FBShareHandler::OnClick() {
    if (AdManager::instance) AdManager::instance->FacebookShare(RewardCoins);
}

}  // namespace kestrel
