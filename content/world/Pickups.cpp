#include "content/world/Pickups.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/Floatingelements.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace kestrel::content::pickups {

using namespace engine;
using Kind = Checkelement::Elementtype;

namespace {

constexpr std::uint32_t kPlacementSeed = 0x4b455354u + 7u;  // the island's seed, another stream
constexpr float kModelHeight = 1.2f;                        // the model floats this high over the ground
constexpr float kModelScale = 2.0f;     // the meshes below are life size: shown larger, they read from afar
constexpr float kTriggerRadius = 1.0f;  // the player takes it within about 1.4 m (its capsule's radius more)
constexpr float kBesideWall = 2.5f;     // from a building's wall
constexpr int kOpenField = 18;          // pickups out in the open
constexpr float kOpenSpacing = 30.0f;   // between two of those

Mat4 at(const Vec3& position, const Quat& turn = math::kIdentity, const Vec3& scale = Vec3(1.0f)) {
    return math::trs(position, turn, scale);
}

// Two bricks of pale banknotes with a gold band each, the top one turned across the bottom one
// (pale, so they show on grass).
MeshPtr cashMesh() {
    const Vec4 notes{0.80f, 0.95f, 0.72f, 1.0f}, band{1.0f, 0.80f, 0.15f, 1.0f};
    MeshBuilder b;
    for (int i = 0; i < 2; ++i) {
        const Mat4 place = at(Vec3(0.0f, -0.065f + 0.13f * float(i), 0.0f), math::euler(0.0f, 28.0f * float(i), 0.0f));
        b.addBox(Vec3(0.5f, 0.12f, 0.26f), notes, place);
        b.addBox(Vec3(0.14f, 0.126f, 0.266f), band, place);
    }
    return b.build();
}

// An olive crate with orange bands and two grenades on its lid.
MeshPtr grenadesMesh() {
    const Vec4 olive{0.36f, 0.40f, 0.22f, 1.0f}, orange{1.0f, 0.52f, 0.08f, 1.0f}, dark{0.2f, 0.22f, 0.14f, 1.0f};
    MeshBuilder b;
    b.addBox(Vec3(0.52f, 0.24f, 0.32f), olive, at(Vec3(0.0f, -0.06f, 0.0f)));
    for (float x : {-0.17f, 0.17f}) b.addBox(Vec3(0.07f, 0.246f, 0.326f), orange, at(Vec3(x, -0.06f, 0.0f)));
    b.addBox(Vec3(0.54f, 0.03f, 0.34f), dark, at(Vec3(0.0f, 0.075f, 0.0f)));
    for (float x : {-0.1f, 0.1f}) {
        b.addSphere(0.065f, olive, at(Vec3(x, 0.165f, 0.0f), math::kIdentity, Vec3(1.0f, 1.3f, 1.0f)), 10, 6);
        b.addBox(Vec3(0.03f, 0.04f, 0.03f), orange, at(Vec3(x, 0.26f, 0.0f)));
    }
    return b.build();
}

// A white first-aid case with a red cross on both faces and a handle.
MeshPtr healthMesh() {
    const Vec4 white{0.95f, 0.95f, 0.93f, 1.0f}, red{0.86f, 0.1f, 0.1f, 1.0f}, grey{0.25f, 0.25f, 0.27f, 1.0f};
    MeshBuilder b;
    b.addBox(Vec3(0.5f, 0.36f, 0.2f), white, at(Vec3(0.0f)));
    b.addBox(Vec3(0.28f, 0.09f, 0.21f), red, at(Vec3(0.0f)));
    b.addBox(Vec3(0.09f, 0.28f, 0.21f), red, at(Vec3(0.0f)));
    b.addBox(Vec3(0.18f, 0.03f, 0.04f), grey, at(Vec3(0.0f, 0.23f, 0.0f)));
    for (float x : {-0.075f, 0.075f}) b.addBox(Vec3(0.03f, 0.05f, 0.04f), grey, at(Vec3(x, 0.2f, 0.0f)));
    return b.build();
}

// A flat ring on the ground, facing up, in the kind's colour.
MeshPtr ringMesh(const Vec4& colour) {
    constexpr int kSegments = 28;
    constexpr float kInner = 1.0f, kOuter = 1.5f;
    MeshBuilder b;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 6.2831853f * float(i) / kSegments, a1 = 6.2831853f * float(i + 1) / kSegments;
        auto point = [](float r, float a) { return Vec3(r * std::cos(a), 0.0f, r * std::sin(a)); };
        b.addQuad(point(kInner, a0), point(kInner, a1), point(kOuter, a1), point(kOuter, a0), colour);
    }
    return b.build();
}

