#pragma once
// The share pop-up after a won match: sharing copies the share text and link for the player to
// paste, and pays ShareCoins.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string_view>

namespace kestrel {

class SharePage : public engine::Component {
public:
    static inline SharePage* instance = nullptr;
    static constexpr std::string_view kSharedKey = "IsFBShared";

    engine::Ref<engine::GameObject> PopUp;
    engine::Ref<engine::GameObject> CloseBtn;
    engine::Ref<engine::Text> Desc;

    void Open();
    void Close();
    void ShareClick();
    bool isOpen() const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace kestrel
