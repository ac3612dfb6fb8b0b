#pragma once
// Small builders for UI content: each makes a named object under a parent with its layout.
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace kestrel::content::ui {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;

/// Anchors, in fractions of the parent (0,0 bottom-left).
inline constexpr Vec2 kCenter{0.5f, 0.5f}, kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f}, kTopLeft{0.0f, 1.0f},
    kTopRight{1.0f, 1.0f}, kBottomLeft{0.0f, 0.0f}, kBottomRight{1.0f, 0.0f}, kLeft{0.0f, 0.5f}, kRight{1.0f, 0.5f};

/// A canvas root object with the canvas and its layout over the whole screen.
GameObject* canvas(const std::string& name, int sortOrder = 0);
/// An empty layout group covering its parent (a panel that draws nothing).
GameObject* group(GameObject* parent, const std::string& name);
/// A rectangle of colour at an anchor (a full-screen panel when stretch is true).
GameObject* panel(GameObject* parent, const std::string& name, Vec4 color, Vec2 anchor = kCenter, Vec2 size = {0, 0},
                  Vec2 position = {0, 0}, bool stretchOver = false);
engine::Text* text(GameObject* parent, const std::string& name, const std::string& value, Vec2 anchor, Vec2 size,
                   Vec2 position, float fontSize, Vec4 color = {1, 1, 1, 1});
engine::Image* image(GameObject* parent, const std::string& name, Vec4 color, Vec2 anchor, Vec2 size, Vec2 position);
/// A button with a label; click runs the operation.
engine::Button* button(GameObject* parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 size,
                       Vec2 position, std::function<void()> onClick, Vec4 color = {0.16f, 0.45f, 0.85f, 1.0f});

/// Colour of the HUD's round buttons: dark glass, so the world shows through.
inline constexpr Vec4 kRoundButton{0.08f, 0.1f, 0.14f, 0.55f};

/// A white disc with a soft edge (round buttons, joysticks, badges).
const engine::SpritePtr& disc();
/// A white ring (countdown rings).
const engine::SpritePtr& ring();
/// A white glow, solid in the middle and fading to nothing at the rim.
const engine::SpritePtr& glow();
/// White at the screen's edges and corners, clear over the middle, for flashes over the view.
const engine::SpritePtr& vignette();
/// A white X of four strokes round an empty middle, to sit on the crosshair.
const engine::SpritePtr& hitCross();

/// A round button of the HUD: a disc of `diameter` centred at `position` from the anchor, with a
/// label (labelSize 0 fits it to the disc). Click runs the operation; bind held buttons through
/// the returned button's onPointerDown and onPointerUp.
engine::Button* roundButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 anchor,
                            float diameter, Vec2 position, std::function<void()> onClick, Vec4 color = kRoundButton,
                            float labelSize = 0.0f);
/// A count on a small disc at a round button's upper right rim; returns its text.
engine::Text* badge(engine::Button* button, const std::string& name, Vec4 color = {0.85f, 0.2f, 0.15f, 0.95f});

/// A joystick: a round background (pivot at its bottom-right corner, as the stick's mapping
/// expects) named with "Joystick" so look-drags ignore it, and its knob as the first child.
/// `centre` is where the background's centre sits relative to the anchor.
GameObject* joystick(GameObject* parent, const std::string& name, Vec2 anchor, float size, Vec2 centre);

}  // namespace kestrel::content::ui
