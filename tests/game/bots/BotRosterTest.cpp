// Falling bodies that land and turn into ground bots (the crowd of bots fighting on the island is
// BotRoster_slow.cpp).
#include "engine/core/Resources.h"
#include "game/bots/AIplayercontroller.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/flight/Trammovement.h"
#include "tests/support/BotFixture.h"

namespace kestrel::testing {
namespace {

using namespace engine;

class BotRosterTest : public BotTest {};

TEST_F(BotRosterTest, AFallingBodyLandsAndBecomesAGroundBotThere) {
    const Vec3 spot = awayFromPlayer(250.0f);
    GameObject* body = Trammovement::createPooled(transport().Allplayers, "Initialplayer4",
                                                  spot + Vec3(0.0f, 25.0f, 0.0f), math::euler(0.0f, 90.0f, 0.0f));
    ASSERT_NE(body, nullptr);
    const int index = body->getComponentInChildren<AIplayercontroller>()->Indexvalue;
    for (int f = 0; f < 600 && body->activeSelf(); ++f) frames(1);
    ASSERT_FALSE(body->activeSelf()) << "the body never landed";
    ASSERT_EQ(transport().Allcreateplayes.size(), 1u);
    GameObject* bot = transport().Allcreateplayes.front().get();
    EXPECT_EQ(bot->name(), "AIplayer/Character" + std::to_string(index));
    EXPECT_TRUE(bot->activeSelf());
    // The dive carries it forward a little; the hand-over may scatter it by up to 20.
    EXPECT_LT(math::horizontalDistance(bot->transform().position(), spot), 60.0f);
    frames(60);
    EXPECT_FALSE(bot->getComponent<AIplayermovementcontroller>()->AIplayername.empty());
}

TEST_F(BotRosterTest, WithoutATransportABodyKeepsFalling) {
    transport().gameObject().setActive(false);
    Trammovement* saved = Trammovement::Obj;
    Trammovement::Obj = nullptr;
    GameObject* body =
        Resources::instantiate("Initialplayer1", awayFromPlayer(250.0f) + Vec3(0, 15, 0), math::kIdentity);
    seconds(5.0f);
    EXPECT_TRUE(body->activeSelf());
    Trammovement::Obj = saved;
}

}  // namespace
}  // namespace kestrel::testing
