// The cover companion: which cover point it takes, and what the bot does when it gets there.
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "game/bots/AIplayerCoverscript.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/Allitemscontainer.h"
#include "game/bots/Botdestinations.h"
#include "game/bots/Coverspot.h"
#include "game/player/Playercontrol.h"
#include "tests/support/BotFixture.h"

#include <cmath>
#include <vector>

namespace kestrel::testing {
namespace {

using namespace engine;
using Mode = AIPlayerAttackTarget;

class AIplayerCoverscriptTest : public BotTest {
protected:
    void SetUp() override {
        BotTest::SetUp();
        bot = &spawnBot(awayFromPlayer(300.0f));
        cover = bot->_AIplayerCoverscriptref.get();
        ASSERT_NE(cover, nullptr);
        ASSERT_NE(Allitemscontainer::Obj, nullptr);
        // Whole metres, so that points 1 and 50 away are exactly that far.
        const Vec3 p = bot->transform().position();
        from = Vec3(std::round(p.x), std::round(p.y), std::round(p.z));
    }

    /// Only these cover points are registered: each `d` from `from` along +X, each sheltered from
    /// the player by a box 1 in front of it.
    std::vector<Coverspot*> coverPointsAt(const std::vector<float>& distances) {
        for (GameObject* g : made_) GameObject::destroy(g);
        made_.clear();
        frames(1);
        Allitemscontainer::Obj->Allcoverpoints.clear();
        std::vector<Coverspot*> spots;
        for (float d : distances) {
            GameObject* g = GameObject::create("Coverpoint");
            g->transform().setPosition(from + Vec3(d, 0.0f, 0.0f));
            spots.push_back(g->addComponent<Coverspot>());
            const Vec3 towardPlayer =
                math::normalized(Playercontrol::Obj->transform().position() - g->transform().position());
            GameObject* shelter = GameObject::create("Shelter");
            shelter->transform().setPosition(g->transform().position() + towardPlayer);
            shelter->addComponent<BoxCollider>(Vec3(0.5f));
            made_.push_back(g);
            made_.push_back(shelter);
        }
        return spots;
    }

    AIplayermovementcontroller* bot = nullptr;
    AIplayerCoverscript* cover = nullptr;
    Vec3 from{0.0f};

private:
    std::vector<GameObject*> made_;
};

TEST_F(AIplayerCoverscriptTest, TakesTheFirstShelteredPointInRangeNotTheNearest) {
    struct Row {
        const char* what;
        std::vector<float> distances;  // in registration order
        std::size_t taken;
    };
    const Row rows[] = {
        {"the first in range, though another is nearer", {40.0f, 5.0f}, 0},
        {"exactly 1 and exactly 50 are out of range", {1.0f, 50.0f, 30.0f}, 2},
        {"under 1 and beyond 50 are out of range", {0.5f, 60.0f, 10.0f}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::vector<Coverspot*> spots = coverPointsAt(row.distances);
        ASSERT_TRUE(spots[row.taken]->CheckspotiscoveredfromTarget(from));
        const Vec3 destination = cover->GetNearestitem(from);
        Coverspot* spot = spots[row.taken];
        EXPECT_EQ(destination, spot->transform().position());
        EXPECT_EQ(cover->lastCoverPos, destination);
        EXPECT_EQ(cover->Item.get(), &spot->gameObject());
        EXPECT_EQ(cover->_Covernodeoccupied.get(), spot);
        EXPECT_EQ(spot->Getoccupier(), bot);
        EXPECT_TRUE(spot->Checkisoccupied());
    }
}

TEST_F(AIplayerCoverscriptTest, ArrivingAtCoverHidesAndAtARandomPointFiresOnTheMoveAndGoesOn) {
    struct Row {
        const char* what;
        bool atCover;  // the destination was a cover point (Item set), not a random point
        Mode mode;
    };
    const Row rows[] = {
        {"at the cover point it chose", true, Mode::Hide},
        {"at a random point", false, Mode::StareFire},
    };
    const std::vector<Coverspot*> spots = coverPointsAt({20.0f});
    bot->setEnabled(false);  // the brain stays out of the way; the agent still walks
    NavMeshAgent* agent = cover->_Agent.get();
    ASSERT_NE(agent, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        agent->setDestination(agent->transform().position());
        frames(3);
        ASSERT_TRUE(agentArrived(*agent));
        cover->Item = row.atCover ? &spots[0]->gameObject() : nullptr;
        cover->lastCoverPos = bot->transform().position() + Vec3(0.0f, 0.0f, 5.0f);
        cover->haveCurrentWanderPoint = true;
        bot->_AIplayerattacktarget = Mode::Searchforcover;
        cover->AICycle();
        EXPECT_EQ(bot->_AIplayerattacktarget, row.mode);
        EXPECT_FALSE(cover->haveCurrentWanderPoint);  // the next step chooses anew
        // From a random point the bot is sent to another at once; at cover it stays to hide.
        EXPECT_EQ(agent->pathPending(), !row.atCover);
    }
}

}  // namespace
}  // namespace kestrel::testing
