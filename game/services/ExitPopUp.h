#pragma once
// The back key (Escape on the desktop), tested every frame in every scene: it closes the in-game
// exit panel when open; with the network (or a web page showing) and an exit link it works the
// web pages (closes the one showing, or shows the exit page); otherwise it opens the in-game exit
// panel, whose Yes quits and No closes it.
#include "engine/core/GameObject.h"

namespace kestrel {

class ExitPopUp : public engine::Component {
public:
    static inline ExitPopUp* instance = nullptr;

    // ---- Scene values ------------------------------------------------------------------------
    /// The in-game exit panel (hidden at creation).
    engine::Ref<engine::GameObject> ExitInNoNet;
    engine::Ref<engine::GameObject> PopUp;
    engine::Ref<engine::GameObject> YesBtn;
    engine::Ref<engine::GameObject> NoBtn;

    /// The in-game exit panel is open.
    bool isNativeExtiOpened = false;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// What one press of the back key does.
    void backPressed();
    void YesClick();
    void NoClick();

private:
    bool wasTyping_ = false;
    bool wasCaptured_ = false;
};

}  // namespace kestrel
