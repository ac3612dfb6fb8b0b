/*
 * Passes calls to the web-view activity by method name and takes its callbacks back through
 * receive. Awake registers the receiver and the link opener; Start then sets up the toast. The
 * flags showWebView and showExitView record which page is up, and both BackPressedAction and the
 * activity's nativehideWebView callback reset them. The page links come from AdManager, so the
 * methods that need them do nothing while it is absent.
 */
#include "game/services/WebViewController.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/services/AdManager.h"
#include "game/services/ServicesLinks.h"
#include "game/services/ServicesSettings.h"
#include "sdk/webview/WebViewActivity.h"

namespace kestrel {

using engine::Log;
using sdk::WebViewActivity;

namespace {

// Each call takes the activity afresh; a failed call is logged after it returns.
void callActivity(std::string_view method, const std::vector<std::string>& args = {}) {
    if (!WebViewActivity::call(method, args)) Log::warning("web view call {} failed", method);
}

}  // namespace

void WebViewController::Awake() {
    instance = this;
    // The lambda captures nothing and looks instance up at each callback, so it holds no pointer
    // to a destroyed controller.
    WebViewActivity::setReceiver([](std::string_view method, std::string_view argument) {
        if (instance) instance->receive(method, argument);
    });
    WebViewActivity::setLinkOpener([](std::string_view url) { return openServicesLink(url); });
}

void WebViewController::Start() { SetToastObj(); }

void WebViewController::OnDestroy() {
    // Only the current instance removes the receiver; an older one destroyed late must not cut off
    // its successor.
    if (instance == this) {
        instance = nullptr;
        WebViewActivity::setReceiver({});
    }
}

void WebViewController::SetToastObj() { callActivity("SetToastObj"); }

// Needs MgLink and ExitLink filled in; XMLReader calls it once both are read.
void WebViewController::LoadDummyUrls() {
    const AdManager* ad = AdManager::instance;
    if (!ad) return;
    callActivity("LoadDummyExitView", {ad->ExitLink});
    callActivity("LoadDummyMoreGamesView", {ad->MgLink});
}

void WebViewController::ShowToastMsg(const std::string& msg) {
    Log::info("----------- callToShowToastMsg");
    callActivity("ShowToastMessage", {msg});
}

void WebViewController::ShowMoreGames() {
    const AdManager* ad = AdManager::instance;
    if (!ad) return;
    showWebView = true;
    callActivity("showMoreGamesView", {ad->MgLink, std::string(kAppPackageId)});
}

void WebViewController::BackPressedAction() {
    // The more-games page is tested first, so one press closes one page. With neither flag set the
    // press opens the exit page, and the next press closes it.
    if (showWebView) {
        callActivity("hideWebView");
        showWebView = false;
    } else if (showExitView) {
        callActivity("hideWebView");
        showExitView = false;
    } else {
        const AdManager* ad = AdManager::instance;
        if (!ad) return;
        showExitView = true;
        callActivity("showExitView", {ad->ExitLink, std::string(kAppPackageId)});
    }
}

void WebViewController::OpenLink(std::string_view package) {
    Log::info("---------- OpenLink={}", package);
    openServicesLink("market://details?id=" + std::string(package));
}

void WebViewController::ExitApp() {
    Log::info("----------ExitApp---");
    engine::Application::quit();
}

// Resets the flags without calling the activity; a flag left set would make the next back press
// try to hide a page instead of showing the exit page.
void WebViewController::nativehideWebView() {
    Log::info("---------- nativehideWebView");
    showWebView = false;
    showExitView = false;
}

void WebViewController::receive(std::string_view method, std::string_view argument) {
    if (method == "OpenLink") {
        OpenLink(argument);
    } else if (method == "ExitApp") {
        ExitApp();
    } else if (method == "nativehideWebView") {
        nativehideWebView();
    } else {
        Log::warning("web view: no callback {}", method);
    }
}

}  // namespace kestrel
