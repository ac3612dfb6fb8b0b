#pragma once
// Shared tools of the physics tests: a fixture that builds colliders and bodies in one call, and
// a component that writes down the contact events its object receives.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kestrel::engine::physicstest {

/// Records "Enter other", "Exit other" and "Collision other" lines (other = the other collider's
/// object name) and counts stays.
class ContactLog : public Component {
  public:
    void OnTriggerEnter(Collider& other) override { lines.push_back("Enter " + other.gameObject().name()); }
    void OnTriggerStay(Collider& other) override {
        (void)other;
        ++stays;
    }
    void OnTriggerExit(Collider& other) override { lines.push_back("Exit " + other.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override {
        lines.push_back("Collision " + c.gameObject->name());
        collisions.push_back(c);
    }
    std::size_t count(const std::string& line) const {
        return std::size_t(std::count(lines.begin(), lines.end(), line));
    }

    std::vector<std::string> lines;
    std::vector<Collision> collisions;
    int stays = 0;
};

class PhysicsFixture : public kestrel::testing::EngineTest {
  protected:
    /// An object at a position on a layer.
    GameObject* object(const std::string& name, const Vec3& position, int layer = 0,
                       Transform* parent = nullptr) {
        GameObject* o = GameObject::create(name, parent);
        o->setLayer(layer);
        if (parent) {
            o->transform().setLocalPosition(position);
        } else {
            o->transform().setPosition(position);
        }
        return o;
    }
    /// An object with a box collider.
    GameObject* box(const std::string& name, const Vec3& position, const Vec3& size, int layer = 0,
                    bool trigger = false, Transform* parent = nullptr) {
        GameObject* o = object(name, position, layer, parent);
        o->addComponent<BoxCollider>(size)->setTrigger(trigger);
        return o;
    }
    /// Ground: a static box whose top face is at y = 0, 100 m across.
    GameObject* ground(int layer = 0) {
        return box("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(100.0f, 1.0f, 100.0f), layer);
    }
};

}  // namespace kestrel::engine::physicstest
