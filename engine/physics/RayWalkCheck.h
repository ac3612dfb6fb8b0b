#pragma once
// A switch for tests that hold the short ray walk (RayWalk.h) to Bullet's full one.

namespace kestrel::engine::detail {

/// While on, closest-hit rays walk every object and terrain cell on their line, as Bullet does.
void setFullRayWalk(bool on);
bool fullRayWalk();

}  // namespace kestrel::engine::detail
