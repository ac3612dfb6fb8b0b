// What the player sees of water, markers and sights, drawn in a window and read back: swimming in
// the lake, bots with their name labels, the minimap with near and pinned icons, the sniper scope.
// Pictures are kept in the temporary directory ("kestrel-water-view") for a look.
#include "app/Presenter.h"
#include "content/Content.h"
#include "content/world/Island.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/TextMesh.h"
#include "game/ProcessState.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/flight/Camfollow.h"
#include "game/flight/Startonfoot.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/player/Playermovement.h"
#include "tests/support/WorldDrawing.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::app {
namespace {

using namespace engine;
namespace island = content::island;

using testing::Picture;

class WaterAndMarkersView : public testing::GameWindowTest {
protected:
    void SetUp() override {
        openGameWindow();
        if (IsSkipped() || HasFatalFailure()) return;
        startGame("kestrel-water-view");
        engine->loadSceneNow(content::kMainScene);
        GameObject* spot = GameObject::create("Startonfoot");
        spot->transform().setPosition(island::openGround() + Vec3(0.0f, 0.1f, 0.0f));
        spot->addComponent<Startonfoot>();
        step(120);
        ASSERT_TRUE(Playercontrol::Obj && Playercontrol::Obj->IsIntrofinished);
    }
    Transform& player() { return Playercontrol::Obj->transform(); }
    void teleport(Vec3 feet, float yaw) {
        CharacterController* body = Playermovement::Obj->controller.get();
        body->setEnabled(false);
        player().setPositionAndRotation(feet + Vec3(0.0f, 0.01f, 0.0f), math::euler(0.0f, yaw, 0.0f));
        body->setEnabled(true);
        Camfollow::Obj->roty = yaw;
    }
    // A ground bot at a mesh point near `p`, held where it stands.
    AIplayermovementcontroller* bot(Vec3 p) {
        NavMeshHit hit;
        if (!NavMesh::samplePosition(p, hit, 20.0f)) return nullptr;
        GameObject* made = Trammovement::Obj->CreateAIplayernow("AIplayer/Character1", hit.position + Vec3(0, 0.9f, 0),
                                                                math::euler(0.0f, 180.0f, 0.0f));
        auto* brain = made ? made->getComponent<AIplayermovementcontroller>() : nullptr;
        if (brain) brain->_Agent->setStopped(true);
        return brain;
    }
};

bool bluish(const std::uint8_t* p) { return p[2] > p[0] + 20 && p[2] > 90; }
bool red(const std::uint8_t* p) { return p[0] > 170 && p[1] < 90 && p[2] < 90; }
bool white(const std::uint8_t* p) { return p[0] > 215 && p[1] > 215 && p[2] > 215; }
bool dark(const std::uint8_t* p) { return p[0] < 40 && p[1] < 40 && p[2] < 40; }

TEST_F(WaterAndMarkersView, SwimmingInTheLake) {
    const island::Lake& lake = island::lake();
    teleport(lake.centre + Vec3(-10.0f, -island::kSwimDepth, 0.0f), 90.0f);
    step(90);
    ASSERT_TRUE(Playercontrol::Obj->_Anim->getBool("Swimmode"));
    Picture still = shoot("swimming-still");
    engine->input().pressKey(KeyCode::W);
    step(40);
    Picture moving = shoot("swimming-moving");
    engine->input().releaseKey(KeyCode::W);
    // Water below the horizon all round the swimmer; the swim set on the HUD.
    for (const Picture* p : {&still, &moving}) EXPECT_GT(p->count(0.1f, 0.6f, 0.9f, 0.95f, bluish), 40000);
    EXPECT_TRUE(UIcontrol::Obj->Playerswimcontrolset->activeSelf());
    EXPECT_FALSE(UIcontrol::Obj->Playercontroset->activeSelf());
}

TEST_F(WaterAndMarkersView, BotsWithTheirNameLabelsAndTheMinimapWithPinnedIcons) {
    teleport(island::openGround() + Vec3(0.0f, 0.1f, 0.0f), 0.0f);
    step(30);
    const Vec3 at = player().position();
    std::vector<AIplayermovementcontroller*> bots;
    for (const Vec3& offset : {Vec3(-4.0f, 0, 12.0f), Vec3(3.0f, 0, 16.0f), Vec3(9.0f, 0, 22.0f), Vec3(80.0f, 0, 60.0f),
                               Vec3(-120.0f, 0, -40.0f)}) {
        bots.push_back(bot(at + offset));
        ASSERT_NE(bots.back(), nullptr);
    }
    step(90);  // the names show a second in
    int labels = 0;
    for (const TextMesh* t : TextMesh::enabledTextMeshes()) labels += t->text.empty() ? 0 : 1;
    EXPECT_EQ(labels, 5);
    Picture withLabels = shoot("labels");
    const int calls = presenter->sceneStats().drawCalls;
    const std::vector<TextMesh*> hidden = TextMesh::enabledTextMeshes();
    for (TextMesh* t : hidden) t->setEnabled(false);
    Picture without = shoot("labels-hidden");
    const int callsWithout = presenter->sceneStats().drawCalls;
    EXPECT_EQ(calls - callsWithout, 1) << "every label in view in one draw call";
    // White lettering above the bots ahead, in the upper middle of the view.
    EXPECT_GT(withLabels.count(0.2f, 0.1f, 0.8f, 0.6f, white), without.count(0.2f, 0.1f, 0.8f, 0.6f, white) + 150);

    // Behind a wall the labels hide: a dark board across the view in front of the bots.
    for (TextMesh* t : hidden) t->setEnabled(true);
    const Transform& eye = Camera::main()->transform();
    GameObject* board = GameObject::create("Board");
    board->transform().setPositionAndRotation(eye.position() + eye.forward() * 6.0f, eye.rotation());
    auto* look = board->addComponent<MeshRenderer>();
    look->setMesh(MeshBuilder::box(Vec3(30.0f, 30.0f, 0.2f)));
    look->setColor(Vec4(0.1f, 0.1f, 0.1f, 1.0f));
    Picture walled = shoot("labels-behind-a-wall");
    // (the crosshair's white stays, as it does with the labels hidden)
    EXPECT_LT(walled.count(0.2f, 0.1f, 0.8f, 0.6f, white), without.count(0.2f, 0.1f, 0.8f, 0.6f, white) + 20);
    GameObject::destroy(board);

    // The minimap (top left): red icons near the middle for the near bots, and on the circle for
    // the far ones.
    const float mx = 245.0f / 1280.0f, my = 195.0f / 720.0f, half = 70.0f / 1280.0f, halfY = 70.0f / 720.0f;
    EXPECT_GT(withLabels.count(mx - half, my - halfY, mx + half, my + halfY, red), 30);
    EXPECT_GT(withLabels.count(mx - half, my - halfY, mx - 0.6f * half, my + halfY, red) +
                  withLabels.count(mx + 0.6f * half, my - halfY, mx + half, my + halfY, red) +
                  withLabels.count(mx - half, my - halfY, mx + half, my - 0.6f * halfY, red) +
                  withLabels.count(mx - half, my + 0.6f * halfY, mx + half, my + halfY, red),
              10)
        << "far bots pinned at the edge";
}

TEST_F(WaterAndMarkersView, TheSniperScope) {
    Playercontrol& p = *Playercontrol::Obj;
    p.Changemodenow();
    step(130);
    ASSERT_TRUE(p.IsEquippedweapon);
    p.Zoombuttonclicked();
    step(10);
    Picture early = shoot("scope-early");
    step(20);
    Picture scope = shoot("scope");
    ASSERT_TRUE(UIcontrol::Obj->Sniperscope->gameObject().activeSelf());
    // Dark out to the screen's edges (a strip down the left, under the lens), the lens open in
    // the middle.
    const auto share = [](const Picture& p, float x0, float y0, float x1, float y1) {
        return float(p.count(x0, y0, x1, y1, dark)) / ((x1 - x0) * (y1 - y0) * float(p.width * p.height));
    };
    EXPECT_GT(share(scope, 0.0f, 0.3f, 0.04f, 0.5f), 0.95f);
    EXPECT_GT(share(scope, 0.45f, 0.97f, 0.55f, 1.0f), 0.95f);
    EXPECT_LT(share(scope, 0.4f, 0.3f, 0.6f, 0.7f), 0.3f);
    EXPECT_LT(share(early, 0.0f, 0.3f, 0.04f, 0.5f), 0.5f) << "not yet a quarter second in";
}

}  // namespace
}  // namespace kestrel::app