struct Look {
    Kind kind;
    const char* path;
    const char* name;
    MeshPtr (*model)();
    Vec4 ring;
};

const Look kLooks[] = {
    {Kind::Pickupcash, "Elements/Cashbundle", "Cashbundle", cashMesh, {1.0f, 0.82f, 0.2f, 1.0f}},
    {Kind::Grenade, "Elements/Grenades", "Grenades", grenadesMesh, {1.0f, 0.5f, 0.08f, 1.0f}},
    {Kind::Health, "Elements/Healthkit", "Healthkit", healthMesh, {0.92f, 0.14f, 0.14f, 1.0f}},
};

const Look& lookOf(Kind kind) {
    for (const Look& l : kLooks) {
        if (l.kind == kind) return l;
    }
    return kLooks[0];  // a reward bundle looks like cash
}

// One mesh per kind and part, shared by every copy (one instanced draw each).
const MeshPtr& modelMesh(const Look& look) {
    static MeshPtr meshes[std::size(kLooks)];
    MeshPtr& m = meshes[&look - kLooks];
    if (!m) m = look.model();
    return m;
}
const MeshPtr& ringOf(const Look& look) {
    static MeshPtr meshes[std::size(kLooks)];
    MeshPtr& m = meshes[&look - kLooks];
    if (!m) m = ringMesh(look.ring);
    return m;
}

void buildPickup(GameObject& root, const Look& look, Kind kind) {
    root.setLayer(kLayer);
    auto* trigger = root.addComponent<SphereCollider>(kTriggerRadius);
    trigger->setCenter(Vec3(0.0f, 0.9f, 0.0f));
    trigger->setTrigger(true);
    trigger->setQueryable(false);  // shots, sight lines and probes pass through it
    root.addComponent<Checkelement>()->Currentelementtype = kind;

    GameObject* model = GameObject::create("Model", &root.transform());
    model->setLayer(kLayer);
    model->transform().setLocalPosition(Vec3(0.0f, kModelHeight, 0.0f));
    model->transform().setLocalScale(Vec3(kModelScale));
    model->addComponent<MeshRenderer>()->setMesh(modelMesh(look));
    GameObject* ring = GameObject::create("Ring", &root.transform());
    ring->setLayer(kLayer);
    ring->transform().setLocalPosition(Vec3(0.0f, 0.12f, 0.0f));  // clear of the terrain's facets
    ring->addComponent<MeshRenderer>()->setMesh(ringOf(look));
}

// Inside (or within `margin` of) a box's footprint.
bool near(const island::Box& b, const Vec3& p, float margin) {
    const Vec3 local = math::inverse(math::euler(0.0f, b.yaw, 0.0f)) * (p - Vec3(b.centre.x, p.y, b.centre.z));
    return std::fabs(local.x) < 0.5f * b.size.x + margin && std::fabs(local.z) < 0.5f * b.size.z + margin;
}

bool clear(const Vec3& p, float margin) {
    if (island::terrainHeight(p.x, p.z) < 1.0f) return false;  // on dry land
    // Level enough to stand on beside it.
    for (const Vec3 d : {Vec3(1.5f, 0, 0), Vec3(0, 0, 1.5f)}) {
        if (std::fabs(island::terrainHeight(p.x + d.x, p.z + d.z) - island::terrainHeight(p.x - d.x, p.z - d.z)) >
            1.2f) {
            return false;
        }
    }
    if (math::horizontalDistance(p, island::openGround()) < kClearOfLanding) return false;
    for (const auto* list : {&island::buildings(), &island::props()}) {
        for (const island::Box& b : *list) {
            if (near(b, p, margin)) return false;
        }
    }
    return true;
}

