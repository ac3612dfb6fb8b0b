// Agents sent to destinations all over the battle island arrive at every one of them: on slopes,
// at tile seams, on roofs and props, at the foot of walls and on the sea.
#include "content/Content.h"
#include "content/bots/BotPrefabs.h"
#include "content/world/Island.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "tests/support/GameFixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace kestrel {
namespace {

using namespace engine;
namespace island = content::island;

constexpr int kStrips = 4;            // the island in strips along X, one test each
constexpr float kGridStep = 8.0f;     // m between scanned points
constexpr float kSnapRadius = 10.0f;  // as far as bots snap their random destinations
constexpr float kApproach = 3.0f;     // m walked to each destination
constexpr float kApart = 12.0f;       // m between the destinations walked to at once
constexpr int kBatchSize = 400;
constexpr float kBatchSeconds = 8.0f;

struct Destination {
    Vec3 at;
    Vec3 from;  // where the agent starts
};

/// A bot's arrival test.
bool arrived(const NavMeshAgent& a) { return !a.pathPending() && a.remainingDistance() < 1.0f; }

class IslandArrivalTest : public testing::GameTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The battle scene's island and navigation, without the match around them.
        engine().beginBuild();
        content::buildBattleNavigation(island::build());
        engine().endBuild();
        ASSERT_TRUE(NavMesh::hasMesh());
    }

    static bool inStrip(const Vec3& p) {
        const float width = island::kExtent / float(kStrips);
        const int strip = int(std::floor((p.x - island::kOriginX) / width));
        return std::clamp(strip, 0, kStrips - 1) == GetParam();
    }

    /// Mesh points the way bots find them: a point near the ground (or a roof, a prop's top)
    /// snapped to the nearest mesh point.
    static std::vector<Vec3> scanPoints() {
        std::vector<Vec3> guesses;
        const int n = int(island::kExtent / kGridStep);
        for (int i = 0; i < n; ++i) {
            for (int k = 0; k < n; ++k) {
                const float x = island::kOriginX + kGridStep * (float(i) + 0.5f);
                const float z = island::kOriginZ + kGridStep * (float(k) + 0.5f);
                const float ground = std::max(island::terrainHeight(x, z), island::kWaterSurface);
                guesses.emplace_back(x, ground + 1.25f, z);
            }
        }
        // Tops of buildings and props: a 3 x 3 grid reaching a metre past each edge.
        for (const auto* list : {&island::buildings(), &island::props()}) {
            for (const island::Box& b : *list) {
                for (float u : {-1.0f, 0.0f, 1.0f}) {
                    for (float v : {-1.0f, 0.0f, 1.0f}) {
                        const Vec3 local(u * (0.5f * b.size.x + 1.0f), 0.5f * b.size.y + 0.5f,
                                         v * (0.5f * b.size.z + 1.0f));
                        guesses.push_back(b.centre + math::euler(0.0f, b.yaw, 0.0f) * local);
                    }
                }
            }
        }
        std::vector<Vec3> points;
        for (const Vec3& g : guesses) {
            NavMeshHit hit;
            if (!inStrip(g) || !NavMesh::samplePosition(g, hit, kSnapRadius)) continue;
            const bool seen = std::any_of(points.end() - std::min<std::ptrdiff_t>(points.size(), 16), points.end(),
                                          [&](const Vec3& p) { return math::distance(p, hit.position) < 0.5f; });
            if (!seen) points.push_back(hit.position);
        }
        return points;
    }

    /// A start a short straight walk away from `to` on the same surface, or `to` itself.
    static Vec3 startFor(const Vec3& to) {
        for (int d = 0; d < 8; ++d) {
            const float a = math::kDeg2Rad * 45.0f * float(d);
            const Vec3 guess = to + Vec3(std::cos(a), 0.0f, std::sin(a)) * kApproach;
            NavMeshHit on, trace;
            if (NavMesh::samplePosition(guess, on, 1.0f) && std::abs(on.position.y - to.y) < 1.5f &&
                !NavMesh::raycast(on.position, to, trace)) {
                return on.position;
            }
        }
        return to;
    }

    /// Groups the destinations so that agents walking at once stay out of each other's way.
    static std::vector<std::vector<Destination>> batches(const std::vector<Vec3>& points) {
        std::vector<std::vector<Destination>> out;
        std::vector<std::map<std::pair<int, int>, std::vector<Vec3>>> taken;
        for (const Vec3& p : points) {
            const int cx = int(std::floor(p.x / kApart)), cz = int(std::floor(p.z / kApart));
            std::size_t b = 0;
            for (; b < out.size(); ++b) {
                if (out[b].size() >= std::size_t(kBatchSize)) continue;
                bool clear = true;
                for (int dx = -1; dx <= 1 && clear; ++dx) {
                    for (int dz = -1; dz <= 1 && clear; ++dz) {
                        const auto cell = taken[b].find({cx + dx, cz + dz});
                        if (cell == taken[b].end()) continue;
                        for (const Vec3& q : cell->second) clear = clear && math::horizontalDistance(p, q) >= kApart;
                    }
                }
                if (clear) break;
            }
            if (b == out.size()) {
                out.emplace_back();
                taken.emplace_back();
            }
            out[b].push_back({p, startFor(p)});
            taken[b][{cx, cz}].push_back(p);
        }
        return out;
    }

    /// Sends one agent (a bot's size and speed) to each destination; the ones that never arrive.
    std::vector<std::string> walk(const std::vector<Destination>& batch) {
        std::vector<NavMeshAgent*> agents;
        std::vector<std::string> stuck;
        for (const Destination& d : batch) {
            GameObject* o = GameObject::create("Walker");
            o->transform().setPosition(d.from + Vec3(0.0f, content::kBotBaseOffset, 0.0f));
            auto* a = o->addComponent<NavMeshAgent>();
            a->speed = 5.0f;
            a->acceleration = 12.0f;
            a->radius = 0.45f;
            a->height = 1.8f;
            a->baseOffset = content::kBotBaseOffset;
            a->autoTraverseOffMeshLink = true;
            agents.push_back(a);
            if (!a->warp(d.from) || !a->setDestination(d.at)) {
                std::ostringstream line;
                line << "(" << d.at.x << ", " << d.at.y << ", " << d.at.z << ") cannot be walked to";
                stuck.push_back(line.str());
            }
        }
        std::vector<bool> done(agents.size(), false);
        for (int frame = 0; frame < int(kBatchSeconds * 60.0f); ++frame) {
            frames(1);
            bool all = true;
            for (std::size_t i = 0; i < agents.size(); ++i) {
                done[i] = done[i] || arrived(*agents[i]);
                all = all && done[i];
            }
            if (all) break;
        }
        for (std::size_t i = 0; i < agents.size(); ++i) {
            if (!done[i]) {
                const Destination& d = batch[i];
                const Vec3 feet = agents[i]->transform().position() - Vec3(0.0f, content::kBotBaseOffset, 0.0f);
                std::ostringstream line;
                line << "(" << d.at.x << ", " << d.at.y << ", " << d.at.z << ") from (" << d.from.x << ", " << d.from.y
                     << ", " << d.from.z << "): standing at (" << feet.x << ", " << feet.y << ", " << feet.z << "), "
                     << agents[i]->remainingDistance() << " left";
                stuck.push_back(line.str());
            }
            GameObject::destroy(&agents[i]->gameObject());
        }
        frames(1);  // the destroyed agents leave the crowd
        return stuck;
    }
};

TEST_P(IslandArrivalTest, EveryDestinationIsReached) {
    const std::vector<Vec3> points = scanPoints();
    ASSERT_GT(points.size(), 3000u);
    int onHigh = 0;
    for (const Vec3& p : points) onHigh += p.y > island::terrainHeight(p.x, p.z) + 3.0f ? 1 : 0;
    EXPECT_GT(onHigh, 20) << "roofs and props are in the scan";
    std::vector<std::string> stuck;
    for (const std::vector<Destination>& batch : batches(points)) {
        for (std::string& line : walk(batch)) stuck.push_back(std::move(line));
    }
    EXPECT_TRUE(stuck.empty()) << stuck.size() << " of " << points.size() << " destinations never reached, first "
                               << stuck.front();
    for (std::size_t i = 0; i < std::min<std::size_t>(stuck.size(), 10); ++i) ADD_FAILURE() << stuck[i];
}

INSTANTIATE_TEST_SUITE_P(Strips, IslandArrivalTest, ::testing::Range(0, kStrips));

}  // namespace
}  // namespace kestrel
