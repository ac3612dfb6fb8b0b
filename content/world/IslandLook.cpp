#include "content/world/IslandLook.h"

#include "content/world/Island.h"
#include "engine/core/GameObject.h"
#include "engine/render/LODGroup.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrel::content::island {

using namespace engine;

namespace {

constexpr int kChunks = (kPoints - 1 + kChunkCells - 1) / kChunkCells;
constexpr float kChunkSize = kCell * float(kChunkCells);

float hash01(float x, float z) {
    auto h = std::uint32_t(std::int32_t(std::floor(x * 3.1f))) * 73856093u ^
             std::uint32_t(std::int32_t(std::floor(z * 3.1f))) * 19349663u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

Vec4 groundColor(const Vec3& centre, const Vec3& normal) {
    const float h = centre.y;
    const float jitter = hash01(centre.x, centre.z);
    const Vec4 wetSand{0.62f, 0.56f, 0.42f, 1.0f}, sand{0.84f, 0.78f, 0.58f, 1.0f};
    const Vec4 grass{0.34f, 0.50f, 0.22f, 1.0f}, dryGrass{0.48f, 0.52f, 0.28f, 1.0f};
    const Vec4 rock{0.48f, 0.46f, 0.43f, 1.0f};
    if (h < 0.0f) return wetSand;
    // The shore band ends where the land's base height starts; the jitter frays its edge.
    if (h < 1.7f + 0.5f * jitter) return sand;
    if (normal.y < 0.80f || h > 26.0f + 4.0f * jitter) return rock * (0.9f + 0.2f * jitter);
    Vec4 g = glm::mix(grass, dryGrass, math::clamp01((h - 6.0f) / 18.0f));
    return g * (0.88f + 0.24f * jitter);
}

Mat4 boxMatrix(const Vec3& centre, float yaw) {
    return glm::translate(Mat4(1.0f), centre) * glm::mat4_cast(math::euler(0.0f, yaw, 0.0f));
}

int areaOf(const Vec3& p) {
    int c = std::clamp(int((p.x - kOriginX) / kChunkSize), 0, kChunks - 1);
    int r = std::clamp(int((p.z - kOriginZ) / kChunkSize), 0, kChunks - 1);
    return r * kChunks + c;
}

void addBuilding(MeshBuilder& b, const Box& box, std::size_t index) {
    static constexpr std::array<Vec4, 5> kWalls{{{0.80f, 0.74f, 0.62f, 1},
                                                 {0.70f, 0.67f, 0.62f, 1},
                                                 {0.66f, 0.52f, 0.42f, 1},
                                                 {0.84f, 0.82f, 0.76f, 1},
                                                 {0.56f, 0.60f, 0.60f, 1}}};
    static constexpr std::array<Vec4, 3> kRoofs{
        {{0.42f, 0.22f, 0.18f, 1}, {0.32f, 0.31f, 0.30f, 1}, {0.36f, 0.30f, 0.24f, 1}}};
    const Vec4 wall = kWalls[index % kWalls.size()];
    const Vec4 roof = kRoofs[(index / 2) % kRoofs.size()];
    const Vec4 glass{0.18f, 0.22f, 0.26f, 1.0f};
    const Mat4 m = boxMatrix(box.centre, box.yaw);
    b.addBox(box.size, wall, m);
    const float top = 0.5f * box.size.y;
    // A slab that overhangs the walls, so the roof reads from above and from the side.
    b.addBox(Vec3(box.size.x + 0.4f, 0.4f, box.size.z + 0.4f), roof,
             m * glm::translate(Mat4(1.0f), Vec3(0, top - 0.1f, 0)));

    // Window bands per storey and a door, from the highest ground under the walls up.
    float ground = -1e9f;
    for (float sx : {-0.5f, 0.5f}) {
        for (float sz : {-0.5f, 0.5f}) {
            Vec3 corner = Vec3(m * Vec4(sx * box.size.x, 0.0f, sz * box.size.z, 1.0f));
            ground = std::max(ground, terrainHeight(corner.x, corner.z));
        }
    }
    const float floorY = ground - box.centre.y;  // local
    const float inset = 0.06f;
    for (float y = floorY + 1.2f; y + 1.0f < top - 0.6f; y += 3.0f) {
        b.addBox(Vec3(box.size.x * 0.7f, 1.0f, 2 * inset), glass,
                 m * glm::translate(Mat4(1.0f), Vec3(0, y + 0.5f, 0.5f * box.size.z)));
        b.addBox(Vec3(box.size.x * 0.7f, 1.0f, 2 * inset), glass,
                 m * glm::translate(Mat4(1.0f), Vec3(0, y + 0.5f, -0.5f * box.size.z)));
        b.addBox(Vec3(2 * inset, 1.0f, box.size.z * 0.7f), glass,
                 m * glm::translate(Mat4(1.0f), Vec3(0.5f * box.size.x, y + 0.5f, 0)));
        b.addBox(Vec3(2 * inset, 1.0f, box.size.z * 0.7f), glass,
                 m * glm::translate(Mat4(1.0f), Vec3(-0.5f * box.size.x, y + 0.5f, 0)));
    }
    b.addBox(Vec3(1.2f, 2.2f, 2 * inset), roof * 0.8f,
             m * glm::translate(Mat4(1.0f), Vec3(0.2f * box.size.x, floorY + 1.1f, -0.5f * box.size.z)));
}

void addProp(MeshBuilder& b, const Box& box, std::size_t index) {
    // Rocks are the props wider than any crate the placement makes.
    const bool rock = std::max(box.size.x, box.size.z) > 2.5f;
    const float shade = 0.85f + 0.3f * float((index * 37) % 11) / 10.0f;
    const Vec4 color = rock ? Vec4(0.50f, 0.49f, 0.47f, 1.0f) * shade : Vec4(0.52f, 0.36f, 0.19f, 1.0f) * shade;
    b.addBox(box.size, Vec4(Vec3(color), 1.0f), boxMatrix(box.centre, box.yaw));
}

// A terrain chunk's levels: every point up close, then every 2nd, 4th and 8th as it shrinks on
// screen (a chunk is 128 m, so a full-detail cell is about 13 pixels tall at each switch in a
// 720-pixel view). Every level hangs a skirt from its edges, deep enough to hide the crack where it
// meets a neighbour of another level (a step up seen from either side).
struct TerrainLevel {
    int step;
    float skirt;
    float fromHeight;  // relative screen height the level starts at
};
constexpr std::array<TerrainLevel, 4> kTerrainLevels{
    {{1, 6.0f, 0.6f}, {2, 6.0f, 0.3f}, {4, 8.0f, 0.15f}, {8, 12.0f, 0.0f}}};

struct Look {
    std::vector<std::pair<int, std::array<MeshPtr, kTerrainLevels.size()>>>
        chunks;                                       // area, levels in the terrain's space
    std::vector<std::pair<int, MeshPtr>> structures;  // area index, mesh in world space
    MeshPtr sea;
    MeshPtr lake;
};

// Far past the borders, so the horizon is sea wherever the fog lets the view reach.
constexpr float kSeaSize = kExtent + 6000.0f;

Look makeLook(const TerrainCollider& terrain) {
    Look look;
    for (int r = 0; r < kChunks; ++r) {
        for (int c = 0; c < kChunks; ++c) {
            const int r0 = r * kChunkCells, c0 = c * kChunkCells;
            // Chunks wholly under the opaque sea are never seen.
            float highest = -1e9f;
            for (int pr = r0; pr <= std::min(r0 + kChunkCells, terrain.rows() - 1); ++pr) {
                for (int pc = c0; pc <= std::min(c0 + kChunkCells, terrain.cols() - 1); ++pc) {
                    highest = std::max(highest, terrain.height(pr, pc));
                }
            }
            if (highest < kSeaLevel - 0.5f) continue;
            std::array<MeshPtr, kTerrainLevels.size()> levels;
            for (std::size_t i = 0; i < levels.size(); ++i) {
                levels[i] = MeshBuilder::terrainChunk(terrain, r0, c0, kChunkCells, kChunkCells, groundColor,
                                                      kTerrainLevels[i].step, kTerrainLevels[i].skirt);
            }
            look.chunks.emplace_back(r * kChunks + c, std::move(levels));
        }
    }
    std::vector<MeshBuilder> areas(std::size_t(kChunks * kChunks));
    for (std::size_t i = 0; i < buildings().size(); ++i) {
        addBuilding(areas[std::size_t(areaOf(buildings()[i].centre))], buildings()[i], i);
    }
    for (std::size_t i = 0; i < props().size(); ++i)
        addProp(areas[std::size_t(areaOf(props()[i].centre))], props()[i], i);
    for (std::size_t a = 0; a < areas.size(); ++a) {
        if (!areas[a].empty()) look.structures.emplace_back(int(a), areas[a].build());
    }
    look.sea = MeshBuilder::plane(Vec2(kSeaSize), Vec4(0.15f, 0.36f, 0.52f, 1.0f));
    // Fresh water reads greener; the plane's corners lie under the hills round the lake.
    look.lake = MeshBuilder::plane(Vec2(2.0f * lake().radius + 8.0f), Vec4(0.14f, 0.38f, 0.44f, 1.0f));
    return look;
}

MeshRenderer* attach(GameObject& g, const MeshPtr& mesh, const MaterialPtr& material) {
    auto* r = g.addComponent<MeshRenderer>();
    r->materials = {material};
    r->setMesh(mesh);
    return r;
}

}  // namespace

void buildLook(const TerrainCollider& terrain) {
    static const Look look = makeLook(terrain);
    // Vertex colours carry every colour; one white material serves all of it.
    static const MaterialPtr plain = std::make_shared<Material>();
    auto name = [](const char* what, int area) {
        return std::string(what) + " " + std::to_string(area / kChunks) + " " + std::to_string(area % kChunks);
    };
    Transform* ground = &terrain.gameObject().transform();
    for (const auto& [area, levels] : look.chunks) {
        GameObject* g = GameObject::create(name("TerrainChunk", area), ground);
        g->setLayer(kDefaultLayer);
        auto* lods = g->addComponent<LODGroup>();
        for (std::size_t i = 0; i < levels.size(); ++i) {
            GameObject* level = GameObject::create("LOD" + std::to_string(i), &g->transform());
            level->setLayer(kDefaultLayer);
            lods->lods.push_back({kTerrainLevels[i].fromHeight, {Ref<Renderer>(attach(*level, levels[i], plain))}});
        }
    }
    GameObject* scenery = GameObject::create("Scenery");
    GameObject* sea = GameObject::create("Sea", &scenery->transform());
    sea->setLayer(kWaterLayer);
    sea->transform().setPosition(Vec3(kOriginX + kExtent / 2, kSeaLevel, kOriginZ + kExtent / 2));
    // Its bands of light repeat every few metres, whatever the plane's size.
    static const MaterialPtr water = [] {
        auto m = std::make_shared<Material>();
        m->shader = "Water";
        m->textureScale = Vec2(kSeaSize / 4.0f);
        return m;
    }();
    attach(*sea, look.sea, water);
    GameObject* lakeLook = GameObject::create("Lakesurface", &scenery->transform());
    lakeLook->setLayer(kWaterLayer);
    lakeLook->transform().setPosition(lake().centre);
    static const MaterialPtr freshWater = [] {
        auto m = std::make_shared<Material>();
        m->shader = "Water";
        m->textureScale = Vec2((2.0f * lake().radius + 8.0f) / 4.0f);
        return m;
    }();
    attach(*lakeLook, look.lake, freshWater);
    for (const auto& [area, mesh] : look.structures) {
        GameObject* g = GameObject::create(name("Structures", area), &scenery->transform());
        g->setLayer(kDefaultLayer);
        attach(*g, mesh, plain);
    }
}

}  // namespace kestrel::content::island
