#pragma once
// The minimap's markers: a combatant's or a car's icon and a bot's name label, with the
// CheckMapobject that places them.
#include "engine/math/Math.h"

#include <string>

namespace kestrel::engine {
class GameObject;
}

namespace kestrel::content {

/// Puts a marker on `root`: a flat square icon of `size` units and `colour` that only the map
/// camera sees, and, with `label`, a name label `labelHeight` over the root.
void addMapMarker(engine::GameObject& root, const engine::Vec4& colour, float size, bool label = false,
                  float labelHeight = 0.0f);

}  // namespace kestrel::content
