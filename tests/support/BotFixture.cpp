/*
 * Brings the battle scene to a known state for bot tests: the player on foot, the navigation mesh
 * present and the player's position noted. Places for bots are searched around that position and
 * moved onto the mesh before a bot is created there.
 */
#include "tests/support/BotFixture.h"

#include "content/world/Island.h"
#include "engine/nav/NavMesh.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/flight/Trammovement.h"
#include "game/player/Playercontrol.h"
#include "tests/support/PlayerFixture.h"

#include <cmath>
#include <string>

namespace kestrel::testing {

using namespace engine;

void BotTest::SetUp() {
    GameTest::SetUp();
    enter("Mainscene");
    startOnFoot(engine(), onFootStart());
    ASSERT_NE(Trammovement::Obj, nullptr);
    ASSERT_TRUE(NavMesh::hasMesh());
    ASSERT_NE(Playercontrol::Obj, nullptr);
    // Read only after the player has been put on foot, since awayFromPlayer measures from here; it
    // does not follow later moves.
    playerFeet = Playercontrol::Obj->transform().position();
}

Trammovement& BotTest::transport() { return *Trammovement::Obj; }

Vec3 BotTest::ground(Vec3 p) {
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::samplePosition(p, hit, 20.0f)) << "no mesh near " << p.x << ", " << p.z;
    return hit.position;
}

Vec3 BotTest::awayFromPlayer(float distance) {
    // The first direction that gives dry land with no building or prop within 60.
    auto clear = [](const Vec3& p) {
        if (content::island::terrainHeight(p.x, p.z) < 1.0f) return false;
        for (const auto* list : {&content::island::buildings(), &content::island::props()}) {
            for (const content::island::Box& b : *list) {
                if (math::horizontalDistance(b.centre, p) < 60.0f) return false;
            }
        }
        return true;
    };
    // 72 steps of 5 degrees make a full circle that starts at +X; step 18, for example, is 90
    // degrees and points along +Z.
    for (int step = 0; step < 72; ++step) {
        const float a = math::kDeg2Rad * 5.0f * float(step);
        const Vec3 p = playerFeet + Vec3(std::cos(a), 0.0f, std::sin(a)) * distance;
        if (clear(p)) return ground(p);
    }
    // FAIL() would return without a value, which a function returning Vec3 can't do, so the
    // failure is recorded and a position still returned.
    ADD_FAILURE() << "no open ground " << distance << " from the player";
    return ground(playerFeet + Vec3(distance, 0.0f, 0.0f));
}

AIplayermovementcontroller& BotTest::spawnBot(Vec3 p, int character) {
    const Vec3 feet = ground(p);
    GameObject* bot = transport().CreateAIplayernow("AIplayer/Character" + std::to_string(character),
                                                    feet + Vec3(0.0f, 0.9f, 0.0f), math::kIdentity);
    EXPECT_NE(bot, nullptr);
    frames(1);
    return *bot->getComponent<AIplayermovementcontroller>();
}

}  // namespace kestrel::testing
