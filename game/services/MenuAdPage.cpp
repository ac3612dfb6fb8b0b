/*
 * Runs the menu ad from a delayed opening to its closing. Open schedules showMenuAd, which shows
 * the page, sets the picture and starts the fade that Update carries on frame by frame. fade_ is
 * the shared state: zero or more while the picture fades in, negative when Update has nothing to
 * do.
 */
#include "game/services/MenuAdPage.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "game/services/AdManager.h"
#include "game/services/ServicesLinks.h"

#include <algorithm>

namespace kestrel {

using namespace engine;

namespace {
constexpr float kFadeSeconds = 1.0f;
constexpr float kCloseDelay = 2.5f;
constexpr float kCloseGrow = 0.4f;
}  // namespace

void MenuAdPage::Awake() {
    instance = this;
    if (GameObject* p = Page.get()) p->setActive(false);
}

void MenuAdPage::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MenuAdPage::Open() {
    const AdManager* ad = AdManager::instance;
    invoke("showMenuAd", ad ? ad->menuAdDelay : 1.0f, [this] { showMenuAd(); });
}

void MenuAdPage::showMenuAd() {
    if (GameObject* p = Page.get()) p->setActive(true);
    SetMenuAdTexture();
    // The picture starts transparent in the same call that shows the page, so it is not seen at
    // full strength before the first Update.
    if (Image* img = MenuAdImg.get()) img->color.w = 0.0f;
    fade_ = 0.0f;
    if (GameObject* close = CloseBtn.get()) {
        close->transform().setLocalScale(Vec3(1.0f));
        if (auto* rect = close->getComponent<RectTransform>())
            tweenScaleFrom(*rect, Vec3(0.0f), kCloseGrow, {kCloseDelay, Ease::Spring, true});
    }
}

void MenuAdPage::Update() {
    if (fade_ < 0.0f) return;
    fade_ += Time::unscaledDeltaTime();
    // Real time drives the alpha, so a paused game does not hold it up: 0.25 s gives 0.25. The
    // value is capped at 1 and written before fade_ is reset, so the last step leaves the picture
    // opaque.
    if (Image* img = MenuAdImg.get()) img->color.w = std::min(1.0f, fade_ / kFadeSeconds);
    if (fade_ >= kFadeSeconds) fade_ = -1.0f;
}

void MenuAdPage::MenuAdClick() {
    const AdManager* ad = AdManager::instance;
    if (!ad) return;
    Log::info("MenuAdLink={}", ad->MenuAdLinkTo);
    openServicesLink(ad->MenuAdLinkTo);
    Close();
}

void MenuAdPage::Close() {
    fade_ = -1.0f;
    if (GameObject* p = Page.get()) p->setActive(false);
}

void MenuAdPage::SetMenuAdTexture() {
    const AdManager* ad = AdManager::instance;
    Image* img = MenuAdImg.get();
    if (ad && img) img->sprite = ad->menuAdImg;
}

}  // namespace kestrel
