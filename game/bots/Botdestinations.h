#pragma once
// Where a ground bot's companions send its navigation agent: random points on the mesh around the
// bot's aim point or the bot itself, and the player's position; and when an agent has arrived.
#include "engine/math/Math.h"

namespace kestrel::engine {
class NavMeshAgent;
class Transform;
}  // namespace kestrel::engine

namespace kestrel {

class AIplayermovementcontroller;

/// Random destinations around a bot (snapped to the mesh within 10; the origin when none).
struct Botdestinations {
    /// X + F*a + R*(-b) with F, R the aim point's forward and right and a, b drawn from [-k, k).
    static engine::Vec3 around(const AIplayermovementcontroller& bot, const engine::Vec3& base, int spread);
    static engine::Vec3 RandomNavmeshLocationNearplayer(const AIplayermovementcontroller& bot);
    static engine::Vec3 RandomNavmeshLocation(const AIplayermovementcontroller& bot);
    static engine::Vec3 RandomNavmeshLocationAwayfromplayer(const AIplayermovementcontroller& bot);
    static engine::Vec3 RandomNavmeshGroundposition(const AIplayermovementcontroller& bot);
    /// The player's body (its root when it has none); null without a player.
    static const engine::Transform* playerTransform();
};

/// Whether the agent has reached its destination: nothing being planned and under 1 to go.
bool agentArrived(const engine::NavMeshAgent& agent);

}  // namespace kestrel
