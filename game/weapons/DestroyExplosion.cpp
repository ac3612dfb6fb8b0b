/*
 * Leaves the countdown to the engine's delayed destroy, without an Update.
 */
#include "game/weapons/DestroyExplosion.h"

#include "engine/core/GameObject.h"

namespace kestrel {

void DestroyExplosion::Start() { engine::GameObject::destroy(&gameObject(), float(lifetime)); }

}  // namespace kestrel
