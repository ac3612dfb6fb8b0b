/*
 * Builds interface widgets as small trees of game objects. The builders create a child of the
 * given parent, set its RectTransform and add what it shows, then return the object or component
 * that callers go on to configure; round buttons, badges and joysticks are put together from the
 * same pieces. The pictures are drawn in code on first use and shared from then on: white, with
 * the shape held in the alpha, so each Image gives its own colour.
 */
#include "content/Ui.h"

#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kestrel::content::ui {

using namespace engine;

namespace {

RectTransform* layout(GameObject* g, Vec2 anchor, Vec2 size, Vec2 position) {
    // Reuses a RectTransform the object already has, so that it never gets a second one.
    auto* r = g->getComponent<RectTransform>();
    if (!r) r = g->addComponent<RectTransform>();
    r->place(anchor, size, position);
    return r;
}

// With a null parent the object becomes a top-level one.
GameObject* child(GameObject* parent, const std::string& name) {
    return GameObject::create(name, parent ? &parent->transform() : nullptr);
}

// A white round picture: alpha 1 between the radii (in fractions of the half size), with a
// one-pixel soft edge.
SpritePtr roundPicture(const char* name, float inner, float outer) {
    constexpr int kSize = 128;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->width = sprite->height = kSize;
    sprite->rgba.resize(std::size_t(kSize) * kSize * 4);
    const float c = (kSize - 1) * 0.5f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float r = std::hypot(float(x) - c, float(y) - c);
            // Each factor is a one-pixel ramp at one radius. The ring's inner 0.78 lies 49.5
            // pixels out, where alpha is 0.5. With inner at -1 the second factor is 1 everywhere,
            // which fills the disc to its middle.
            float a = std::clamp(outer * c - r + 0.5f, 0.0f, 1.0f) * std::clamp(r - inner * c + 0.5f, 0.0f, 1.0f);
            std::uint8_t* p = &sprite->rgba[(std::size_t(y) * kSize + std::size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = std::uint8_t(std::lround(a * 255.0f));
        }
    }
    return sprite;
}

// A white square picture whose alpha at each pixel is given from the pixel's place, -1 to 1
// across and down.
template <typename Alpha>
SpritePtr shapedPicture(const char* name, int size, Alpha&& alpha) {
    // `alpha` gets the place and also half the size in pixels, so that a shape can measure its
    // edges in pixels. It may return values outside 0 to 1, as they are clamped. `size` must be
    // above 1, or the division by `half` is by zero.
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->width = sprite->height = size;
    sprite->rgba.resize(std::size_t(size) * std::size_t(size) * 4);
    const float half = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float a = std::clamp(alpha((float(x) - half) / half, (float(y) - half) / half, half), 0.0f, 1.0f);
            std::uint8_t* p = &sprite->rgba[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = std::uint8_t(std::lround(a * 255.0f));
        }
    }
    return sprite;
}

}  // namespace

GameObject* canvas(const std::string& name, int sortOrder) {
    GameObject* g = GameObject::create(name);
    g->addComponent<Canvas>()->sortOrder = sortOrder;
    g->addComponent<RectTransform>()->stretch();
    return g;
}

GameObject* group(GameObject* parent, const std::string& name) {
    GameObject* g = child(parent, name);
    g->addComponent<RectTransform>()->stretch();
    return g;
}

GameObject* panel(GameObject* parent, const std::string& name, Vec4 color, Vec2 anchor, Vec2 size, Vec2 position,
                  bool stretchOver) {
    GameObject* g = child(parent, name);
    auto* r = layout(g, anchor, size, position);
    // Must follow layout, whose anchor, size and position it overrides.
    if (stretchOver) r->stretch();
    g->addComponent<Image>()->color = color;
    return g;
}

