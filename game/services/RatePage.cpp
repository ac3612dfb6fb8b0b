/*
 * Runs the rating pop-up from Open through a star tap to one of two buttons. StarClick decides
 * which button is offered; RateClick and ThankYouClick both save the rated flag, then call the
 * registered handlers, then hide the page. Close alone saves nothing and calls no handler.
 */
#include "game/services/RatePage.h"

#include "engine/platform/Prefs.h"
#include "game/services/AdManager.h"
#include "game/services/PopUpMotion.h"

#include <string>

namespace kestrel {

using namespace engine;

namespace {
void show(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->setActive(on);
}
}  // namespace

void RatePage::Awake() {
    instance = this;
    // The page hides its own object, but instance stays set so that Open can be reached.
    gameObject().setActive(false);
}

void RatePage::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool RatePage::isOpen() const { return gameObject().activeSelf(); }

void RatePage::Open() {
    gameObject().setActive(true);
    for (const Ref<GameObject>& star : FillStars) show(star, false);
    show(RateBtn, false);
    show(ThankYouBtn, false);
    if (AdManager* ads = AdManager::instance; ads && !ads->RateDesc.empty()) {
        if (Text* desc = Desc.get()) desc->text = ads->RateDesc;
    }
    popUpEntrance(PopUp.get());
}

void RatePage::StarClick(int StarCount) {
    // Both buttons go first, so changing a tap from 5 to 2 swaps the offer.
    show(RateBtn, false);
    show(ThankYouBtn, false);
    // Stars filled by an earlier tap stay filled.
    for (int i = 0; i < StarCount && i < int(FillStars.size()); ++i) show(FillStars[std::size_t(i)], true);
    // Three stars bring the thank-you, four the store button.
    show(StarCount < 4 ? ThankYouBtn : RateBtn, true);
}

void RatePage::RateClick() {
    AdManager* ads = AdManager::instance;
    // The flag and the owed coins are saved together: a game killed now pays them at its next start.
    Prefs::transaction([&] {
        Prefs::setString(kRatedKey, "true");
        if (ads && ads->RateCoins > 0) ads->AddCoinsWithDelay(2.0f, ads->RateCoins, RewardDescType::Rating);
    });
    // Opened after the transaction, so the flag and coins are already saved when the player leaves
    // for the store.
    AdManager::OpenLinkOrToast(std::string("market://details?id=") + std::string(AdManager::kPackageId));
    RaiseRateSuccess();
    Close();
}

void RatePage::ThankYouClick() {
    Prefs::setString(kRatedKey, "true");
    RaiseRateSuccess();
    Close();
}

void RatePage::Close() { gameObject().setActive(false); }

void RatePage::RaiseRateSuccess() {
    // Iterates over a copy, because a handler may add or remove handlers while it runs.
    const std::vector<std::function<void()>> handlers = RateSuccessCallBack;
    for (const auto& handler : handlers)
        if (handler) handler();
}

}  // namespace kestrel
