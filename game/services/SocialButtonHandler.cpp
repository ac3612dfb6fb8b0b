/*
 * Connects the derived class's OnClick to the button on the same object, through a Ref resolved at
 * each click; without a button it does nothing.
 */
#include "game/services/SocialButtonHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace kestrel {

using namespace engine;

void SocialButtonHandler::Start() {
    Button* button = gameObject().getComponent<Button>();
    if (!button) return;
    Ref<SocialButtonHandler> self(this);
    button->onClick.push_back([self] {
        if (SocialButtonHandler* handler = self.get()) handler->OnClick();
    });
}

}  // namespace kestrel
