/*
 * Puts the scale back to one as the button is hidden.
 */
#include "game/world/Buttonanim.h"

#include "engine/core/Transform.h"

namespace kestrel {

void Buttonanim::OnDisable() { transform().setLocalScale(engine::math::kOne); }

}  // namespace kestrel
