#pragma once
// Pictures drawn in code.
#include "engine/render/Sprite.h"

#include <vector>

namespace kestrel::content::pictures {

/// The sniper-scope overlays, one per weapon index (20): a dark surround with a clear circle,
/// cross hairs and range marks that differ by weapon.
const std::vector<engine::SpritePtr>& sniperScopes();

}  // namespace kestrel::content::pictures
