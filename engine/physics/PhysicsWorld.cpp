// Placeholder until the Bullet world lands: keeps the engine linking.
#include "engine/physics/PhysicsWorld.h"

namespace kestrel::engine {

struct PhysicsWorld::Impl {};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::fixedStep(float) {}
void PhysicsWorld::syncTransforms() {}

}  // namespace kestrel::engine
