#pragma once
// Small builders for UI content: each makes a named object under a parent with its layout.
#include "engine/core/GameObject.h"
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
    kTopRight{1.0f, 1.0f}, kBottomLeft{0.0f, 0.0f}, kBottomRight{1.0f, 0.0f}, kLeft{0.0f, 0.5f},
    kRight{1.0f, 0.5f};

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

/// A joystick: a round background (pivot at its bottom-right corner, as the stick's mapping
/// expects) named with "Joystick" so look-drags ignore it, and its knob as the first child.
/// `centre` is where the background's centre sits relative to the anchor.
GameObject* joystick(GameObject* parent, const std::string& name, Vec2 anchor, float size, Vec2 centre);

}  // namespace kestrel::content::ui
