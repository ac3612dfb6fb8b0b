#pragma once
// How a navigation mesh is baked: the agent it is made for and the voxel grid it is made on. The
// defaults bake the 1 km battle island in about 0.6 s on 15 cores: 0.3 m voxels keep 0.6 m (two
// voxels) from walls for a 0.5 m agent, and the detail mesh follows the ground to 0.25 m.
namespace kestrel::engine {

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;             ///< m: the mesh keeps this far from walls and ledges
    float agentHeight = 2.0f;             ///< m: less headroom than this is not walkable
    float agentMaxClimb = 0.9f;           ///< m: steps up to this high are walked
    float agentMaxSlope = 45.0f;          ///< degrees: steeper surfaces are not walkable
    float cellSize = 0.3f;                ///< m: horizontal voxel size
    float cellHeight = 0.1f;              ///< m: vertical voxel size
    int tileSize = 128;                   ///< voxels along a tile's side
    float minRegionArea = 6.0f;           ///< m²: smaller separate patches are dropped
    float mergeRegionArea = 20.0f;        ///< m²: smaller regions merge into their neighbours
    float maxEdgeLength = 12.0f;          ///< m: longer outline edges are split
    float maxSimplificationError = 1.3f;  ///< voxels the outlines may stray from the voxel boundary
    float detailSampleDistance = 1.8f;    ///< m between height samples of the detail mesh
    float detailSampleMaxError = 0.25f;   ///< m the detail mesh may stray from the voxel heights
};

}  // namespace kestrel::engine
