#pragma once
// The rating pop-up after a won match: five stars that only fill upwards; 4 or 5 stars offer the
// store page (and pay RateCoins), fewer a thank-you. Either way out records "IsRated".
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string_view>
#include <vector>

namespace kestrel {

class RatePage : public engine::Component {
public:
    static inline RatePage* instance = nullptr;
    static constexpr std::string_view kRatedKey = "IsRated";
    /// Raised when the player leaves through either button.
    static inline std::vector<std::function<void()>> RateSuccessCallBack;

    engine::Ref<engine::GameObject> PopUp;
    std::vector<engine::Ref<engine::GameObject>> FillStars;  // the five filled stars, in order
    engine::Ref<engine::GameObject> RateBtn;
    engine::Ref<engine::GameObject> ThankYouBtn;
    engine::Ref<engine::Text> Desc;

    void Open();
    void Close();
    void StarClick(int StarCount);
    void RateClick();
    void ThankYouClick();
    bool isOpen() const;

    void Awake() override;
    void OnDestroy() override;

private:
    static void RaiseRateSuccess();
};

}  // namespace kestrel
