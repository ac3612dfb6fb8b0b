#pragma once
// Lets pointer presses reach the graphics of the canvas on its object. A canvas whose caster is
// disabled still draws but takes no presses (hidden pages switch it off with the canvas).
#include "engine/core/Component.h"

namespace kestrel::engine {

class GraphicRaycaster final : public Component {};

}  // namespace kestrel::engine