Kind kindAt(std::size_t i) {
    // Half cash, a quarter grenades, a quarter health kits, mixed along the list.
    constexpr Kind kCycle[] = {Kind::Pickupcash, Kind::Grenade, Kind::Pickupcash, Kind::Health};
    return kCycle[i % std::size(kCycle)];
}

std::vector<Spot> placeSpots() {
    std::vector<Spot> out;
    const auto& houses = island::buildings();
    // Beside two buildings of every three: in front of the first free one of three walls (the
    // fourth, +X, has the roof's jump link and a cover spot at its corner).
    for (std::size_t i = 0; i < houses.size(); ++i) {
        if (i % 3 == 2) continue;
        const island::Box& b = houses[i];
        const Vec3 faces[] = {Vec3(-(0.5f * b.size.x + kBesideWall), 0.0f, 0.0f),
                              Vec3(0.0f, 0.0f, -(0.5f * b.size.z + kBesideWall)),
                              Vec3(0.0f, 0.0f, 0.5f * b.size.z + kBesideWall)};
        for (const Vec3& face : faces) {
            const Vec3 p = b.centre + math::euler(0.0f, b.yaw, 0.0f) * face;
            if (!clear(p, 1.0f)) continue;
            out.push_back({p.x, p.z, kindAt(out.size())});
            break;
        }
    }
    // A few out in the open, well apart.
    RandomGenerator rng(kPlacementSeed);
    int open = 0;
    for (int attempt = 0; attempt < 4000 && open < kOpenField; ++attempt) {
        const Vec3 p(rng.range(-430.0f, 430.0f), 0.0f, rng.range(50.0f, 950.0f));
        if (!clear(p, 3.0f)) continue;
        bool crowded = false;
        for (const Spot& s : out) crowded = crowded || math::horizontalDistance(Vec3(s.x, 0, s.z), p) < kOpenSpacing;
        if (crowded) continue;
        out.push_back({p.x, p.z, kindAt(out.size())});
        ++open;
    }
    return out;
}

}  // namespace

const char* templateOf(Kind kind) { return lookOf(kind).path; }

void registerPickupPrefabs() {
    for (const Look& look : kLooks) {
        Resources::registerPrefab(look.path, [&look](GameObject& root) { buildPickup(root, look, look.kind); });
    }
}

const std::vector<Spot>& spots() {
    static const std::vector<Spot> all = placeSpots();
    return all;
}

void build(const island::Built& island) {
    GameObject* parent = GameObject::create("Elements");
    auto* floating = parent->addComponent<Floatingelements>();
    const TerrainCollider* ground = island.terrain;
    const Vec3 origin = ground ? ground->transform().position() : Vec3(0.0f);
    auto heightAt = [&](float x, float z) {
        return ground ? origin.y + ground->sampleHeight(x - origin.x, z - origin.z) : island::terrainHeight(x, z);
    };
    for (const Spot& s : spots()) {
        const Prefab* prefab = Resources::load(templateOf(s.kind));
        if (!prefab) {
            Log::error("No pickup template for kind {}", int(s.kind));
            continue;
        }
        GameObject* pickup =
            Resources::instantiate(*prefab, Vec3(s.x, heightAt(s.x, s.z), s.z), math::kIdentity, &parent->transform());
        if (!pickup) continue;
        // The ring lies on the slope; the model floats upright.
        const float e = 0.8f;
        const Vec3 normal = math::normalized(Vec3(heightAt(s.x - e, s.z) - heightAt(s.x + e, s.z), 2.0f * e,
                                                  heightAt(s.x, s.z - e) - heightAt(s.x, s.z + e)));
        if (Transform* ring = pickup->transform().find("Ring"))
            ring->setLocalRotation(math::fromToRotation(math::kUp, normal));
        if (Transform* model = pickup->transform().find("Model")) {
            if (auto* look = model->gameObject().getComponent<MeshRenderer>()) floating->add(*model, *look);
        }
    }
}

}  // namespace kestrel::content::pickups
