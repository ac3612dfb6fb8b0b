// What the player sees in the battle, drawn in a window and read back: the on-foot camera over
// the shoulder, the marks for hits taken and given, and the long glide from the transport.
// Pictures are kept in the temporary directory ("kestrel-battle-view") for a look.
#include "app/Presenter.h"
#include "content/Content.h"
#include "content/world/Island.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/ProcessState.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/flight/Camfollow.h"
#include "game/flight/Startonfoot.h"
#include "game/flight/Trammovement.h"
#include "game/match/Hitindicator.h"
#include "game/match/Hitmarker.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/weapons/WeaponManger.h"
#include "tests/support/WorldDrawing.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::app {
namespace {

using namespace engine;

// Its bit, 1 << 8 = 256, is what body() takes out of the camera's culling mask.
constexpr int kPlayerLayer = 8;

using testing::Picture;

// Where two pictures differ, as a box in fractions of the picture, and how many pixels.
struct Difference {
    // The box starts inside out, so the first differing pixel sets all four sides. With no
    // difference it stays that way, and pixels is 0.
    float x0 = 1, y0 = 1, x1 = 0, y1 = 0;
    int pixels = 0;
};
// The channel differences are summed, and a sum below 24 counts as equal: 7 in each channel (21)
// is ignored, 8 in each (24) counts. The loops run over the size of a, so b must be at least as
// large.
Difference differ(const Picture& a, const Picture& b) {
    Difference d;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const std::uint8_t *p = a.at(x, y), *q = b.at(x, y);
            if (std::abs(int(p[0]) - q[0]) + std::abs(int(p[1]) - q[1]) + std::abs(int(p[2]) - q[2]) < 24) continue;
            ++d.pixels;
            d.x0 = std::min(d.x0, float(x) / float(a.width));
            // Uses the pixel's far edge: in a picture 1280 wide, column 639 gives 640 / 1280 =
            // 0.5, and the last column gives exactly 1.
            d.x1 = std::max(d.x1, float(x + 1) / float(a.width));
            d.y0 = std::min(d.y0, float(y) / float(a.height));
            d.y1 = std::max(d.y1, float(y + 1) / float(a.height));
        }
    }
    return d;
}

// The battle in a window, stepped frame by frame at 60 a second.
class BattleView : public testing::GameWindowTest {
protected:
    void SetUp() override {
        openGameWindow();
        // A skip or fatal failure inside openGameWindow() leaves just that function, so SetUp has
        // to stop by itself before it starts the game.
        if (IsSkipped() || HasFatalFailure()) return;
        startGame("kestrel-battle-view");
        engine->loadSceneNow(content::kMainScene);
    }
    /// The same frame with and without the player's own layer: the box the body covers.
    Difference body(const std::string& name) {
        Camera& camera = *Camfollow::Obj->_cameraobj;
        const std::uint32_t mask = camera.cullingMask;
        Picture with = shoot(name);
        // Clears the player's bit and keeps the others, so the rest of the scene is drawn as
        // before and drops out of the comparison.
        camera.cullingMask = mask & ~(1u << kPlayerLayer);
        Picture without = drawn(name + "-without-player");
        // Put back at once, as later pictures in the same test need the player visible.
        camera.cullingMask = mask;
        return differ(with, without);
    }
    void landOnFoot() {
        GameObject* spot = GameObject::create("Startonfoot");
        spot->transform().setPosition(content::island::openGround() + Vec3(0.0f, 0.1f, 0.0f));
        spot->addComponent<Startonfoot>();
        step(240);  // the camera settles behind the shoulder
        ASSERT_TRUE(Playercontrol::Obj && Playercontrol::Obj->IsIntrofinished);
    }
    // A body cut off by the frame would have a box that reaches 0 or 1, so a margin of 2 percent
    // is asked for on each side. The pixel count comes first because an empty difference has no
    // meaningful box.
    static void expectWhollyInside(const Difference& d) {
        EXPECT_GT(d.pixels, 2000) << "the body shows";
        EXPECT_GT(d.x0, 0.02f);
        EXPECT_LT(d.x1, 0.98f);
        EXPECT_GT(d.y0, 0.02f);
        EXPECT_LT(d.y1, 0.98f) << "the feet are in the frame";
    }
};

