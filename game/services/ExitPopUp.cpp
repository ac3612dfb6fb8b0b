#include "game/services/ExitPopUp.h"

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "game/services/AdManager.h"
#include "game/services/WebViewController.h"

namespace kestrel {

using namespace engine;

void ExitPopUp::Awake() {
    instance = this;
    if (GameObject* p = ExitInNoNet.get()) p->setActive(false);
}

void ExitPopUp::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ExitPopUp::Update() {
    // Escape that ends typing in a text box, or lets the captured mouse go, is theirs: what
    // counts is how the last frame left them, since either may have let go already this frame.
    const bool taken = wasTyping_ || wasCaptured_;
    wasTyping_ = Input::textInputActive();
    wasCaptured_ = Input::mouseCaptured();
    if (Input::backKeyDown() && !taken) backPressed();
}

void ExitPopUp::backPressed() {
    if (isNativeExtiOpened) {
        if (GameObject* p = ExitInNoNet.get()) p->setActive(false);
        isNativeExtiOpened = false;
        return;
    }
    const AdManager* ad = AdManager::instance;
    WebViewController* web = WebViewController::instance;
    const bool pageShowing = web && (web->showWebView || web->showExitView);
    if (ad && web && (ad->isWifi_OR_Data_Availble() || pageShowing) && !ad->ExitLink.empty()) {
        web->BackPressedAction();
        return;
    }
    GameObject* panel = ExitInNoNet.get();
    if (!panel) return;
    panel->setActive(true);
    // The panel shows over a paused battle too: its tweens run on real time.
    if (GameObject* p = PopUp.get(); p && p->getComponent<RectTransform>())
        tweenMoveFrom(*p->getComponent<RectTransform>(), {0.0f, 1000.0f}, 0.4f, {0.0f, Ease::Spring, true});
    const float delays[2] = {0.4f, 0.5f};
    GameObject* buttons[2] = {YesBtn.get(), NoBtn.get()};
    for (int i = 0; i < 2; ++i) {
        GameObject* b = buttons[i];
        auto* rect = b ? b->getComponent<RectTransform>() : nullptr;
        if (!rect) continue;
        tweenStop(*rect);
        b->transform().setLocalScale(Vec3(1.0f));
        tweenScaleFrom(*rect, Vec3(0.0f), 0.5f, {delays[i], Ease::Spring, true});
    }
    isNativeExtiOpened = true;
}

void ExitPopUp::YesClick() { Application::quit(); }

void ExitPopUp::NoClick() {
    if (GameObject* p = ExitInNoNet.get()) p->setActive(false);
    isNativeExtiOpened = false;
}

}  // namespace kestrel
