#pragma once
// The social-buttons panel: offers one social network the player has not followed yet, in the
// rotation Facebook, YouTube, Twitter, Instagram, and pays its reward when followed.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <array>
#include <string_view>

namespace kestrel {

class SocialBtnsController : public engine::Component {
public:
    static inline SocialBtnsController* instance = nullptr;
    /// Saved int: the next network offered, 0 Facebook, 1 YouTube, 2 Twitter, 3 Instagram.
    static constexpr std::string_view kNextKey = "ScocialBtnType";
    /// Saved "true" once the player has followed that network, in the order above.
    static constexpr std::array<std::string_view, 4> kUsedKeys{"FacebookUsed", "YoutubeUsed", "TwitterUsed",
                                                               "InstagramUsed"};

    engine::Ref<engine::GameObject> FacebookBtn, YoutubeBtn, TwitterBtn, InstagramBtn;
    engine::Ref<engine::Text> FBCoinsTxt, YoutubeCoinsTxt, TwitterCoinsTxt, InstagramCoinsTxt;
    int FBRewardCoins = 0, YoutubeRewardCoins = 0, TwitterRewardCoins = 0, InstagramRewardCoins = 0;

    int BtnType = 0;
    bool IsFoundPossibility = false;

    void Open();
    void Close();
    void FacebookBtnClick();
    void YoutubeBtnClick();
    void TwitterBtnClick();
    void InstagramBtnClick();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void ChooseButton();
    engine::GameObject* ButtonOf(int type) const;
    bool opening_ = false;
};

}  // namespace kestrel