// The three blocks run on in one match, each starting from the player and camera the one before
// left behind, so their order matters.
TEST_F(BattleView, OnFootTheCameraLooksOverTheShoulderWithTheHorizonAndTheWholeBodyInView) {
    landOnFoot();
    {
        SCOPED_TRACE("at rest");
        const Difference d = body("on-foot-rest");
        expectWhollyInside(d);
        // Beside the crosshair, not over it: the body stays left of the middle.
        EXPECT_LT(d.x1, 0.56f);
        Picture p = shoot("on-foot-rest");
        // A strip near the top edge, averaged so that single pixels do not decide; sky is told by
        // blue above green.
        const auto sky = p.mean(0.3f, 0.02f, 0.7f, 0.08f);
        EXPECT_GT(sky[2], sky[1]) << "sky along the top";
        EXPECT_GT(sky[2], 150.0f);
        const auto ground = p.mean(0.6f, 0.7f, 0.75f, 0.85f);
        EXPECT_GT(ground[1], ground[0]) << "ground below";
        EXPECT_GT(ground[1], ground[2]);
    }
    {
        SCOPED_TRACE("looking up fully");
        Camfollow::Obj->_angle = Camfollow::kMaxAngle;
        // Two seconds of frames for the camera to follow the new angle.
        step(120);
        // The camera is down by the ground, close behind: head to knees show, the feet may not.
        const Difference d = body("on-foot-looking-up");
        EXPECT_GT(d.pixels, 2000);
        EXPECT_GT(d.y0, 0.1f) << "the head well inside the top";
        EXPECT_GT(d.x0, 0.02f);
        EXPECT_LT(d.x1, 0.98f);
    }
    {
        SCOPED_TRACE("backed against a wall");
        // Takes the view off the limit set in the block before.
        Camfollow::Obj->_angle = 1.3f;
        const Transform& root = Playercontrol::Obj->transform();
        GameObject* wall = GameObject::create("Testwall");
        // The centre is 1.2 behind the player and the wall 0.4 thick, so its near face is 1.0
        // away. Raising it by 2, half its height of 4, puts its foot level with the player's root,
        // and the shared rotation sets it square to the player's back.
        wall->transform().setPositionAndRotation(root.position() - root.forward() * 1.2f + Vec3(0.0f, 2.0f, 0.0f),
                                                 root.rotation());
        wall->addComponent<BoxCollider>(Vec3(8.0f, 4.0f, 0.4f));
        // The collider by itself would not show in a picture; a mesh of the same size makes the
        // wall visible to the colour test below.
        auto* look = wall->addComponent<MeshRenderer>();
        look->setMesh(MeshBuilder::box(Vec3(8.0f, 4.0f, 0.4f)));
        auto paint = std::make_shared<Material>();
        // Magenta, so that the wall stands out from grass and sky.
        paint->color = {0.9f, 0.1f, 0.9f, 1.0f};
        look->materials = {paint};
        step(60);
        const Difference d = body("on-foot-wall-behind");
        EXPECT_GT(d.pixels, 2000) << "the body still shows, from in front of the wall";
        Picture p = shoot("on-foot-wall-behind");
        const auto middle = p.mean(0.3f, 0.3f, 0.7f, 0.7f);
        // The wall's colour means high red and blue with low green, all at once; any one of these
        // failing is enough to pass.
        EXPECT_FALSE(middle[0] > 150.0f && middle[2] > 150.0f && middle[1] < 100.0f) << "not looking at the wall";
    }
}

