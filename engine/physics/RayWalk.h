#pragma once
// The closest-hit ray's walk through the world, for the physics sources. It meets the same
// objects and terrain cells Bullet's own walk does, in the same order, but stops where nothing
// left can be nearer than the hit in hand: objects whose boxes start beyond it, terrain cells past
// it or wholly under the ray. What it reports is Bullet's answer, bit for bit.
#include "engine/physics/PhysicsInternal.h"

namespace kestrel::engine::detail {

/// Bullet's rayTest from `from` to `to` (world space) into a closest-hit callback, whose
/// m_closestHitFraction only ever goes down.
void closestRayTest(PhysicsWorld::Impl& impl, const btVector3& from, const btVector3& to,
                    btCollisionWorld::RayResultCallback& callback);

}  // namespace kestrel::engine::detail
