#pragma once
// Shared tools of the navigation tests: a fixture that builds small worlds out of colliders, bakes
// them with a NavMeshSurface, and places agents.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kestrel::engine::navtest {

class NavFixture : public kestrel::testing::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        sink_ = Log::addSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) warnings.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::removeSink(sink_);
        EngineTest::TearDown();
    }

    /// A static box: centre, full size, yaw in degrees.
    GameObject* box(const std::string& name, const Vec3& centre, const Vec3& size, float yaw = 0.0f,
                    int layer = 0) {
        GameObject* o = GameObject::create(name);
        o->setLayer(layer);
        o->transform().setPositionAndRotation(centre, math::euler(0.0f, yaw, 0.0f));
        o->addComponent<BoxCollider>(size);
        return o;
    }
    /// Flat ground whose top is at height `top`, `size` metres square around the origin.
    GameObject* ground(float size, float top = 0.0f) {
        return box("Ground", Vec3(0.0f, top - 0.5f, 0.0f), Vec3(size, 1.0f, size));
    }
    /// A surface baking the loaded scene; `edit` changes its values before it wakes and bakes.
    NavMeshSurface* bake(const std::function<void(NavMeshSurface&)>& edit = {}) {
        engine().beginBuild();  // the surface wakes when the build ends, with its values set
        auto* s = GameObject::create("Navigation")->addComponent<NavMeshSurface>();
        if (edit) edit(*s);
        engine().endBuild();
        return s;
    }
    NavMeshAgent* agent(const Vec3& at, const std::string& name = "Agent") {
        GameObject* o = GameObject::create(name);
        o->transform().setPosition(at);
        return o->addComponent<NavMeshAgent>();
    }
    static bool arrived(const NavMeshAgent& a) { return !a.pathPending() && a.remainingDistance() < 1.0f; }
    /// Runs frames until every agent has arrived or `seconds` have passed; true when all arrived.
    bool runUntilArrived(const std::vector<NavMeshAgent*>& agents, float seconds) {
        for (int i = 0; i < int(seconds * 60.0f); ++i) {
            frames(1);
            bool all = true;
            for (NavMeshAgent* a : agents) all = all && arrived(*a);
            if (all) return true;
        }
        return false;
    }
    NavigationSystem& nav() { return engine().navigation(); }
    /// Whether the mesh has a point within `distance` of p.
    static bool onMesh(const Vec3& p, float distance = 0.3f) {
        NavMeshHit hit;
        return NavMesh::samplePosition(p, hit, distance);
    }

    std::vector<std::string> warnings;

  private:
    int sink_ = 0;
};

}  // namespace kestrel::engine::navtest