TEST_F(BattleView, HitsTakenPointToTheShooterAndHitsGivenMarkTheCrosshair) {
    landOnFoot();
    // The baseline for the flash: later pictures are compared with this one, so it has to be taken
    // before the hit.
    Picture before = shoot("hits-before");
    const Transform& root = Playercontrol::Obj->transform();
    {
        SCOPED_TRACE("a shot from the left");
        GameObject& icon = *UIcontrol::Obj->Bulleticon;
        icon.setActive(true);
        // The indicator and the health check are called directly, in place of a bot's shot, so the
        // direction is known: 15 units to the player's left.
        icon.getComponent<Hitindicator>()->Shotfrom(root.position() - root.right() * 15.0f);
        Playercontrol::Obj->Checkhealth(1);
        Picture hit = shoot("hit-from-left");
        // The red mark sits left of the crosshair, nothing like it on the right.
        auto redness = [&](float x0, float x1) {
            const auto c = hit.mean(x0, 0.45f, x1, 0.55f);
            // Red above the average of green and blue. Grey or white gives 0, while (200, 100,
            // 100) gives 100.
            return c[0] - 0.5f * (c[1] + c[2]);
        };
        // Turns the radius into a fraction of a view 1280 wide. A Radius of 128, say, would put
        // the mark at 0.5 - 0.1 = 0.4 and the mirrored strip at 0.6.
        const float mark = 0.5f - icon.getComponent<Hitindicator>()->Radius / 1280.0f;
        EXPECT_GT(redness(mark - 0.02f, mark + 0.02f), 60.0f);
        EXPECT_LT(redness(1.0f - mark - 0.02f, 1.0f - mark + 0.02f), 20.0f);
        // The flash is light and keeps off the middle of the view.
        const auto was = before.mean(0.3f, 0.25f, 0.45f, 0.4f), now = hit.mean(0.3f, 0.25f, 0.45f, 0.4f);
        EXPECT_LT(std::abs(now[0] - was[0]) + std::abs(now[1] - was[1]) + std::abs(now[2] - was[2]), 12.0f);
        const auto corner = hit.mean(0.0f, 0.9f, 0.05f, 1.0f), cornerWas = before.mean(0.0f, 0.9f, 0.05f, 1.0f);
        // Red minus green is compared with its own earlier value, so the colour of the ground in
        // that corner does not matter.
        EXPECT_GT(corner[0] - corner[1], cornerWas[0] - cornerWas[1] + 20.0f) << "the edges flush red";
        step(12);  // a fifth of a second
        Picture after = shoot("hit-flash-gone");
        const auto cornerAfter = after.mean(0.0f, 0.9f, 0.05f, 1.0f);
        EXPECT_LT(cornerAfter[0] - cornerAfter[1], cornerWas[0] - cornerWas[1] + 5.0f) << "the flash is over";
        // Two thirds of a second more before the next block takes its own baseline.
        step(40);
    }
    {
        SCOPED_TRACE("the player's shot on a bot");
        const Vec3 ahead = root.position() + root.forward() * 12.0f;
        GameObject* bot = Trammovement::Obj->CreateAIplayernow("AIplayer/Character1", ahead + Vec3(0.0f, 0.9f, 0.0f),
                                                               math::kIdentity);
        ASSERT_NE(bot, nullptr);
        // Gives the new bot some frames before its controller and Chest are read.
        step(10);
        auto* brain = bot->getComponent<AIplayermovementcontroller>();
        ASSERT_TRUE(brain && brain->Chest);
        // Taken with the bot in place but before the shot, so white already near the crosshair can
        // be told from the mark.
        Picture clear = shoot("hit-marker-before");
        WeaponManger& gun = *WeaponManger::myScript;
        Transform& aim = gun.Camerobj->transform();
        // No frame is stepped between turning the camera and firing, so no update can move the aim
        // off the chest.
        aim.setRotation(math::lookRotation(brain->Chest->position() - aim.position()));
        gun.Firenow();
        Picture marked = shoot("hit-marker");
        // White strokes round the crosshair's dot, in the corners of a small square about it.
        const Rect cross = screenRect(*Hitmarker::Obj->Marker->getComponent<RectTransform>());
        // The scan below is centred on the picture, which is right only if the marker is centred
        // there too.
        EXPECT_NEAR(cross.center().x, float(marked.width) * 0.5f, 1.0f);
        int white = 0, whiteBefore = 0;
        for (int y = marked.height / 2 - 16; y < marked.height / 2 + 16; ++y) {
            for (int x = marked.width / 2 - 16; x < marked.width / 2 + 16; ++x) {
                // Leaves out the 11 by 11 pixels in the middle of the 32 by 32 square.
                if (std::abs(x - marked.width / 2) < 6 && std::abs(y - marked.height / 2) < 6) continue;  // the dot
                const std::uint8_t* p = marked.at(x, y);
                const std::uint8_t* q = clear.at(x, y);
                // Each comparison adds 0 or 1; a pixel counts as white when all three channels are
                // above 200.
                white += p[0] > 200 && p[1] > 200 && p[2] > 200;
                whiteBefore += q[0] > 200 && q[1] > 200 && q[2] > 200;
            }
        }
        EXPECT_GT(white, whiteBefore + 40) << "the mark shows";
        step(12);
        EXPECT_FALSE(Hitmarker::Obj->Marker->activeSelf()) << "and goes within a fifth of a second";
    }
}

TEST_F(BattleView, WithNoInputTheGlideFromTheTransportStillShowsTheIslandBelowAfterTwentySeconds) {
    Trammovement& transport = *Trammovement::Obj;
    // The countdown is in seconds and the steps are frames: a value of 10 would give 600, plus 30
    // frames of margin for the drop.
    step(int(transport.Autodivetimervalue * 60.0f) + 30);
    ASSERT_TRUE(Playercontrol::Obj->IsStartintro) << "the countdown dropped the player";
    step(20 * 60);
    ASSERT_FALSE(Playercontrol::Obj->IsIntrofinished) << "still gliding";
    const Difference d = body("glide-20s");
    // A lower floor than the 2000 pixels asked for on foot.
    EXPECT_GT(d.pixels, 500) << "the player on the board shows";
    EXPECT_GT(d.x0, 0.02f);
    EXPECT_LT(d.x1, 0.98f);
    Picture p = shoot("glide-20s");
    const auto below = p.mean(0.1f, 0.3f, 0.9f, 0.95f);
    EXPECT_GT(below[1], below[0]) << "grass under the glide";
    EXPECT_GT(below[1], below[2]);
    // Measured from the terrain right under the player rather than from height zero, so a hill
    // below is taken into account.
    EXPECT_GT(Playercontrol::Obj->transform().position().y -
                  content::island::terrainHeight(Playercontrol::Obj->transform().position().x,
                                                 Playercontrol::Obj->transform().position().z),
              30.0f)
        << "well above the ground";
}

}  // namespace
}  // namespace kestrel::app
