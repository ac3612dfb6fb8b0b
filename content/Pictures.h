#pragma once
// Pictures drawn in code.
#include "engine/math/Math.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace kestrel::content::pictures {

/// The sniper-scope overlays, one per weapon index (20): a dark surround with a clear circle,
/// cross hairs and range marks that differ by weapon.
const std::vector<engine::SpritePtr>& sniperScopes();
/// The colour of the scopes' dark surround.
inline constexpr engine::Vec4 kScopeSurround{10.0f / 255.0f, 10.0f / 255.0f, 13.0f / 255.0f, 1.0f};

/// One tile of the way to the car on the ground: a white chevron pointing along +x (the way on)
/// over a faint strip, to be repeated along the trail.
const engine::SpritePtr& trailArrow();

}  // namespace kestrel::content::pictures
