#pragma once
// The physics world of the running engine, on Bullet. Colliders, rigid bodies and character
// controllers register here while they are active; the engine steps it once per physics step.
#include "engine/math/Math.h"

#include <memory>

namespace kestrel::engine {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One physics step of dt seconds, called by the engine after every FixedUpdate of the step:
    /// pushes moved transforms into Bullet, simulates, writes dynamic bodies back to their
    /// transforms, then dispatches the step's contact events to components.
    void fixedStep(float dt);
    /// Pushes transforms that moved since the last sync into Bullet (queries call it first, so
    /// they see objects placed earlier in the same frame).
    void syncTransforms();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kestrel::engine
