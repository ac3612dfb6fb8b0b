#pragma once
// A jump link between two points that content places: the surface bake (NavMeshSurface) turns
// every active, enabled link into a connection of the mesh (area kNavJumpArea). Each end must lie
// within twice the agent radius (horizontally) and the climb height (vertically) of walkable
// ground; an end that misses it leaves the link out. Changes after the bake take effect at the
// next bake.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace kestrel::engine {

class OffMeshLink final : public Component {
  public:
    /// The two ends, by their world positions at bake time. A link missing either is skipped.
    Ref<Transform> startPoint, endPoint;
    /// False: agents only go from startPoint to endPoint.
    bool biDirectional = true;
};

}  // namespace kestrel::engine
