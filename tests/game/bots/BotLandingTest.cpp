// Every bot the transport drops lands where it can play, on the island's navigation mesh,
// wherever along the transport's line it left and however its dive steered: some dive into the
// border walls (the line's east end is near the east wall, and a line drawn far north runs
// beside the north wall), some come down on the sea beyond the mesh's edge.
#include "engine/core/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/platform/Prefs.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Upgradepage.h"
#include "tests/support/GameFixture.h"

#include <sstream>
#include <string>
#include <vector>

namespace kestrel::testing {
namespace {

using namespace engine;

struct Drop {
    int mission;
    std::uint64_t seed;
};

class BotLandingTest : public GameTest, public ::testing::WithParamInterface<Drop> {};

TEST_P(BotLandingTest, EveryBotOfTheFirstPassLandsOnTheIslandsMesh) {
    const Drop drop = GetParam();
    Random::seed(drop.seed);
    Prefs::setString(Upgradepage::Tutorialshown, "true");
    UIcontrol::Levelselected = drop.mission;
    enter("Mainscene");
    ASSERT_NE(Trammovement::Obj, nullptr);
    Trammovement& tram = *Trammovement::Obj;
    // The pass's 15th body leaves at 44 s; a dive from the transport's height lasts under 20 s.
    seconds(70.0f);
    const int total = drop.mission == 1 ? 25 : drop.mission == 2 ? 50 : 100;
    ASSERT_GE(total - tram.Totalplayerstocreate, 15);
    for (const Ref<GameObject>& body : tram.Allplayers) EXPECT_FALSE(body && body->activeSelf()) << "still falling";
    std::vector<std::string> off;
    for (const std::string& w : warnings()) {
        if (w.find("is not on the navigation mesh") != std::string::npos) off.push_back(w);
    }
    // The ones still standing are on the mesh (a dead one's agent has left it).
    for (const Ref<GameObject>& g : tram.Allcreateplayes) {
        const auto* bot = g ? g->getComponent<AIplayermovementcontroller>() : nullptr;
        if (!bot || !g->activeSelf() || bot->IsDead) continue;
        const NavMeshAgent* agent = g->getComponent<NavMeshAgent>();
        const Vec3 p = g->transform().position();
        const bool onMesh = agent && agent->isOnNavMesh();
        if (!onMesh) {
            std::ostringstream line;
            line << g->name() << " at (" << p.x << ", " << p.y << ", " << p.z << ") off the mesh";
            off.push_back(line.str());
        }
    }
    for (const std::string& line : off) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(MissionsAndSeeds, BotLandingTest,
                         ::testing::Values(Drop{1, 3}, Drop{1, 11}, Drop{2, 5}, Drop{3, 7}, Drop{3, 19}),
                         [](const ::testing::TestParamInfo<Drop>& info) {
                             return "Mission" + std::to_string(info.param.mission) + "Seed" +
                                    std::to_string(info.param.seed);
                         });

}  // namespace
}  // namespace kestrel::testing
