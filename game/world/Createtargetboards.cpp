#include "game/world/Createtargetboards.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"

#include <cmath>

namespace kestrel {

using namespace engine;

namespace {
constexpr float kRayLength = 1000.0f;
// The points are cast from a little above the player's feet: from their very height a ray starts
// on level ground (and inside a rise) and meets nothing.
constexpr float kAboveFeet = 2.0f;
// Ahead of the player and a little to each side, near enough to hit from where he stands.
constexpr Vec3 kFallbackSpots[] = {{-4.0f, 0.0f, 9.0f}, {0.0f, 0.0f, 11.0f}, {4.0f, 0.0f, 9.0f}};
}  // namespace

void Createtargetboards::Start() {
    if (!Raycastobj) Raycastobj = GameObject::create("Raycastobj", &transform());
}

bool Createtargetboards::dropBoard(const Vec3& from) {
    if (GameObject* probe = Raycastobj.get()) probe->transform().setPosition(from);
    RaycastHit hit;
    if (!Physics::raycast(from, Vec3(0.0f, -1.0f, 0.0f), hit, kRayLength)) return false;
    const Transform* target = hit.transform();
    if (!target || target->gameObject().compareTag("Targetboard") || target->gameObject().compareTag("Player"))
        return false;
    place(hit.point);
    return true;
}

void Createtargetboards::place(const Vec3& at) {
    // Turned to face the player, so its face reads as a target from where he stands.
    Quat facing = math::kIdentity;
    if (const GameObject* player = Playerobj.get()) {
        Vec3 to = player->transform().position() - at;
        if (std::abs(to.x) + std::abs(to.z) > 1e-3f)
            facing = math::euler(0.0f, std::atan2(to.x, to.z) * math::kRad2Deg, 0.0f);
    }
    Resources::instantiate(*Targetboardprefab, at, facing);
    ++count;
}

void Createtargetboards::Createboardsnow() {
    GameObject* player = Playerobj.get();
    if (!player || !Targetboardprefab) {
        Log::warning("Target boards: no player or no board template");
        return;
    }
    if (!Raycastobj) Start();
    const Vec3 feet = player->transform().position();
    const Vec3 origin = feet + Vec3(0.0f, kAboveFeet, 0.0f);
    auto randomPoint = [&origin] {
        return Vec3(origin.x + float(Random::range(-20, 20)), origin.y, origin.z + float(Random::range(-20, 20)));
    };
    for (int i = 0; i < kAttempts && count <= kMostBoards - 1; ++i) dropBoard(randomPoint());
    for (int i = 0; i < kExtraAttempts && count < kNeeded; ++i) dropBoard(randomPoint());
    // Still short: spots just ahead, placed on the ground there or, over a drop, at his feet.
    const Quat heading = math::euler(0.0f, player->transform().eulerAngles().y, 0.0f);
    for (const Vec3& spot : kFallbackSpots) {
        if (count >= kNeeded) break;
        const Vec3 at = feet + heading * spot;
        if (!dropBoard(at + Vec3(0.0f, kAboveFeet, 0.0f))) place(at);
    }
}

}  // namespace kestrel
