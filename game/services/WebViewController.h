#pragma once
// The game's side of the web-view activity: toasts, the more-games and exit web pages and the
// back key's part in them. The activity calls back by name: OpenLink(package), ExitApp(),
// nativehideWebView().
#include "engine/core/Component.h"

#include <string>
#include <string_view>

namespace kestrel {

class WebViewController : public engine::Component {
public:
    static inline WebViewController* instance = nullptr;

    /// The more-games web page is showing.
    bool showWebView = false;
    /// The exit web page is showing.
    bool showExitView = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetToastObj();
    /// Preloads the exit and more-games pages from AdManager's links.
    void LoadDummyUrls();
    void ShowToastMsg(const std::string& msg);
    void ShowMoreGames();
    /// The back key with a page possible: closes the page showing, else shows the exit page.
    void BackPressedAction();

    // ---- Callbacks from the activity -----------------------------------------------------------
    void OpenLink(std::string_view package);
    void ExitApp();
    void nativehideWebView();
    /// A callback by method name; unknown names are logged and dropped.
    void receive(std::string_view method, std::string_view argument);
};

}  // namespace kestrel
