/*
 * Picks points on the navigation mesh for agents to walk to. The four named pickers differ only in
 * the centre and spread they pass to one shared routine, which draws an offset and snaps it to the
 * mesh.
 */
#include "game/bots/Botdestinations.h"

#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/AIplayertargetscript.h"
#include "game/player/Playercontrol.h"

namespace kestrel {

using namespace engine;

namespace {

constexpr float kSnapDistance = 10.0f;

}  // namespace

// An agent whose path is still being planned never counts as arrived, whatever distance it
// reports.
bool agentArrived(const NavMeshAgent& agent) { return !agent.pathPending() && agent.remainingDistance() < 1.0f; }

const Transform* Botdestinations::playerTransform() {
    const Playercontrol* player = Playercontrol::Obj;
    if (!player) return nullptr;
    return player->Mainpalyerobj ? &player->Mainpalyerobj->transform() : &player->transform();
}

// The offset follows the aim point's axes, or the bot's when it has no aim point. With the base at
// the origin, forward along z, right along x, a = 4 and b = 3, the guess is (-3, 0, 4). The area
// is a square, so with a spread of 10 a corner lies about 14 away.
Vec3 Botdestinations::around(const AIplayermovementcontroller& bot, const Vec3& base, int spread) {
    const AIplayertargetscript* tracker = bot._AIplayertargetscript.get();
    const Transform* aim = tracker ? tracker->Targetobj.get() : nullptr;
    const Transform& frame = aim ? *aim : bot.transform();
    const float a = float(Random::range(-spread, spread));
    const float b = float(Random::range(-spread, spread));
    const Vec3 guess = base + frame.forward() * a + frame.right() * -b;
    NavMeshHit hit;
    return NavMesh::samplePosition(guess, hit, kSnapDistance) ? hit.position : Vec3(0.0f);
}

namespace {
// Falls back to the bot's own position, so the pickers work without a tracker or aim point.
Vec3 aimPoint(const AIplayermovementcontroller& bot) {
    const AIplayertargetscript* tracker = bot._AIplayertargetscript.get();
    const Transform* aim = tracker ? tracker->Targetobj.get() : nullptr;
    return aim ? aim->position() : bot.transform().position();
}
}  // namespace

Vec3 Botdestinations::RandomNavmeshLocationNearplayer(const AIplayermovementcontroller& bot) {
    return around(bot, aimPoint(bot), 10);
}
Vec3 Botdestinations::RandomNavmeshLocation(const AIplayermovementcontroller& bot) {
    return around(bot, aimPoint(bot), 25);
}
Vec3 Botdestinations::RandomNavmeshLocationAwayfromplayer(const AIplayermovementcontroller& bot) {
    // Centred on the bot itself; only the directions of the offset still come from the aim point.
    return around(bot, bot.transform().position(), 25);
}
Vec3 Botdestinations::RandomNavmeshGroundposition(const AIplayermovementcontroller& bot) {
    return around(bot, aimPoint(bot), 50);
}

}  // namespace kestrel
