// The lake in the hills: water a swimmer floats in, and bots swim there too.
#include "content/world/Island.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "game/Layers.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "tests/support/BotFixture.h"

namespace kestrel {
namespace {

using namespace engine;
namespace island = content::island;

class LakeTest : public testing::BotTest {};

TEST_F(LakeTest, ItsWaterIsMetFromAboveAndBotsSwimInIt) {
    const island::Lake& lake = island::lake();
    // Deep in the middle, dry round the shore; rays from above meet the swimming surface.
    EXPECT_LT(island::terrainHeight(lake.centre.x, lake.centre.z), lake.centre.y - 2.0f);
    for (float a = 0.0f; a < 6.28f; a += 0.5f) {
        const Vec3 rim = lake.centre + Vec3(std::cos(a), 0.0f, std::sin(a)) * (lake.radius + 3.0f);
        EXPECT_GT(island::terrainHeight(rim.x, rim.z), lake.centre.y) << "angle " << a;
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(lake.centre + Vec3(5.0f, 30.0f, 0.0f), Vec3(0.0f, -1.0f, 0.0f), hit, 60.0f));
    EXPECT_EQ(hit.gameObject()->layer(), layers::kWater);
    EXPECT_NEAR(hit.point.y, lake.centre.y - island::kSwimDepth, 1e-3f);

    AIplayermovementcontroller& swimmer = spawnBot(lake.centre + Vec3(-6.0f, 0.0f, 4.0f));
    frames(10);
    EXPECT_TRUE(swimmer.Inwater);
    EXPECT_TRUE(swimmer._AIplayeranim->getBool("InWater"));
}

}  // namespace
}  // namespace kestrel
