/*
 * Builds the on-screen driving buttons and turns their held state into a DrivingInput. Button
 * faces are drawn in code: a shape test is sampled into a white sprite's alpha, and each Image
 * then sets its own colour. Enabling a panel records it in one shared reference, which shown()
 * checks again before handing it out. Input is polled rather than pushed: held() reads the buttons
 * afresh at each call and keeps nothing between calls.
 */
#include "sdk/car/CarControlPanel.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace kestrel::sdk::car {

using namespace engine;

namespace {

// The one slot shared by all panels; OnEnable writes it, OnDisable clears it and shown() reads it.
Ref<CarControlPanel>& current() {
    static Ref<CarControlPanel> panel;
    return panel;
}

constexpr int kPicture = 128;

// A white picture of kPicture pixels whose alpha `inside(x, y)` gives, x and y in -1..1 (y up),
// smoothed over a pixel at the edges.
template <typename Inside>
SpritePtr picture(const char* name, Inside inside) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->width = sprite->height = kPicture;
    sprite->rgba.resize(std::size_t(kPicture) * kPicture * 4);
    // With 128 pixels half is 63.5, so column 0 maps to x = -1 and column 127 to x = 1; row 0 is
    // the top, y = 1.
    const float half = (kPicture - 1) * 0.5f;
    for (int y = 0; y < kPicture; ++y) {
        for (int x = 0; x < kPicture; ++x) {
            // Four samples a pixel: soft edges without a distance function.
            float cover = 0.0f;
            for (float oy : {-0.25f, 0.25f}) {
                for (float ox : {-0.25f, 0.25f}) {
                    cover +=
                        inside((float(x) + ox - half) / half, (half - float(y) - oy) / half) ? 0.25f : 0.0f;
                }
            }
            std::uint8_t* p = &sprite->rgba[(std::size_t(y) * kPicture + std::size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            // Cover moves in quarters, so alpha is one of 0, 64, 128, 191 or 255.
            p[3] = std::uint8_t(std::lround(cover * 255.0f));
        }
    }
    return sprite;
}

// Drawn on the first call, then shared by every button.
const SpritePtr& disc() {
    static const SpritePtr s = picture("CarDisc", [](float x, float y) { return x * x + y * y <= 1.0f; });
    return s;
}

const SpritePtr& rim() {
    static const SpritePtr s = picture("CarRim", [](float x, float y) {
        float r = x * x + y * y;
        // r is the squared radius, hence 0.8 squared: the ring fills the outer fifth, 13 units
        // wide on a 130-unit button.
        return r <= 1.0f && r >= 0.8f * 0.8f;
    });
    return s;
}

// A triangle pointing right (or left).
bool arrowAt(float x, float y) {
    // The half-height shrinks from 0.55 at the base (x = -0.45) to nothing at the tip (x = 0.55);
    // the left arrow passes -x to mirror it.
    return x >= -0.45f && x <= 0.55f && std::abs(y) <= 0.55f * (0.55f - x);
}
const SpritePtr& arrow(bool left) {
    static const SpritePtr right = picture("CarArrowRight", [](float x, float y) { return arrowAt(x, y); });
    static const SpritePtr leftward =
        picture("CarArrowLeft", [](float x, float y) { return arrowAt(-x, y); });
    return left ? leftward : right;
}

GameObject* element(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 position) {
    GameObject* g = GameObject::create(name, &parent.transform());
    g->addComponent<RectTransform>()->place(anchor, size, position);
    return g;
}

// Dark glass with a light rim, as the HUD's round buttons.
Button* holdButton(GameObject& parent, const std::string& name, const std::string& label, Vec2 anchor,
                   float diameter, Vec2 position, Vec4 tint = {0.08f, 0.1f, 0.14f, 0.55f}) {
    GameObject* g = element(parent, name, anchor, {diameter, diameter}, position);
    Image* face = g->addComponent<Image>();
    face->color = tint;
    face->sprite = disc();
    Image* edge =
        element(*g, name + "Rim", {0.5f, 0.5f}, {diameter, diameter}, {0, 0})->addComponent<Image>();
    edge->color = {1.0f, 1.0f, 1.0f, 0.35f};
    edge->sprite = rim();
    // The rim covers the whole face, so it must not take the touches meant for the button.
    edge->raycastTarget = false;
    if (!label.empty()) {
        Text* t = element(*g, name + "Label", {0.5f, 0.5f}, {diameter, diameter * 0.5f}, {0, 0})
                      ->addComponent<Text>();
        t->text = label;
        // The second bound narrows long labels and takes over beyond five letters: GAS at 150 gets
        // 42, BRAKE at 120 gets 33.6 by either bound. An empty label never reaches this division.
        t->fontSize = std::min(diameter * 0.28f, 1.4f * diameter / float(label.size()));
        t->bold = true;
    }
    return g->addComponent<Button>();
}

Button* arrowButton(GameObject& parent, const std::string& name, Vec2 position, bool left) {
    Button* b = holdButton(parent, name, "", {0.0f, 0.0f}, 130.0f, position);
    // The triangle's centroid lies about 4 units behind its picture's centre at this size (0.117
    // of 35), so shifting 4 units towards the tip balances it in the disc.
    GameObject* mark =
        element(b->gameObject(), name + "Arrow", {0.5f, 0.5f}, {70, 70}, {left ? -4.0f : 4.0f, 0});
    Image* i = mark->addComponent<Image>();
    i->color = {1.0f, 1.0f, 1.0f, 0.85f};
    i->sprite = arrow(left);
    i->raycastTarget = false;
    return b;
}

// An unset, hidden or disabled button counts as released, whatever its pressed state says.
bool held(const Ref<Button>& b) {
    const Button* button = b.get();
    return button && button->isActiveAndEnabled() && button->pressed();
}

}  // namespace

void CarControlPanel::OnEnable() {
    current() = this;
}

void CarControlPanel::OnDisable() {
    // Cleared only by the panel that holds the slot: if a second panel was enabled later,
    // disabling the first leaves the second in place.
    if (current().get() == this) current() = nullptr;
}

CarControlPanel* CarControlPanel::shown() {
    CarControlPanel* p = current().get();
    return p && p->isActiveAndEnabled() ? p : nullptr;
}

DrivingInput CarControlPanel::held() const {
    DrivingInput in;
    // The car:: prefix is needed because this method's own name hides the free function held().
    // Pedals are all or nothing.
    in.throttle = car::held(throttleButton) ? 1.0f : 0.0f;
    in.brake = car::held(brakeButton) ? 1.0f : 0.0f;
    // Right is positive; both arrows together cancel to 0.
    in.steer = (car::held(rightButton) ? 1.0f : 0.0f) - (car::held(leftButton) ? 1.0f : 0.0f);
    in.handbrake = car::held(handbrakeButton);
    return in;
}

CarControlPanel* buildControlPanel(GameObject& parent) {
    GameObject* root = GameObject::create("Rccpanel", &parent.transform());
    root->addComponent<RectTransform>()->stretch();
    auto* panel = root->addComponent<CarControlPanel>();
    // Thumbs rest at the bottom corners: steering on the left, pedals on the right.
    panel->leftButton = arrowButton(*root, "Steerleft", {120, 110}, true);
    // Equal sizes set 160 apart leave 30 units between the two 130-unit arrows.
    panel->rightButton = arrowButton(*root, "Steerright", {280, 110}, false);
    panel->throttleButton =
        holdButton(*root, "Gaspedal", "GAS", {1.0f, 0.0f}, 150.0f, {-120, 120}, {0.1f, 0.42f, 0.16f, 0.6f});
    // Offsets run from the bottom right corner, so x is negative to move inwards.
    panel->brakeButton =
        holdButton(*root, "Brakepedal", "BRAKE", {1.0f, 0.0f}, 120.0f, {-285, 90}, {0.5f, 0.12f, 0.1f, 0.6f});
    panel->handbrakeButton = holdButton(*root, "Handbrake", "HAND", {1.0f, 0.0f}, 90.0f, {-250, 245});
    return panel;
}

}  // namespace kestrel::sdk::car
