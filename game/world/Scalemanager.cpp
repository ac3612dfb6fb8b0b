/*
 * Works as a one-shot: Update lowers the flag, then scales each direct child, leaving
 * grandchildren's local scales alone.
 */
#include "game/world/Scalemanager.h"

#include "engine/core/Transform.h"

namespace kestrel {

void Scalemanager::Update() {
    if (!Scalenow) return;
    Scalenow = false;
    for (engine::Transform* child : transform().children()) child->setLocalScale(engine::Vec3(Scalevalue));
}

}  // namespace kestrel
