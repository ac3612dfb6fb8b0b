#include "content/world/Island.h"

#include "content/world/IslandLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace kestrel::content::island {

using namespace engine;

namespace {

constexpr std::uint32_t kContentSeed = 0x4b455354;  // the island's own seed
constexpr float kCentreX = 0.0f;
constexpr float kCentreZ = 500.0f;
constexpr float kHalfX = 470.0f;  // the island's half extents: the transport's line
constexpr float kHalfZ = 490.0f;  // (z 100 to 999, 400 m along -X) crosses land
constexpr float kClearing = 30.0f;

float hash(int x, int z) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(z) * 668265263u + kContentSeed;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Value noise in [0, 1] on a lattice of the given spacing.
float noise(float x, float z, float spacing) {
    float fx = x / spacing, fz = z / spacing;
    int ix = int(std::floor(fx)), iz = int(std::floor(fz));
    float tx = smooth(fx - float(ix)), tz = smooth(fz - float(iz));
    float a = hash(ix, iz), b = hash(ix + 1, iz), c = hash(ix, iz + 1), d = hash(ix + 1, iz + 1);
    return math::lerp(math::lerp(a, b, tx), math::lerp(c, d, tx), tz);
}

// 0 in the sea, 1 on land, a band of shore between (a rounded rectangle, so the corners of the
// transport's line are land too).
float landMask(float x, float z) {
    float u = std::fabs((x - kCentreX) / kHalfX), v = std::fabs((z - kCentreZ) / kHalfZ);
    float d = std::pow(std::pow(u, 4.0f) + std::pow(v, 4.0f), 0.25f);
    d += 0.05f * (noise(x, z, 60.0f) - 0.5f);  // a ragged coastline
    return smooth(math::clamp01((1.0f - d) / 0.08f));
}

Vec3 rotatedHalf(const Vec3& size, float yaw, float sx, float sz) {
    float r = math::kDeg2Rad * yaw;
    return Vec3(sx * size.x * 0.5f * std::cos(r) + sz * size.z * 0.5f * std::sin(r), 0.0f,
                -sx * size.x * 0.5f * std::sin(r) + sz * size.z * 0.5f * std::cos(r));
}

// Lowest and highest ground under a box's corners and centre.
std::pair<float, float> groundRange(const Vec3& centre, const Vec3& size, float yaw) {
    float lo = terrainHeight(centre.x, centre.z), hi = lo;
    for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) {
            Vec3 c = centre + rotatedHalf(size, yaw, sx, sz);
            float h = terrainHeight(c.x, c.z);
            lo = std::min(lo, h);
            hi = std::max(hi, h);
        }
    }
    return {lo, hi};
}

bool overlaps(const std::vector<Box>& placed, const Vec3& centre, float radius) {
    for (const Box& b : placed) {
        float r = 0.5f * std::max(b.size.x, b.size.z) + radius + 2.0f;
        if (math::horizontalDistance(b.centre, centre) < r) return true;
    }
    return false;
}

std::vector<Box> placeBuildings() {
    RandomGenerator rng(kContentSeed);
    std::vector<Box> out;
    for (int attempt = 0; attempt < 4000 && out.size() < 70; ++attempt) {
        Vec3 size(rng.range(8.0f, 18.0f), rng.range(5.0f, 14.0f), rng.range(8.0f, 16.0f));
        float yaw = float(rng.range(0, 4)) * 90.0f + rng.range(-8.0f, 8.0f);
        Vec3 centre(rng.range(-420.0f, 420.0f), 0.0f, rng.range(60.0f, 940.0f));
        if (math::horizontalDistance(centre, openGround()) < kClearing + 10.0f) continue;
        if (landMask(centre.x, centre.z) < 0.99f) continue;
        auto [lo, hi] = groundRange(centre, size, yaw);
        if (lo < 1.0f || hi - lo > 3.0f) continue;  // on dry, fairly level ground
        if (overlaps(out, centre, 0.5f * std::max(size.x, size.z))) continue;
        // Sunk below the lowest corner so no gap shows on a slope.
        float base = lo - 1.0f;
        size.y += hi - lo + 1.0f;
        out.push_back({Vec3(centre.x, base + size.y * 0.5f, centre.z), size, yaw});
    }
    return out;
}

std::vector<Box> placeProps() {
    RandomGenerator rng(kContentSeed + 1);
    std::vector<Box> out;
    const std::vector<Box>& houses = buildings();
    for (int attempt = 0; attempt < 6000 && out.size() < 230; ++attempt) {
        Vec3 centre(rng.range(-450.0f, 450.0f), 0.0f, rng.range(30.0f, 970.0f));
        if (landMask(centre.x, centre.z) < 0.99f) continue;
        if (math::horizontalDistance(centre, openGround()) < kClearing) continue;
        bool rock = rng.value() < 0.4f;
        Vec3 size = rock ? Vec3(rng.range(1.5f, 5.0f), rng.range(1.0f, 3.5f), rng.range(1.5f, 5.0f))
                         : Vec3(rng.range(1.0f, 2.5f), rng.range(1.0f, 2.5f), rng.range(1.0f, 2.5f));
        float yaw = rng.range(0.0f, 360.0f);
        if (overlaps(houses, centre, 1.5f) || overlaps(out, centre, 0.5f * std::max(size.x, size.z))) continue;
        auto [lo, hi] = groundRange(centre, size, yaw);
        if (lo < 0.5f) continue;
        float base = lo - (rock ? 0.6f : 0.2f);
        size.y += hi - lo;
        out.push_back({Vec3(centre.x, base + size.y * 0.5f, centre.z), size, yaw});
    }
    return out;
}

