/*
 * Shows one of four network buttons at a time and moves the offer on after each click. Open fills
 * in the reward texts and calls ChooseButton, which skips networks whose saved key is "true" and
 * saves the next position under kNextKey, so the rotation carries on in a later session. The click
 * methods hand the reward to AdManager first and then choose again.
 */
#include "game/services/SocialBtnsController.h"

#include "engine/platform/Prefs.h"
#include "game/services/AdManager.h"

#include <string>

namespace kestrel {

using namespace engine;

namespace {
// Indexes kUsedKeys unchecked, so type must be 0 to 3.
bool used(int type) { return Prefs::getString(SocialBtnsController::kUsedKeys[std::size_t(type)]) == "true"; }
void setText(const Ref<Text>& t, int value) {
    if (Text* text = t.get()) text->text = std::to_string(value);
}
}  // namespace

void SocialBtnsController::Awake() {
    instance = this;
    gameObject().setActive(false);
}

void SocialBtnsController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SocialBtnsController::OnEnable() {
    // Covers activation from outside Open; the flag stops Open's own setActive from running it
    // twice and advancing the rotation by two.
    if (!opening_) Open();
}

GameObject* SocialBtnsController::ButtonOf(int type) const {
    switch (type) {
        case 0: return FacebookBtn.get();
        case 1: return YoutubeBtn.get();
        case 2: return TwitterBtn.get();
        case 3: return InstagramBtn.get();
        default: return nullptr;
    }
}

void SocialBtnsController::Open() {
    opening_ = true;
    gameObject().setActive(true);
    opening_ = false;
    setText(FBCoinsTxt, FBRewardCoins);
    setText(YoutubeCoinsTxt, YoutubeRewardCoins);
    setText(TwitterCoinsTxt, TwitterRewardCoins);
    setText(InstagramCoinsTxt, InstagramRewardCoins);
    // A hand-edited key (a string, or a number out of range) reads as the first network.
    BtnType = Prefs::getInt(kNextKey, 0);
    ChooseButton();
}

// BtnType is left one past the button shown. With 2 saved and only Twitter used, 2 is skipped,
// Instagram (3) is shown and 4 is saved; the next call wraps 4 to 0.
void SocialBtnsController::ChooseButton() {
    if (BtnType < 0) BtnType = 0;
    for (;;) {
        for (int type = 0; type < 4; ++type)
            if (GameObject* b = ButtonOf(type)) b->setActive(false);
        IsFoundPossibility = false;
        // Without this exit the loop would never end once all four are used; the buttons stay
        // hidden and the saved position is unchanged.
        if (used(0) && used(1) && used(2) && used(3)) return;
        if (BtnType > 3) BtnType = 0;
        if (!used(BtnType)) {
            if (GameObject* b = ButtonOf(BtnType)) b->setActive(true);
            IsFoundPossibility = true;
            ++BtnType;
            Prefs::setInt(kNextKey, BtnType);
            return;
        }
        ++BtnType;
        if (BtnType > 3) BtnType = 0;
        Prefs::setInt(kNextKey, BtnType);
    }
}

void SocialBtnsController::FacebookBtnClick() {
    if (AdManager::instance) AdManager::instance->FBLike(FBRewardCoins);
    ChooseButton();
}

void SocialBtnsController::YoutubeBtnClick() {
    if (AdManager::instance) AdManager::instance->YoutubeSubscribe(YoutubeRewardCoins);
    ChooseButton();
}

void SocialBtnsController::TwitterBtnClick() {
    if (AdManager::instance) AdManager::instance->TwitterFollow(TwitterRewardCoins);
    ChooseButton();
}

void SocialBtnsController::InstagramBtnClick() {
    if (AdManager::instance) AdManager::instance->InstagramFollow(InstagramRewardCoins);
    ChooseButton();
}

void SocialBtnsController::Close() { gameObject().setActive(false); }

}  // namespace kestrel