Text* text(GameObject* parent, const std::string& name, const std::string& value, Vec2 anchor, Vec2 size, Vec2 position,
           float fontSize, Vec4 color) {
    GameObject* g = child(parent, name);
    layout(g, anchor, size, position);
    auto* t = g->addComponent<Text>();
    t->text = value;
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

Image* image(GameObject* parent, const std::string& name, Vec4 color, Vec2 anchor, Vec2 size, Vec2 position) {
    GameObject* g = child(parent, name);
    layout(g, anchor, size, position);
    auto* i = g->addComponent<Image>();
    i->color = color;
    return i;
}

Button* button(GameObject* parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 size,
               Vec2 position, std::function<void()> onClick, Vec4 color) {
    GameObject* g = child(parent, name);
    layout(g, anchor, size, position);
    g->addComponent<Image>()->color = color;
    auto* b = g->addComponent<Button>();
    // An empty function is left out, since calling one would throw.
    if (onClick) b->onClick.push_back(std::move(onClick));
    // The letters take 0.45 of the height, about 34 for a button 76 high. An empty label adds no
    // child at all.
    if (!label.empty()) text(g, name + "Label", label, kCenter, size, {0, 0}, size.y * 0.45f);
    return b;
}

const SpritePtr& disc() {
    static const SpritePtr picture = roundPicture("Disc", -1.0f, 1.0f);
    return picture;
}

const SpritePtr& ring() {
    static const SpritePtr picture = roundPicture("Ring", 0.78f, 1.0f);
    return picture;
}

const SpritePtr& glow() {
    static const SpritePtr picture = shapedPicture("Glow", 64, [](float u, float v, float) {
        const float r = std::hypot(u, v);
        // Falls from 1 at the centre through 0.5 at half way to 0 at the rim, level at both ends.
        // Beyond the rim the formula would rise again, to about 0.66 in the corners, so it is cut
        // off there.
        return r >= 1.0f ? 0.0f : (1.0f - r) * (1.0f - r) * (1.0f + 2.0f * r);  // smooth to the rim
    });
    return picture;
}

const SpritePtr& vignette() {
    static const SpritePtr picture = shapedPicture("Vignette", 128, [](float u, float v, float) {
        // Clear over the middle, strongest in the corners: the distance from the centre, with
        // the sides counting as much as the top and bottom.
        const float r = std::hypot(u, v) / std::sqrt(2.0f);
        // Nothing shows until r passes 0.45. The middle of a side has r = 0.71 and ends at about
        // 0.45 alpha, a corner at 1.
        const float t = std::clamp((r - 0.45f) / 0.55f, 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    });
    return picture;
}

const SpritePtr& hitCross() {
    static const SpritePtr picture = shapedPicture("Hitcross", 64, [](float u, float v, float half) {
        // Four short diagonal strokes, a gap in the middle for the crosshair's dot.
        const float across = std::min(std::abs(u - v), std::abs(u + v)) / std::sqrt(2.0f) * half;  // pixels
        // The larger coordinate marks how far out a stroke has come. `across`, above, is the
        // distance to the nearer diagonal, so one formula draws all four arms.
        const float out = std::max(std::abs(u), std::abs(v));
        // Solid up to 2 pixels from the diagonal and gone at 3.
        const float stroke = std::clamp(3.0f - across, 0.0f, 1.0f);
        // Strokes run from 0.35 to 0.95 of the half size, with one-pixel ends.
        const float span = std::clamp((out - 0.35f) * half, 0.0f, 1.0f) * std::clamp((0.95f - out) * half, 0.0f, 1.0f);
        return stroke * span;
    });
    return picture;
}

Button* roundButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 anchor, float diameter,
                    Vec2 position, std::function<void()> onClick, Vec4 color, float labelSize) {
    GameObject* g = child(parent, name);
    layout(g, anchor, {diameter, diameter}, position);
    Image* face = g->addComponent<Image>();
    face->color = color;
    face->sprite = disc();
    // A thin light rim, so the dark glass reads against a dark world too.
    Image* rim = image(g, name + "Rim", {1.0f, 1.0f, 1.0f, 0.35f}, kCenter, {diameter, diameter}, {0, 0});
    rim->sprite = ring();
    // The rim covers the whole face, so it must leave the taps to the button.
    rim->raycastTarget = false;
    auto* b = g->addComponent<Button>();
    if (onClick) b->onClick.push_back(std::move(onClick));
    if (!label.empty()) {
        // Long labels shrink to fit: at diameter 100, four letters get the full 30, six about 24.
        // A positive labelSize replaces this.
        float fitted = std::min(diameter * 0.3f, 1.45f * diameter / float(std::max<std::size_t>(label.size(), 1)));
        text(g, name + "Label", label, kCenter, {diameter, diameter * 0.5f}, {0, 0},
             labelSize > 0 ? labelSize : fitted);
    }
    return b;
}

Text* badge(Button* button, const std::string& name, Vec4 color) {
    GameObject* owner = &button->gameObject();
    // Reads the width as the diameter, so the button needs a fixed size, as roundButton gives it;
    // a stretched one would not tell its diameter here.
    float diameter = owner->getComponent<RectTransform>()->sizeDelta.x;
    // Never below 30 units, so the number stays readable: diameter 64 would give 23.
    float size = std::max(30.0f, diameter * 0.36f);
    Vec2 rim = Vec2(diameter, diameter) * 0.5f * 0.7071f;  // 45 degrees up and right on the rim
    Image* back = image(owner, name + "Back", color, kCenter, {size, size}, rim);
    back->sprite = disc();
    back->raycastTarget = false;
    return text(&back->gameObject(), name, "0", kCenter, {size, size}, {0, 0}, size * 0.6f);
}

GameObject* joystick(GameObject* parent, const std::string& name, Vec2 anchor, float size, Vec2 centre) {
    GameObject* background = child(parent, name);
    // The pivot set next is the lower right corner, so the position is moved half a size right and
    // down to bring the circle's middle onto `centre`: size 200 at (150, 150) is placed at (250,
    // 50).
    RectTransform* r = layout(background, anchor, {size, size}, centre + Vec2(size / 2.0f, -size / 2.0f));
    r->pivot = {1.0f, 0.0f};
    Image* base = background->addComponent<Image>();
    base->color = {1.0f, 1.0f, 1.0f, 0.16f};
    base->sprite = disc();
    GameObject* knob = child(background, name + "Knob");
    RectTransform* k = layout(knob, {0.5f, 0.5f}, {size * 0.42f, size * 0.42f}, {0, 0});
    k->pivot = {0.5f, 0.5f};
    Image* knobImage = knob->addComponent<Image>();
    knobImage->color = {1.0f, 1.0f, 1.0f, 0.6f};
    knobImage->sprite = disc();
    // Touches on the knob go to the background, the object returned.
    knobImage->raycastTarget = false;
    return background;
}

}  // namespace kestrel::content::ui
