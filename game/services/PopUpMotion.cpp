/*
 * Starts the pop-up tweens on an object's RectTransform; a null object or one without that
 * component is left alone.
 */
#include "game/services/PopUpMotion.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"

namespace kestrel {

using namespace engine;

namespace {
constexpr TweenOptions kSpring{.delay = 0.0f, .curve = Ease::Spring, .unscaledTime = true};
}

void popUpEntrance(GameObject* popUp) {
    auto* rect = popUp ? popUp->getComponent<RectTransform>() : nullptr;
    if (!rect) return;
    rect->anchoredPosition = {0.0f, 0.0f};
    tweenMoveFrom(*rect, {0.0f, 1000.0f}, 0.4f, kSpring);
}

void growCloseButton(GameObject* button) {
    auto* rect = button ? button->getComponent<RectTransform>() : nullptr;
    if (!rect) return;
    // Ends a growth still running from an earlier opening, so it cannot keep writing over the
    // scale set next.
    tweenStop(*rect);
    button->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    TweenOptions later = kSpring;
    later.delay = 2.5f;
    tweenScaleFrom(*rect, {0.0f, 0.0f, 0.0f}, 0.5f, later);
}

}  // namespace kestrel
