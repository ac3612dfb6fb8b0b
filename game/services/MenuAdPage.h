#pragma once
// The menu-ad picture: shown once per process over the menu when the remote picture arrived;
// tapping it opens its link, the close button (growing in after 2.5 s) hides it.
#include "engine/core/GameObject.h"

namespace kestrel::engine {
class Image;
}

namespace kestrel {

class MenuAdPage : public engine::Component {
public:
    static inline MenuAdPage* instance = nullptr;

    // ---- Scene values ------------------------------------------------------------------------
    /// The page (hidden until shown).
    engine::Ref<engine::GameObject> Page;
    /// The picture, also the button that opens the link.
    engine::Ref<engine::Image> MenuAdImg;
    engine::Ref<engine::GameObject> CloseBtn;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// Shows the page after AdManager's menuAdDelay.
    void Open();
    void showMenuAd();
    void MenuAdClick();
    void Close();
    /// Puts AdManager's menu-ad picture into the image.
    void SetMenuAdTexture();

private:
    float fade_ = -1.0f;  // seconds into the picture's fade-in; < 0 when not fading
};

}  // namespace kestrel