GameObject* staticBox(const std::string& name, Transform* parent, const Box& box) {
    GameObject* g = GameObject::create(name, parent);
    g->setLayer(kDefaultLayer);
    g->transform().setPositionAndRotation(box.centre, math::euler(0.0f, box.yaw, 0.0f));
    g->addComponent<BoxCollider>(box.size);
    return g;
}

}  // namespace

const Lake& lake() {
    // In a hollow of the hills that nothing is built in (its rim stands 9 m and more up).
    static const Lake l{Vec3(80.0f, 8.0f, 360.0f), 34.0f, 4.0f};
    return l;
}

float terrainHeight(float x, float z) {
    float mask = landMask(x, z);
    if (mask <= 0.0f) return -8.0f;
    float hills = 0.6f * noise(x, z, 180.0f) + 0.3f * noise(x, z, 70.0f) + 0.1f * noise(x, z, 25.0f);
    // Flatter around the middle, where the player lands and most buildings stand.
    float middle = math::clamp01(math::horizontalDistance(Vec3(x, 0, z), Vec3(kCentreX, 0, kCentreZ)) / 250.0f);
    float land = 2.0f + (6.0f + 30.0f * middle) * hills * hills;
    float ground = math::lerp(-8.0f, land, mask);
    // The lake's bowl: round and deepest in the middle, its shore rising from the water line at a
    // walkable slope until it meets the hills.
    const Lake& l = lake();
    const float r = math::horizontalDistance(Vec3(x, 0, z), l.centre) / l.radius;
    const float bowl = r < 1.0f ? l.centre.y - l.depth * (1.0f - r * r) : l.centre.y + 0.5f * l.radius * (r - 1.0f);
    return std::min(ground, bowl);
}

Vec3 openGround() { return Vec3(kCentreX, terrainHeight(kCentreX, kCentreZ), kCentreZ); }

const std::vector<Box>& buildings() {
    static const std::vector<Box> all = placeBuildings();
    return all;
}

const std::vector<Box>& props() {
    static const std::vector<Box> all = placeProps();
    return all;
}

Built build() {
    // Sampled once: the heights are the same for every match.
    static const std::vector<float> heights = [] {
        std::vector<float> h(std::size_t(kPoints) * kPoints);
        for (int r = 0; r < kPoints; ++r) {
            for (int c = 0; c < kPoints; ++c) {
                h[std::size_t(r) * kPoints + std::size_t(c)] =
                    terrainHeight(kOriginX + kCell * float(c), kOriginZ + kCell * float(r));
            }
        }
        return h;
    }();
    GameObject* terrain = GameObject::create("Terrain");
    terrain->setLayer(kDefaultLayer);
    terrain->transform().setPosition(Vec3(kOriginX, 0.0f, kOriginZ));
    auto* field = terrain->addComponent<TerrainCollider>(kPoints, kPoints, kCell, heights);

    // The water is solid just under the visible plane: downward probes and the car's trigger meet
    // it, and the player stands on it to swim.
    constexpr float kDepth = 2.0f;
    GameObject* water = GameObject::create("Water");
    water->setLayer(kWaterLayer);
    water->transform().setPosition(Vec3(kOriginX + kExtent / 2, kWaterSurface - kDepth / 2, kOriginZ + kExtent / 2));
    water->addComponent<BoxCollider>(Vec3(kExtent + 400.0f, kDepth, kExtent + 400.0f));
    // The lake's, as deep under its own level; its corners lie buried in the hills round it.
    const Lake& l = lake();
    GameObject* lakeWater = GameObject::create("Lake");
    lakeWater->setLayer(kWaterLayer);
    lakeWater->transform().setPosition(l.centre - Vec3(0.0f, kSwimDepth + kDepth / 2, 0.0f));
    lakeWater->addComponent<BoxCollider>(Vec3(2.0f * l.radius, kDepth, 2.0f * l.radius));

    GameObject* borders = GameObject::create("Borders");
    constexpr float kWallHeight = 400.0f, kWallThickness = 4.0f;
    const float midX = kOriginX + kExtent / 2, midZ = kOriginZ + kExtent / 2;
    const Box walls[] = {
        {Vec3(kOriginX, kWallHeight / 2 - 10, midZ), Vec3(kWallThickness, kWallHeight, kExtent), 0},
        {Vec3(kOriginX + kExtent, kWallHeight / 2 - 10, midZ), Vec3(kWallThickness, kWallHeight, kExtent), 0},
        {Vec3(midX, kWallHeight / 2 - 10, kOriginZ), Vec3(kExtent, kWallHeight, kWallThickness), 0},
        {Vec3(midX, kWallHeight / 2 - 10, kOriginZ + kExtent), Vec3(kExtent, kWallHeight, kWallThickness), 0},
    };
    int n = 0;
    for (const Box& w : walls) staticBox("Border" + std::to_string(++n), &borders->transform(), w)->setTag("Border");

    GameObject* houses = GameObject::create("Buildings");
    n = 0;
    for (const Box& b : buildings()) staticBox("Building" + std::to_string(++n), &houses->transform(), b);
    GameObject* propsRoot = GameObject::create("Props");
    n = 0;
    for (const Box& b : props()) staticBox("Prop" + std::to_string(++n), &propsRoot->transform(), b);
    buildLook(*field);
    return {&houses->transform(), &propsRoot->transform(), field};
}

}  // namespace kestrel::content::island
