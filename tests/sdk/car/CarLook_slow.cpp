// The car as the player sees it while driving: the island drawn through the car's own camera
// by a real GL context (offscreen driver), with the package's touch panel over it. The car shows
// in the lower middle of the picture, behind and below the camera's line of sight.
// KESTREL_CAR_SHOT=file.png saves the picture.
#include "content/world/Island.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "tests/sdk/car/CarTestSupport.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/TestWindow.h"

#include <glm/ext/matrix_clip_space.hpp>

#include <cstdlib>
#include <memory>

namespace kestrel::sdk::car::cartest {
namespace {

class CarLook : public CarFixture {
  protected:
    static constexpr int kWidth = 1280, kHeight = 720;
    void TearDown() override {
        ui.reset();
        scene.reset();  // before the context goes
        window.reset();
        CarFixture::TearDown();
    }
    std::unique_ptr<Window> window;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<UiRenderer> ui;
};

TEST_F(CarLook, TheDrivenCarShowsInFrontOfItsCamera) {
    std::string error;
    {
        testing::DriverAllocations driverAllocations;
        window = testing::openTestWindow(kWidth, kHeight, error);
        if (!window) GTEST_SKIP() << "no GL context: " << error;
        scene = std::make_unique<SceneRenderer>();
        ui = std::make_unique<UiRenderer>();
        ASSERT_TRUE(scene->init(error)) << error;
        ASSERT_TRUE(ui->init(error)) << error;
    }
    FogSettings& fog = RenderSettings::fog();
    fog.enabled = true;
    fog.color = {0.72f, 0.80f, 0.88f, 1.0f};
    fog.startDistance = 50.0f;
    fog.endDistance = 300.0f;
    content::island::build();
    GameObject::create("EventSystem")->addComponent<EventSystem>();
    GameObject* hud = GameObject::create("Hud");
    hud->addComponent<Canvas>();
    hud->addComponent<RectTransform>()->stretch();
    buildControlPanel(*hud);

    const Vec3 start = content::island::openGround();
    CarController* c = car(start, 305.0f);
    c->placeUpright(start, 305.0f);
    drive(c);
    hold(KeyCode::W);
    seconds(2.5f);
    hold(KeyCode::A);  // into a gentle bend: the wheels steer, the body leans
    seconds(0.5f);
    ASSERT_EQ(Camera::main(), c->gameObject().getComponentInChildren<Camera>());

    auto draw = [&] {
        testing::DriverAllocations driverAllocations;
        scene->render(kWidth, kHeight);
        ui->render(kWidth, kHeight);
        return window->readPixels();
    };
    const std::vector<std::uint8_t> with = draw();
    if (const char* shot = std::getenv("KESTREL_CAR_SHOT")) window->saveScreenshot(shot);
    std::vector<MeshRenderer*> parts;
    c->gameObject().getComponentsInChildren(parts);
    for (MeshRenderer* r : parts) r->setEnabled(false);
    const std::vector<std::uint8_t> without = draw();

    // Where the car's middle falls on the screen, and how much of the picture it changes there.
    const Camera& eye = *Camera::main();
    const Mat4 projection =
        glm::perspectiveLH_NO(math::kDeg2Rad * eye.fieldOfView, float(kWidth) / float(kHeight),
                              eye.nearClipPlane, eye.farClipPlane);
    const Vec4 clip = projection * eye.transform().worldToLocalMatrix() *
                      Vec4(c->transform().position() + Vec3(0.0f, 0.8f, 0.0f), 1.0f);
    const int cx = int((clip.x / clip.w * 0.5f + 0.5f) * kWidth);
    const int cy = int((0.5f - clip.y / clip.w * 0.5f) * kHeight);
    EXPECT_NEAR(cx, kWidth / 2, kWidth / 8);
    EXPECT_GT(cy, kHeight / 2);
    int changed = 0, looked = 0;
    for (int y = cy - 60; y <= cy + 60; y += 4) {
        for (int x = cx - 120; x <= cx + 120; x += 4) {
            if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) continue;
            const std::size_t i = (std::size_t(y) * kWidth + std::size_t(x)) * 4;
            int d = 0;
            for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(with[i + k]) - int(without[i + k])));
            changed += d > 30 ? 1 : 0;
            ++looked;
        }
    }
    // The car fills most of the box around its middle.
    EXPECT_GT(float(changed) / float(looked), 0.5f);
}

}  // namespace
}  // namespace kestrel::sdk::car::cartest
