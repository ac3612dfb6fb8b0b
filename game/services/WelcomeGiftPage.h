#pragma once
// The first launch's welcome gift: a pop-up with a claim button (no close button) that pays the
// gift and then lets the start-up screen go on to the menu.
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace kestrel {

class WelcomeGiftPage : public engine::Component {
public:
    static inline WelcomeGiftPage* instance = nullptr;

    engine::Ref<engine::GameObject> PopUp;
    engine::Ref<engine::Button> ClaimBtn;
    engine::Ref<engine::Text> Desc;

    void Open();
    void Close();
    void claimBtnClick();
    /// The page is on screen.
    bool isOpen() const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace kestrel
