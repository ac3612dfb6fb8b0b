// Every effect of the battle drawn on the island through a real GL context (offscreen driver):
// each one handed out by the pool, and a muzzle flash, changes the picture where it was placed.
// KESTREL_EFFECTS_SHOT=file.png saves the picture.
#include "content/bots/BotPrefabs.h"
#include "content/world/Effects.h"
#include "content/world/Island.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderer.h"
#include "game/bots/AIplayerfirescript.h"
#include "game/world/Poolmanager.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWindow.h"
#include "tests/support/WorldDrawing.h"

#include <glm/ext/matrix_clip_space.hpp>

#include <cstdlib>
#include <memory>

namespace kestrel {
namespace {

using namespace engine;

class EffectsLook : public testing::GameTest, protected testing::WorldDrawing {
protected:
    static constexpr int kWidth = 960, kHeight = 540;
    bool open(std::string& error) { return openWorld(kWidth, kHeight, error); }
    void TearDown() override {
        closeWorld();
        GameTest::TearDown();
    }
    Mat4 projection(const Camera& eye) const {
        return glm::perspectiveLH_NO(math::kDeg2Rad * eye.fieldOfView, float(kWidth) / float(kHeight),
                                     eye.nearClipPlane, eye.farClipPlane);
    }
};

TEST_F(EffectsLook, EveryEffectShowsWhereItIsPlaced) {
    std::string error;
    const bool ready = open(error);
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    ASSERT_TRUE(ready) << error;

    enter("Mainscene");
    frames(2);
    ASSERT_NE(Poolmanager::Obj, nullptr);
    // Our own eye over open ground, looking a little down at a row of effects 8 m ahead.
    if (Camera* game = Camera::main()) game->setEnabled(false);
    const Vec3 ground = content::island::openGround();
    auto h = [&](float x, float z) { return content::island::terrainHeight(ground.x + x, ground.z + z); };
    auto* eye = GameObject::create("Eye")->addComponent<Camera>();
    eye->transform().setPosition(ground + Vec3(0.0f, h(0, -8) - ground.y + 2.5f, -8.0f));
    eye->transform().setRotation(math::euler(10.0f, 0.0f, 0.0f));

    struct Placed {
        const char* what;
        int entry;  // -1: a muzzle flash
        Vec3 at;    // from the open ground's spot, on the terrain
        Quat turn;
        Vec3 shift;  // from where it was placed to where it shows
    };
    const Quat facing = math::fromToRotation(math::kUp, math::kBack);
    const Placed placed[] = {
        {"flesh impact", 0, Vec3(-5.0f, 1.2f, 0.0f), math::kIdentity, Vec3(0)},
        {"surface impact", 1, Vec3(-3.0f, 0.0f, 0.0f), math::kIdentity, Vec3(0)},
        {"metal impact", 2, Vec3(-1.0f, 0.6f, 0.0f), math::kIdentity, Vec3(0)},
        {"bullet hole", 4, Vec3(0.5f, 1.0f, -4.0f), facing, Vec3(0)},
        {"tracer", 5, Vec3(-14.0f, 2.2f, 1.0f), math::lookRotation(math::kRight), Vec3(13.5f, 0.0f, 0.0f)},
        {"explosion", 15, Vec3(3.0f, 0.0f, 6.0f), math::kIdentity, Vec3(0.0f, 1.0f, 0.0f)},
        {"board crash", 16, Vec3(6.5f, 0.0f, 1.0f), math::kIdentity, Vec3(0.0f, 0.5f, 0.0f)},
        {"muzzle flash", -1, Vec3(1.5f, 1.3f, 0.0f), math::lookRotation(math::kLeft), Vec3(0)},
    };
    auto onGround = [&](const Vec3& v) { return Vec3(ground.x + v.x, h(v.x, v.z) + v.y, ground.z + v.z); };
    for (const Placed& p : placed) {
        GameObject* g = nullptr;
        if (p.entry >= 0) {
            g = Poolmanager::Obj->GetPoolobject(p.entry);
        } else {
            g = GameObject::create("Muzzleflash");
            content::effects::addMuzzleFlash(*g);
        }
        ASSERT_NE(g, nullptr) << p.what;
        g->transform().setPositionAndRotation(onGround(p.at), p.turn);
    }
    frames(3);  // the tracer has flown 15 m; smoke is starting, sparks are out

    const Mat4 view = eye->transform().worldToLocalMatrix();
    const Mat4 projection = this->projection(*eye);
    std::vector<std::uint8_t> without, with;
    {
        testing::DriverAllocations driverAllocations;
        scene->effects = false;
        scene->render(kWidth, kHeight);
        without = window->readPixels();
        scene->effects = true;
        scene->render(kWidth, kHeight);
        with = window->readPixels();
    }
    if (const char* shot = std::getenv("KESTREL_EFFECTS_SHOT")) window->saveScreenshot(shot);
    std::printf("effects: %d draw calls, %zu particles, %zu trail segments\n", scene->lastEffects().drawCalls,
                scene->lastEffects().particles, scene->lastEffects().trailSegments);

    // The largest change of a channel within a few pixels of where each effect shows.
    auto change = [&](const Vec3& world) {
        const Vec4 clip = projection * view * Vec4(world, 1.0f);
        const int cx = int((clip.x / clip.w * 0.5f + 0.5f) * kWidth);
        const int cy = int((0.5f - clip.y / clip.w * 0.5f) * kHeight);
        int most = 0;
        for (int y = std::max(0, cy - 4); y <= std::min(kHeight - 1, cy + 4); ++y) {
            for (int x = std::max(0, cx - 4); x <= std::min(kWidth - 1, cx + 4); ++x) {
                const std::size_t i = (std::size_t(y) * kWidth + std::size_t(x)) * 4;
                for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(with[i + c]) - int(without[i + c])));
            }
        }
        return most;
    };
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.what);
        if (p.entry == 4) continue;  // opaque: drawn by the world pass, checked below
        EXPECT_GT(change(onGround(p.at) + p.shift), 40);
    }
    // However many effects, each camera draws them in two calls: alpha-blended, then additive.
    EXPECT_GT(scene->lastEffects().particles, 10u);
    EXPECT_LE(scene->lastEffects().drawCalls, 2 * scene->lastFrame().cameras);

    // The bullet hole is a dark mark on what is behind it.
    const Vec4 clip = projection * view * Vec4(onGround(placed[3].at), 1.0f);
    const int x = int((clip.x / clip.w * 0.5f + 0.5f) * kWidth), y = int((0.5f - clip.y / clip.w * 0.5f) * kHeight);
    const std::size_t i = (std::size_t(y) * kWidth + std::size_t(x)) * 4;
    EXPECT_LT(int(without[i]) + without[i + 1] + without[i + 2], 3 * 40);
}

