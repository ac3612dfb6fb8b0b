#pragma once
// Squad-AI stand-in (see Squad.h): an agent's cover search. Among the cover points it is given, the
// nearest one within reach from which a threat cannot be seen: something stands between the
// point, at the height of a crouching head, and the threat. Optional on an agent.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <functional>
#include <optional>
#include <vector>

namespace kestrel::sdk::squad {

class CoverFinder final : public engine::Component {
  public:
    /// How far from the agent a cover point may lie.
    float searchRadius = 25.0f;
    /// Height above a point at which it must be hidden.
    float eyeHeight = 1.0f;
    /// The places that may give cover (the game's own list).
    std::function<std::vector<engine::Vec3>()> coverPoints;

    /// The nearest hidden point from a threat, or none.
    std::optional<engine::Vec3> findCover(const engine::Vec3& threat) const;
};

}  // namespace kestrel::sdk::squad
