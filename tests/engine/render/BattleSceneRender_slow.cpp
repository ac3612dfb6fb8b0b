#include "content/bots/BotPrefabs.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWindow.h"

#include <chrono>
#include <cstdlib>
#include <memory>

namespace kestrel::engine {
namespace {

// The battle scene drawn through the main camera at the game's resolution: the draw-call and
// triangle budget software rendering can carry.
class BattleSceneRender : public testing::GameTest {};

TEST_F(BattleSceneRender, StaysWithinTheDrawBudget) {
    std::string error;
    std::unique_ptr<Window> window = testing::openTestWindow(1280, 720, error);
    auto renderer = std::make_unique<SceneRenderer>();
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    {
        // Shader compiles and draw-time variants stay cached in the driver too.
        testing::DriverAllocations driverAllocations;
        ASSERT_TRUE(renderer->init(error)) << error;
    }
    enter("Mainscene");
    frames(30);
    ASSERT_NE(Camera::main(), nullptr);
    double ms = 0.0;
    {
        testing::DriverAllocations driverAllocations;
        renderer->render(window->width(), window->height());  // uploads
        auto t0 = std::chrono::steady_clock::now();
        renderer->render(window->width(), window->height());
        window->readPixels();  // waits for the frame
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    const RenderStats& s = renderer->lastFrame();
    RecordProperty("drawCalls", s.drawCalls);
    RecordProperty("triangles", int(s.triangles));
    std::printf("battle scene: %d cameras, %d draw calls, %zu triangles, %.1f ms\n", s.cameras, s.drawCalls,
                s.triangles, ms);
    if (const char* shot = std::getenv("KESTREL_BATTLE_SHOT")) window->saveScreenshot(shot);
    EXPECT_GT(s.drawCalls, 5);
    EXPECT_LE(s.drawCalls, 200);
    EXPECT_LT(s.triangles, 134000u);

    // Turned to the horizon from the transport: sky above, the island and the sea below.
    {
        testing::DriverAllocations driverAllocations;
        Transform& view = Camera::main()->transform();
        view.setRotation(math::euler(12.0f, math::eulerAngles(view.rotation()).y, 0.0f));
        renderer->render(window->width(), window->height());
    }
    const std::vector<std::uint8_t> pixels = window->readPixels();
    if (const char* shot = std::getenv("KESTREL_HORIZON_SHOT")) window->saveScreenshot(shot);
    auto mean = [&](int y0, int y1) {
        Vec3 sum(0.0f);
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < window->width(); x += 4) {
                const std::size_t i = (std::size_t(y) * std::size_t(window->width()) + std::size_t(x)) * 4;
                sum += Vec3(pixels[i], pixels[i + 1], pixels[i + 2]);
            }
        }
        return sum / float((y1 - y0) * (window->width() / 4)) / 255.0f;
    };
    const FogSettings& fog = RenderSettings::fog();
    const Vec3 sky = fog.enabled ? Vec3(fog.color) : Vec3(renderer->skyColor);
    const Vec3 top = mean(0, 40), bottom = mean(600, 720);
    EXPECT_LT(glm::length(top - sky), 0.03f) << "the sky's colour over the horizon";
    EXPECT_GT(glm::length(bottom - sky), 0.1f) << "the ground is not sky";
    EXPECT_TRUE(bottom.g > bottom.r || bottom.b > bottom.r) << "grass or sea below";

    // A hundred bots all in view from high over the island's middle, fog off so none fades out:
    // each bot is several renderers, yet the frame keeps to the budget and draws the same
    // triangles as one call per renderer would.
    content::placeGroundBots(100);
    frames(2);
    Camera* eye = Camera::main();
    ASSERT_NE(eye, nullptr);
    RenderSettings::fog().enabled = false;
    {
        testing::DriverAllocations driverAllocations;
        eye->transform().setPosition(Vec3(0.0f, 720.0f, 500.0f));
        eye->transform().setRotation(math::euler(90.0f, 0.0f, 0.0f));
        eye->farClipPlane = 3000.0f;
        // Each way drawn twice, the second one timed (the first uploads and compiles variants).
        auto timed = [&](bool instancing) {
            renderer->instancing = instancing;
            renderer->render(window->width(), window->height());
            auto t0 = std::chrono::steady_clock::now();
            renderer->render(window->width(), window->height());
            window->readPixels();
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        };
        const double singleMs = timed(false);
        const RenderStats single = renderer->lastFrame();
        const double groupedMs = timed(true);
        const RenderStats& grouped = renderer->lastFrame();
        std::printf("hundred bots overhead: %d draw calls one by one (%.1f ms), %d grouped (%.1f ms), %zu triangles\n",
                    single.drawCalls, singleMs, grouped.drawCalls, groupedMs, grouped.triangles);
        // Far off a bot is still a few renderers (its body's box, the gun, the health bar).
        EXPECT_GT(single.drawCalls, grouped.drawCalls + 100 * 2);
        EXPECT_LE(grouped.drawCalls, 200);
        EXPECT_EQ(grouped.triangles, single.triangles);
    }
    renderer.reset();
}

}  // namespace
}  // namespace kestrel::engine
