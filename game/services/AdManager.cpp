#include "game/services/AdManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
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
    return "";
}

void AdManager::RunActions(PageType CurrentPage, int /*LvlNo*/, int /*score*/) {
    engine::Log::warning("----- RunActions pageType={}", pageTypeName(CurrentPage));
}

void AdManager::ShowRewardVideoWithCallback(const RewardVideoCallback& SuccessCallback) {
    // No ad network is wired in yet: the video cannot be shown, so nothing is rewarded.
    if (SuccessCallback) SuccessCallback(false);
}

// ---- Remote configuration's block ------------------------------------------------------------

std::string_view AdManager::menuAdDocument(GameCategory category) {
    switch (category) {
        case GameCategory::Driving: return "Driving.xml";
        case GameCategory::Simulation: return "Simulation.xml";
        case GameCategory::Action: return "Action.xml";
        case GameCategory::Racing: return "Racing.xml";
        case GameCategory::Casual: return "Casual.xml";
        case GameCategory::Tapping: return "Tapping.xml";
        case GameCategory::Match3: return "Match3.xml";
        case GameCategory::Other: return "Innovative.xml";
    }
    return "Innovative.xml";
}

void AdManager::SetInitialAdIndex() { engine::Log::info("---- SetInitialAdIndex"); }

void AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
    invoke("OpenMenuScene", waitTime, [this, IsFromXml] {
        if (IsMenuLoaded) return;
        engine::Log::info("-------- CallToOpenMenuScene IsFromXml={}", IsFromXml ? "True" : "False");
        cancelInvoke("OpenMenuScene");
        engine::SceneManager::loadScene(1);
        IsMenuLoaded = true;
    });
}

bool AdManager::isWifi_OR_Data_Availble() const { return engine::Network::reachable(); }

void AdManager::ShowToast(const std::string& message) { engine::Toast::show(message); }

}  // namespace kestrel
