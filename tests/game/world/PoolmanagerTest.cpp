#include "engine/core/Resources.h"
#include "game/world/Poolmanager.h"
#include "tests/support/GameFixture.h"

#include <set>
#include <vector>

namespace kestrel {
namespace {

using namespace engine;

class PoolmanagerTest : public testing::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameObject* g = GameObject::create("Poolmanager");
        pool = g->addComponent<Poolmanager>();
        pool->Allbulletobjects.resize(2);
        pool->Allbulletobjects[0].Objecttoinstantiate = &spark;  // entry 1 has no template
    }

    Prefab spark{"Spark", [](GameObject&) {}};
    Poolmanager* pool = nullptr;
};

TEST_F(PoolmanagerTest, CreatesUpToTheMaximumThenHandsOutReleasedOnes) {
    ASSERT_EQ(Poolmanager::Obj, pool);
    std::vector<GameObject*> made;
    for (int i = 0; i < 10; ++i) made.push_back(pool->GetPoolobject(0));
    std::set<GameObject*> distinct(made.begin(), made.end());
    EXPECT_EQ(distinct.size(), 10u);
    const auto& entry = pool->Allbulletobjects[0];
    ASSERT_EQ(entry.Objectpool.size(), 10u);
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(made[i], nullptr);
        EXPECT_EQ(entry.Objectpool[i].get(), made[i]);  // creation order
        EXPECT_TRUE(made[i]->activeSelf());
        EXPECT_EQ(made[i]->name(), "Spark(Clone)");
    }

    // All ten in use: none for the eleventh request.
    EXPECT_EQ(pool->GetPoolobject(0), nullptr);

    // Released ones come back activated, the earliest created first, without growing the pool.
    made[7]->setActive(false);
    made[3]->setActive(false);
    EXPECT_EQ(pool->GetPoolobject(0), made[3]);
    EXPECT_TRUE(made[3]->activeSelf());
    EXPECT_EQ(pool->GetPoolobject(0), made[7]);
    EXPECT_EQ(pool->GetPoolobject(0), nullptr);
    EXPECT_EQ(entry.Objectpool.size(), 10u);

    // The pool keeps them across frames: nothing it made is destroyed.
    frames(3);
    for (GameObject* g : made) EXPECT_EQ(Ref<GameObject>(g).get(), g);
}

TEST_F(PoolmanagerTest, BelowTheMaximumANewInstanceIsMadeEvenWhileOlderOnesRest) {
    auto& entry = pool->Allbulletobjects[0];
    entry.Maximumvalue = 2;
    GameObject* first = pool->GetPoolobject(0);
    ASSERT_NE(first, nullptr);
    first->setActive(false);
    GameObject* second = pool->GetPoolobject(0);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(entry.Objectpool.size(), 2u);
    // At the maximum the resting one is handed out again.
    EXPECT_EQ(pool->GetPoolobject(0), first);
    EXPECT_TRUE(first->activeSelf());
}

TEST_F(PoolmanagerTest, AMissingTemplateOrEntryGivesNone) {
    for (int index : {1, -1, 2, 100}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(pool->GetPoolobject(index), nullptr);
    }
    EXPECT_TRUE(pool->Allbulletobjects[1].Objectpool.empty());
}

}  // namespace
}  // namespace kestrel
