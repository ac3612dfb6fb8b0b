/*
 * Answers the game's calls by method name and keeps its state in one process-wide object. call()
 * records the request, matches the name and the number of arguments, then shows a toast, stores a
 * link, opens a page through the link opener, or puts up or takes down the exit overlay. Answers
 * go the other way through sendBack(), which runs the registered receiver, so the receiver and the
 * opener have to be set before the calls that need them.
 */
#include "sdk/webview/WebViewActivity.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"

namespace kestrel::sdk {

using namespace engine;

namespace {

struct State {
    WebViewActivity::Receiver receiver;
    WebViewActivity::LinkOpener opener;
    std::string exitLink;
    std::string moreGamesLink;
    std::string showing;
    std::vector<std::string> calls;
    Ref<GameObject> overlay;
};

State& state() {
    static State s;
    return s;
}

GameObject* element(GameObject* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position) {
    GameObject* g = GameObject::create(name, parent ? &parent->transform() : nullptr);
    g->addComponent<RectTransform>()->place(anchor, size, position);
    return g;
}

Text* label(GameObject* parent, const char* name, const std::string& value, Vec2 size, Vec2 position, float fontSize) {
    GameObject* g = element(parent, name, {0.5f, 0.5f}, size, position);
    auto* t = g->addComponent<Text>();
    t->text = value;
    t->fontSize = fontSize;
    return t;
}

void button(GameObject* parent, const char* name, const char* text, Vec2 position, Vec4 color,
            std::function<void()> click) {
    GameObject* g = element(parent, name, {0.5f, 0.5f}, {300, 80}, position);
    g->addComponent<Image>()->color = color;
    g->addComponent<Button>()->onClick.push_back(std::move(click));
    label(g, "Label", text, {300, 80}, {0, 0}, 34);
}

// Also fine with no overlay up: the reference is tested before the destroy, and showing is cleared
// either way.
void hideOverlay() {
    State& s = state();
    if (GameObject* o = s.overlay.get()) GameObject::destroy(o);
    s.overlay = {};
    s.showing.clear();
}

void openInBrowser(const std::string& link) {
    State& s = state();
    // An empty link, a missing opener and an opener that returns false all end in this log line,
    // which cuts the link to 300 characters.
    if (link.empty() || !s.opener || !s.opener(link)) Log::info("web view: page not opened: {}", link.substr(0, 300));
}

// The exit page: the web page's own "leave" and "stay" buttons, and its list of games behind
// a link that opens in the browser.
void showExitOverlay() {
    // Takes down an exit page that is already up, so repeated showExitView calls leave one
    // overlay.
    hideOverlay();
    State& s = state();
    GameObject* root = GameObject::create("WebViewExitPage");
    root->keepAlive();
    root->addComponent<Canvas>()->sortOrder = 900;
    root->addComponent<RectTransform>()->stretch();
    GameObject* shade = element(root, "Shade", {0.5f, 0.5f}, {0, 0}, {0, 0});
    shade->getComponent<RectTransform>()->stretch();
    shade->addComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.7f};
    GameObject* page = element(root, "Page", {0.5f, 0.5f}, {760, 440}, {0, 0});
    page->addComponent<Image>()->color = {0.96f, 0.96f, 0.98f, 1.0f};
    Text* title = label(page, "Title", "Leave the game?", {700, 80}, {0, 140}, 52);
    title->color = {0.1f, 0.12f, 0.18f, 1.0f};
    Text* note = label(page, "Note", "More games from us are one tap away.", {700, 60}, {0, 60}, 28);
    note->color = {0.3f, 0.32f, 0.38f, 1.0f};
    // Exit just reports to the receiver; the overlay stays up and showing() still says "exit".
    button(page, "ExitButton", "Exit", {-170, -110}, {0.8f, 0.22f, 0.2f, 1.0f},
           [] { WebViewActivity::sendBack("ExitApp"); });
    // The overlay is dropped and showing() emptied before the receiver hears of it.
    button(page, "StayButton", "Stay", {170, -110}, {0.16f, 0.45f, 0.85f, 1.0f}, [] {
        hideOverlay();
        WebViewActivity::sendBack("nativehideWebView");
    });
    // The link is read at the click, so one stored while the page is up is the one that opens.
    button(page, "MoreGamesButton", "More games", {0, -20}, {0.2f, 0.62f, 0.3f, 1.0f},
           [] { openInBrowser(state().exitLink); });
    s.overlay = root;
    s.showing = "exit";
}

// With "FBShare" and the arguments "a" and "b" the result is "FBShare(a, b)"; without arguments
// the brackets stay empty.
std::string describe(std::string_view method, const std::vector<std::string>& args) {
    std::string out(method);
    out += '(';
    for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i];
    return out + ')';
}

}  // namespace

bool WebViewActivity::call(std::string_view method, const std::vector<std::string>& args) {
    State& s = state();
    // Recorded before the name is matched, so calls that return false are in the list too.
    s.calls.push_back(describe(method, args));
    // Null past the end of the list. When arg(1) is there, arg(0) is as well, so the two-argument
    // methods test just the second.
    auto arg = [&](std::size_t i) -> const std::string* { return i < args.size() ? &args[i] : nullptr; };
    if (method == "SetToastObj") return true;
    if (method == "ShowToastMessage" && arg(0)) {
        Toast::show(*arg(0));
        return true;
    }
    if (method == "LoadDummyExitView" && arg(0)) {
        s.exitLink = *arg(0);
        return true;
    }
    if (method == "LoadDummyMoreGamesView" && arg(0)) {
        s.moreGamesLink = *arg(0);
        return true;
    }
    // A second argument has to be present, but its value is not read.
    if (method == "showMoreGamesView" && arg(1)) {
        // The page opens in the browser, so nothing stays over the game: the activity closes
        // its page at once, as it does when its page closes by itself.
        openInBrowser(*arg(0));
        s.showing.clear();
        sendBack("nativehideWebView");
        return true;
    }
    if (method == "showExitView" && arg(1)) {
        // Replaces a link stored earlier by LoadDummyExitView.
        s.exitLink = *arg(0);
        showExitOverlay();
        return true;
    }
    if (method == "hideWebView") {
        hideOverlay();
        return true;
    }
    if (method == "FBShare" && arg(0)) {
        openInBrowser(*arg(0));
        return true;
    }
    // A known name with too few arguments ends here as well.
    Log::warning("web view: no method {} taking {} arguments", method, args.size());
    return false;
}

void WebViewActivity::setReceiver(Receiver receiver) { state().receiver = std::move(receiver); }
void WebViewActivity::setLinkOpener(LinkOpener opener) { state().opener = std::move(opener); }
const std::string& WebViewActivity::showing() { return state().showing; }
const std::vector<std::string>& WebViewActivity::calls() { return state().calls; }
void WebViewActivity::clearCalls() { state().calls.clear(); }

// The receiver runs inside this call: for showMoreGamesView it has finished before call() returns.
// Without a receiver the callback is dropped.
void WebViewActivity::sendBack(std::string_view method, std::string_view argument) {
    if (state().receiver) state().receiver(method, argument);
}

}  // namespace kestrel::sdk
