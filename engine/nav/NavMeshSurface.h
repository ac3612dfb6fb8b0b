#pragma once
// Bakes the navigation mesh of the loaded scenes when it wakes (Awake: at the end of its scene's
// build, when every object of the scene exists) and owns it until it is destroyed, which drops
// the mesh. One mesh at a time: a second surface that wakes replaces the first one's mesh.
//
// Geometry: every enabled, non-trigger collider on an active object whose layer is in layerMask
// and that is static, meaning no Rigidbody on its object or an ancestor (kinematic bodies move,
// so they do not count either). Terrain, boxes and triangle meshes take part; spheres and capsules
// do not. A box is solid: nothing under its top inside its footprint is walkable (so floors inside
// buildings and the ground under a floating slab get no polygons), while its top is.
//
// With EngineConfig::cacheDir set, the bake is cached there, keyed by a hash of the geometry,
// links, bounds and settings; a cached mesh is the same, polygon for polygon, as a fresh bake.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace kestrel::engine {

class NavMeshSurface final : public Component {
  public:
    /// Collider layers that count as walkable geometry.
    int layerMask = ~0;
    /// Bake only inside these bounds (both zero: the geometry's bounds). When boundsMax.y is not
    /// above boundsMin.y, the geometry's height range is used.
    Vec3 boundsMin{}, boundsMax{};
    NavMeshBuildSettings settings;

    void Awake() override;
    void OnDestroy() override;

    /// Bakes (or loads from the cache) again from the scene as it is now.
    void rebake();
};

}  // namespace kestrel::engine
