/*
 * Answers the game pages' calls: page reports become log lines, network checks and toasts go to
 * the engine, and a rewarded-video request gets its result through the callback.
 */
#include "game/services/AdManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Network.h"
#include "engine/ui/Toast.h"

namespace kestrel {

std::string_view pageTypeName(PageType page) {
    switch (page) {
        case PageType::Menu: return "Menu";
        case PageType::LvlSelection: return "LvlSelection";
        case PageType::Upgrade: return "Upgrade";
        case PageType::InGame: return "InGame";
        case PageType::LC: return "LC";
        case PageType::LF: return "LF";
        case PageType::PreLF: return "PreLF";
        case PageType::Characters: return "Characters";
        case PageType::Vehicles: return "Vehicles";
    }
    // Reached only for a value outside the enumerators, such as a cast integer; the log then shows
    // an empty name.
    return "";
}

void AdManager::RunActions(PageType CurrentPage, int /*LvlNo*/, int /*score*/) {
    engine::Log::warning("----- RunActions pageType={}", pageTypeName(CurrentPage));
}

// The callback runs inside this call, so callers must have their state ready beforehand. An empty
// one is skipped, since invoking it would throw.
void AdManager::ShowRewardVideoWithCallback(const RewardVideoCallback& SuccessCallback) {
    // No ad network is wired in yet: the video cannot be shown, so nothing is rewarded.
    if (SuccessCallback) SuccessCallback(false);
}

bool AdManager::isWifi_OR_Data_Availble() const { return engine::Network::reachable(); }

void AdManager::ShowToast(const std::string& message) { engine::Toast::show(message); }

void AdManager::ShowLeaderBoards() {}

void AdManager::ShowAchievements() {}

}  // namespace kestrel
