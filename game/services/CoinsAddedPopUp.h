#pragma once
// Says how many coins were just added and why, and offers one more video for extra coins.
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace kestrel {

enum class RewardDescType;

class CoinsAddedPopUp : public engine::Component {
public:
    static inline CoinsAddedPopUp* instance = nullptr;

    engine::Ref<engine::GameObject> PopUp;
    engine::Ref<engine::GameObject> CloseBtn;
    engine::Ref<engine::Text> Desc;        // thank-you line
    engine::Ref<engine::Text> RewardDesc;  // amount line

    void Open(int coins, RewardDescType type);
    void Close();
    void WatchVideoClick();
    bool isOpen() const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace kestrel
