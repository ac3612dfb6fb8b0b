// The battle's pickups as the island holds them: how many, of which kinds and where, that the
// player can reach them and queries pass them by, and that only the ones in sight float.
#include "content/world/Island.h"
#include "content/world/Pickups.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "game/bots/Allitemscontainer.h"
#include "game/match/UIcontrol.h"
#include "game/world/Checkelement.h"
#include "tests/support/GameFixture.h"

#include <map>

namespace kestrel::testing {
namespace {

using namespace engine;
using Kind = Checkelement::Elementtype;
namespace island = content::island;

class PickupsTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        enter("Mainscene");
        frames(1);
    }
    const std::vector<Ref<Checkelement>>& elements() { return UIcontrol::Obj->Allelements; }
};

TEST_F(PickupsTest, AFewDozenOfEveryKindLieOnDryLandMostBesideBuildings) {
    const auto& all = elements();
    ASSERT_EQ(all.size(), content::pickups::spots().size());
    EXPECT_GE(all.size(), 40u);
    EXPECT_LE(all.size(), 120u);
    std::map<Kind, int> kinds;
    int besideBuildings = 0;
    for (const Ref<Checkelement>& r : all) {
        ASSERT_TRUE(r);
        const Checkelement& e = *r;
        const GameObject& g = e.gameObject();
        SCOPED_TRACE(g.name());
        ++kinds[e.Currentelementtype];
        EXPECT_TRUE(g.activeInHierarchy());
        const Vec3 p = g.transform().position();
        EXPECT_GT(island::terrainHeight(p.x, p.z), 1.0f);
        EXPECT_GE(math::horizontalDistance(p, island::openGround()), content::pickups::kClearOfLanding);
        // The bots walk to it: the mesh is right there.
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::samplePosition(p, hit, 2.0f));
        for (const island::Box& b : island::buildings()) {
            if (math::horizontalDistance(b.centre, p) < 0.5f * std::max(b.size.x, b.size.z) + 4.0f) {
                ++besideBuildings;
                break;
            }
        }
        // A trigger the player walks into, which shots, sight lines and probes pass through.
        const auto* trigger = g.getComponent<SphereCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger());
        EXPECT_FALSE(trigger->queryable());
        EXPECT_EQ(g.layer(), content::pickups::kLayer);
        RaycastHit down;
        ASSERT_TRUE(Physics::raycast(p + Vec3(0.0f, 5.0f, 0.0f), -math::kUp, down, 10.0f, Physics::kAllLayers));
        EXPECT_NE(down.gameObject(), &g);
        EXPECT_NEAR(down.point.y, p.y, 0.05f);  // it stands on the ground
    }
    const int n = int(all.size());
    EXPECT_GT(besideBuildings, n / 2);
    EXPECT_NEAR(kinds[Kind::Pickupcash], n / 2, 2);
    EXPECT_NEAR(kinds[Kind::Grenade], n / 4, 2);
    EXPECT_NEAR(kinds[Kind::Health], n / 4, 2);
    EXPECT_EQ(Allitemscontainer::Obj->Allitems.size(), all.size());
}

TEST_F(PickupsTest, OnlyModelsInSightFloatAndTurn) {
    // Our own eye a few metres from one pickup, every other camera off.
    for (Camera* c : GameObject::findObjectsOfType<Camera>()) c->setEnabled(false);
    const Checkelement& seen = *elements().front();
    const Checkelement& unseen = *elements().back();
    ASSERT_GT(math::distance(seen.transform().position(), unseen.transform().position()), 100.0f);
    GameObject* eye = GameObject::create("Eye");
    const Vec3 target = seen.transform().position() + Vec3(0.0f, 1.0f, 0.0f);
    eye->transform().setPosition(target + Vec3(0.0f, 1.0f, -6.0f));
    eye->transform().lookAt(target);
    eye->addComponent<Camera>();
    frames(2);
    auto pose = [](const Checkelement& e) {
        const Transform* model = e.transform().find("Model");
        return std::make_pair(model->localPosition(), model->localRotation());
    };
    const auto seenBefore = pose(seen), unseenBefore = pose(unseen);
    frames(20);
    const auto seenAfter = pose(seen), unseenAfter = pose(unseen);
    EXPECT_NE(seenAfter.first.y, seenBefore.first.y);
    EXPECT_GT(math::angle(seenAfter.second, seenBefore.second), 5.0f);              // 75 degrees a second
    EXPECT_LE(std::fabs(seenAfter.first.y - unseenBefore.first.y), 0.12f + 1e-4f);  // about the rest height
    EXPECT_EQ(unseenAfter.first, unseenBefore.first);
    EXPECT_EQ(unseenAfter.second, unseenBefore.second);
}

}  // namespace
}  // namespace kestrel::testing
