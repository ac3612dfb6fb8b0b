#pragma once
// Desktop stand-in of the phone's web-view activity: the game calls its static methods by name
// with string arguments and it calls back, by method name, the receiver the game registered
// (OpenLink(package), ExitApp(), nativehideWebView()). On the desktop toasts are the engine's
// own, the more-games page opens in the system browser, and the exit page is an overlay drawn
// with the engine's UI: "Exit", "More games" (the browser) and "Stay".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::sdk {

class WebViewActivity {
public:
    using Receiver = std::function<void(std::string_view method, std::string_view argument)>;
    using LinkOpener = std::function<bool(std::string_view url)>;

    /// Calls a static method of the activity ("SetToastObj", "ShowToastMessage",
    /// "LoadDummyExitView", "LoadDummyMoreGamesView", "showMoreGamesView", "showExitView",
    /// "hideWebView", "FBShare"); false for an unknown method or missing arguments.
    static bool call(std::string_view method, const std::vector<std::string>& args = {});
    /// Where the activity's callbacks go.
    static void setReceiver(Receiver receiver);
    /// How the activity opens pages in the system browser.
    static void setLinkOpener(LinkOpener opener);
    /// The page showing over the game: "", "exit" or "moregames".
    static const std::string& showing();
    /// Every call made, as "method(arg, ...)" (tests).
    static const std::vector<std::string>& calls();
    static void clearCalls();
    /// The callback by name, as the activity sends it (the overlay's buttons; tests).
    static void sendBack(std::string_view method, std::string_view argument = {});
};

}  // namespace kestrel::sdk
