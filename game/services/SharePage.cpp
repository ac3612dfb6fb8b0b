/*
 * Shows a pop-up that is hidden from Awake on and reached through the static instance. Open fills
 * in the text and starts the entrance motion; ShareClick records the share, asks AdManager for the
 * reward and closes the page.
 */
#include "game/services/SharePage.h"

#include "engine/platform/Prefs.h"
#include "game/services/AdManager.h"
#include "game/services/PopUpMotion.h"

namespace kestrel {

using namespace engine;

void SharePage::Awake() {
    instance = this;
    gameObject().setActive(false);
}

void SharePage::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool SharePage::isOpen() const { return gameObject().activeSelf(); }

void SharePage::Open() {
    gameObject().setActive(true);
    // An empty ShareDesc leaves the text the scene gave.
    if (AdManager* ads = AdManager::instance; ads && !ads->ShareDesc.empty()) {
        if (Text* desc = Desc.get()) desc->text = ads->ShareDesc;
    }
    popUpEntrance(PopUp.get());
    growCloseButton(CloseBtn.get());
}

void SharePage::ShareClick() {
    AdManager* ads = AdManager::instance;
    Prefs::transaction([&] {
        Prefs::setString(kSharedKey, "true");
        // This leaves the lambda, not ShareClick: the key stays written and the page still closes.
        if (!ads) return;
        ads->FacebookShare(0);
        if (ads->ShareCoins > 0) ads->AddCoinsWithDelay(2.0f, ads->ShareCoins, RewardDescType::Sharing);
    });
    Close();
}

void SharePage::Close() { gameObject().setActive(false); }

}  // namespace kestrel
