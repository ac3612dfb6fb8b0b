/*
 * Shows one full-screen ad page at a time over a paused and muted game. show() saves the time
 * scale and volume, builds the page and reports it opened; Update then counts real time, grants a
 * video's reward when its length is reached and refreshes the buttons. Either button ends in
 * finish(), which restores the game and reports closed with whether the ad was completed. current_
 * marks the page that holds the saved clock and volume, so it decides who may restore them.
 */
#include "sdk/ads/AdScreen.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

namespace kestrel::sdk::ads {

using namespace engine;

namespace {

// Fractions of the parent with y pointing up, so offsets from the top anchors go negative to move
// down into the page.
constexpr Vec2 kCenter{0.5f, 0.5f}, kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f}, kBottom{0.5f, 0.0f};

GameObject* node(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 position) {
    GameObject* g = GameObject::create(name, &parent->transform());
    g->addComponent<RectTransform>()->place(anchor, size, position);
    return g;
}

Image* box(GameObject* parent, const std::string& name, Vec4 color, Vec2 anchor, Vec2 size, Vec2 position) {
    Image* i = node(parent, name, anchor, size, position)->addComponent<Image>();
    i->color = color;
    return i;
}

Text* label(GameObject* parent, const std::string& name, const std::string& value, Vec2 anchor, Vec2 size,
            Vec2 position, float fontSize, Vec4 color = {1, 1, 1, 1}, bool bold = false) {
    Text* t = node(parent, name, anchor, size, position)->addComponent<Text>();
    t->text = value;
    t->fontSize = fontSize;
    t->color = color;
    t->bold = bold;
    return t;
}

Button* pressable(GameObject* parent, const std::string& name, const std::string& caption, Vec4 color, Vec2 anchor,
                  Vec2 size, Vec2 position, std::function<void()> onClick) {
    Image* face = box(parent, name, color, anchor, size, position);
    auto* b = face->gameObject().addComponent<Button>();
    b->onClick.push_back(std::move(onClick));
    label(&face->gameObject(), name + "Label", caption, kCenter, size, {0, 0}, size.y * 0.5f, {1, 1, 1, 1}, true);
    return b;
}

Vec4 darker(Vec4 c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

bool AdScreen::show(Network network, AdKind kind, AdScreenEvents events) {
    // A refused call touches nothing and raises no event, so the caller has to handle the false
    // itself.
    if (current_) return false;
    GameObject* root = GameObject::create(std::string("AdPage ") + networkName(network));
    root->keepAlive();
    root->addComponent<Canvas>()->sortOrder = kSortOrder;
    root->addComponent<RectTransform>()->stretch();
    auto* page = root->addComponent<AdScreen>();
    page->network_ = network;
    page->kind_ = kind;
    page->events_ = std::move(events);
    // A copy, so changing the network's settings does not alter a page already on screen.
    page->settings_ = AdRuntime::settings(network);
    current_ = page;

    // The game stands still and silent under the page.
    page->savedTimeScale_ = Time::timeScale();
    page->savedVolume_ = AudioListener::volume();
    // Only after both values are saved; the other way round finish() would restore a stopped,
    // silent game.
    Time::setTimeScale(0.0f);
    AudioListener::setVolume(0.0f);

    page->build();
    // Without this the close button would be visible until the first Update.
    page->refresh();
    Log::info("{} {} on screen: {}", networkName(network),
              kind == AdKind::RewardedVideo ? "rewarded video" : "interstitial", page->headline_);
    // Last, because the handler runs inside this call and finds the page complete and the game
    // already paused.
    if (page->events_.opened) page->events_.opened();
    return true;
}

void AdScreen::build() {
    GameObject* root = &gameObject();
    const Promotion promo = AdRuntime::nextPromotion();
    headline_ = promo.headline;

    Image* backdrop = box(root, "Backdrop", {0.02f, 0.025f, 0.04f, 1.0f}, kCenter, {0, 0}, {0, 0});
    backdrop->gameObject().getComponent<RectTransform>()->stretch();  // takes every tap meant for the game
    // A wash of the promotion's colour behind the card.
    box(root, "Glow", {promo.color.r, promo.color.g, promo.color.b, 0.18f}, kCenter, {1280, 420}, {0, 10});

    // Who shows it: the small "Ad" badge every ad page carries.
    Image* badge = box(root, "AdBadge", {0.98f, 0.8f, 0.2f, 1.0f}, kTopLeft, {54, 30}, {48, -34});
    label(&badge->gameObject(), "AdBadgeText", "Ad", kCenter, {54, 30}, {0, 0}, 20, {0.1f, 0.1f, 0.1f, 1}, true);
    Text* by =
        label(root, "Network", networkName(network_), kTopLeft, {300, 30}, {238, -34}, 20, {0.7f, 0.72f, 0.78f, 1});
    by->alignment = Text::Align::Left;

    // The promotion card.
    Image* card = box(root, "Card", darker(promo.color, 0.35f), kCenter, {820, 430}, {0, 10});
    GameObject* c = &card->gameObject();
    box(c, "Stripe", promo.color, kTopLeft, {820, 14}, {410, -7});
    label(c, "Kicker", "KESTREL  ·  BATTLE ROYALE", kCenter, {800, 30}, {0, 150}, 22, {1, 1, 1, 0.7f});
    label(c, "Headline", promo.headline, kCenter, {800, 110}, {0, 70}, 84, {1, 1, 1, 1}, true);
    label(c, "Line", promo.line, kCenter, {780, 40}, {0, -20}, 30, {0.92f, 0.92f, 0.95f, 1});
    Image* cta = box(c, "Action", promo.color, kCenter, {300, 76}, {0, -130});
    cta->raycastTarget = false;
    label(&cta->gameObject(), "ActionLabel", promo.action.empty() ? "PLAY NOW" : promo.action, kCenter, {300, 76},
          {0, 0}, 34, {1, 1, 1, 1}, true);

    if (kind_ == AdKind::RewardedVideo) {
        status_ = label(root, "Status", "", kTopLeft, {420, 34}, {231, -80}, 24, {1, 1, 1, 0.9f});
        status_->alignment = Text::Align::Left;
        box(root, "ProgressBack", {1, 1, 1, 0.15f}, kBottom, {1280, 12}, {0, 6});
        progress_ = box(root, "Progress", promo.color, kBottom, {1280, 12}, {0, 6});
        progress_->fillMethod = Image::FillMethod::Horizontal;
        skipButton_ =
            &pressable(root, "Skip", "SKIP", {0.2f, 0.22f, 0.27f, 0.9f}, kTopRight, {150, 52}, {-100, -40}, [this] {
                 pressSkip();
             })->gameObject();
    } else {
        // Sits exactly where the close button goes; refresh() shows one or the other, never both.
        Image* ring = box(root, "CloseCountdown", {0.2f, 0.22f, 0.27f, 0.9f}, kTopRight, {56, 56}, {-50, -44});
        countdownRing_ = &ring->gameObject();
        closeCountdown_ = label(&ring->gameObject(), "CloseCountdownText", "", kCenter, {56, 56}, {0, 0}, 28);
    }
    closeButton_ = &pressable(root, "Close", "X", {0.85f, 0.2f, 0.2f, 1.0f}, kTopRight, {56, 56}, {-50, -44}, [this] {
                        pressClose();
                    })->gameObject();
}

// For a video the close delay plays no part: only the granted reward opens the way, and leaving
// earlier goes through the skip button.
bool AdScreen::closable() const {
    if (kind_ == AdKind::RewardedVideo) return rewarded_;
    return elapsed_ >= settings_.closeDelaySeconds;
}

void AdScreen::refresh() {
    // References for the other kind of page were left empty by build(), so the null checks pick
    // the parts that apply.
    if (GameObject* close = closeButton_.get()) close->setActive(closable());
    if (GameObject* skip = skipButton_.get()) skip->setActive(skippable());
    if (GameObject* ring = countdownRing_.get()) ring->setActive(!closable());
    if (Text* countdown = closeCountdown_.get()) {
        // Rounded up: with a 3 second delay and 0.4 elapsed, 2.6 is left and shows as 3, and 0 is
        // reached only when the page can be closed.
        countdown->text = fmt::format("{}", int(std::ceil(std::max(0.0f, settings_.closeDelaySeconds - elapsed_))));
    }
    if (kind_ == AdKind::RewardedVideo) {
        // The floor keeps the division below from dividing by zero when a video's length is set to
        // 0.
        const float length = std::max(0.01f, settings_.videoSeconds);
        if (Image* bar = progress_.get()) bar->setFillAmount(elapsed_ / length);
        if (Text* status = status_.get()) {
            status->text = rewarded_ ? "Reward granted"
                                     : fmt::format("Reward in {} s", int(std::ceil(std::max(0.0f, length - elapsed_))));
        }
    }
}

void AdScreen::Update() {
    if (finished_) return;
    // The scaled clock stands still under the page, so only the unscaled one can count it down.
    elapsed_ += Time::unscaledDeltaTime();
    if (kind_ == AdKind::RewardedVideo && !rewarded_ && elapsed_ >= settings_.videoSeconds) {
        rewarded_ = true;
        if (events_.rewarded) events_.rewarded();
    }
    refresh();
}

void AdScreen::pressClose() {
    if (finished_ || !closable()) return;
    finish(kind_ == AdKind::RewardedVideo ? rewarded_ : true);
}

void AdScreen::pressSkip() {
    if (finished_ || !skippable()) return;
    finish(false);
}

// The order matters. current_ is cleared and the clock and volume are restored before closed runs,
// so its handler may show another page at once and that page saves the game's own values, not 0
// and silence. Clearing current_ also makes the later OnDestroy skip its own restore, which would
// otherwise set the game going under that new page.
void AdScreen::finish(bool completed) {
    finished_ = true;
    if (current_ == this) current_ = nullptr;
    Time::setTimeScale(savedTimeScale_);
    AudioListener::setVolume(savedVolume_);
    GameObject::destroy(&gameObject());
    if (events_.closed) events_.closed(completed);
}

void AdScreen::OnDestroy() {
    if (current_ != this) return;
    // Gone without a close (the engine shut down): give the game its clock and sound back.
    current_ = nullptr;
    Time::setTimeScale(savedTimeScale_);
    AudioListener::setVolume(savedVolume_);
}

}  // namespace kestrel::sdk::ads