TEST_F(EffectsLook, BotsFiringShowTheirMuzzleFlashes) {
    std::string error;
    const bool ready = open(error);
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    ASSERT_TRUE(ready) << error;
    enter("Mainscene");
    content::placeGroundBots(100);

    // The first bot seen firing, from a few metres ahead and to its side.
    const AIplayerfirescript* firing = nullptr;
    for (int i = 0; i < 1200 && !firing; ++i) {
        frames(1);
        for (const AIplayerfirescript* gun : GameObject::findObjectsOfType<AIplayerfirescript>()) {
            if (gun->Muzzleflareobj && gun->Muzzleflareobj->activeInHierarchy()) firing = gun;
        }
    }
    ASSERT_NE(firing, nullptr) << "no bot fired within 20 s";
    frames(2);
    const GameObject& flash = *firing->Muzzleflareobj;
    ASSERT_TRUE(flash.activeInHierarchy());
    const ParticleSystem* flame = flash.getComponent<ParticleSystem>();
    ASSERT_NE(flame, nullptr);
    EXPECT_GT(flame->particleCount(), 0u);

    if (Camera* game = Camera::main()) game->setEnabled(false);
    auto* eye = GameObject::create("Eye")->addComponent<Camera>();
    const Vec3 at = flash.transform().position();
    const Vec3 ahead = math::normalized(math::projectOnPlane(flash.transform().forward(), math::kUp));
    eye->transform().setPosition(at + ahead * 2.5f + math::rightOf(ahead) * 2.0f + Vec3(0.0f, 0.5f, 0.0f));
    eye->transform().lookAt(at);
    {
        testing::DriverAllocations driverAllocations;
        scene->render(kWidth, kHeight);
    }
    if (const char* shot = std::getenv("KESTREL_FIGHT_SHOT")) window->saveScreenshot(shot);
    EXPECT_GT(scene->lastEffects().particles, 0u);
}

}  // namespace
}  // namespace kestrel
