// The car as a player meets it, in a window: the call key puts the car at a station with the
// trail to it on the ground, the player walks the trail up to the car, gets in with E and drives
// with W, A and D through the car's own camera with its controls on the HUD, and gets out with E.
// KESTREL_DRIVE_SHOTS=dir saves the pictures there (trail.png, driving.png).
#include "app/Presenter.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/flight/Camfollow.h"
#include "game/match/UIcontrol.h"
#include "game/player/Checkvehiclehealth.h"
#include "game/player/Navigatetowardsplayervehicle.h"
#include "game/player/Playercontrol.h"
#include "sdk/car/CarController.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/TestWindow.h"
#include "tests/support/WorldDrawing.h"

#include <glm/ext/matrix_clip_space.hpp>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using namespace engine;
using sdk::car::CarController;

bool shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }

class DriveLook : public testing::GameTest, protected testing::GameDrawing {
protected:
    void TearDown() override {
        closeGame();
        GameTest::TearDown();
    }
    std::vector<std::uint8_t> draw(const char* shot = nullptr) {
        testing::DriverAllocations driverAllocations;
        presenter->draw(window->width(), window->height());
        if (const char* dir = std::getenv("KESTREL_DRIVE_SHOTS"); dir && shot) {
            window->saveScreenshot(std::string(dir) + "/" + shot);
        }
        return window->readPixels();
    }
    // Where a world point lands on screen through the main camera, pixels from the top left.
    Vec2 onScreen(const Vec3& world) const {
        const Camera& eye = *Camera::main();
        const float w = float(window->width()), h = float(window->height());
        const Mat4 projection =
            glm::perspectiveLH_NO(math::kDeg2Rad * eye.fieldOfView, w / h, eye.nearClipPlane, eye.farClipPlane);
        const Vec4 clip = projection * eye.transform().worldToLocalMatrix() * Vec4(world, 1.0f);
        return Vec2((clip.x / clip.w * 0.5f + 0.5f) * w, (0.5f - clip.y / clip.w * 0.5f) * h);
    }
    // Pixels that differ by more than a little between two pictures, in a box around a point.
    int differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, Vec2 centre, int half) const {
        const int w = window->width(), h = window->height();
        int n = 0;
        for (int y = int(centre.y) - half; y <= int(centre.y) + half; ++y) {
            for (int x = int(centre.x) - half; x <= int(centre.x) + half; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= h) continue;
                const std::size_t i = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4;
                int d = 0;
                for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a[i + k]) - int(b[i + k])));
                n += d > 30 ? 1 : 0;
            }
        }
        return n;
    }
    void tap(KeyCode key) {
        engine().input().pressKey(key);
        frames(1);
        engine().input().releaseKey(key);
        frames(1);
    }
    // The view (and so the walk) turned towards a point.
    void face(const Vec3& p) {
        Playercontrol& player = *Playercontrol::Obj;
        const Vec3 d = p - player.transform().position();
        player._Camfollowref->roty = std::atan2(d.x, d.z) * math::kRad2Deg;
    }
};

TEST_F(DriveLook, CallWalkTheTrailGetInDriveAndGetOut) {
    std::string error;
    const bool ready = openGame(1280, 720, error);
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    ASSERT_TRUE(ready) << error;
    enter("Mainscene");
    testing::startOnFoot(engine(), testing::onFootStart());
    frames(30);
    UIcontrol& hud = *UIcontrol::Obj;
    ASSERT_NE(CarController::Obj, nullptr);
    CarController& car = *CarController::Obj;

    // V: the car comes, the guide sets off.
    tap(KeyCode::V);
    ASSERT_TRUE(car.gameObject().activeInHierarchy());
    face(car.transform().position());
    seconds(3.0f);  // the view turned, the walker at the car
    TrailRenderer& trail = *Navigatetowardsplayervehicle::Obj->Thistrail;
    ASSERT_GT(trail.points().size(), 10u);

    // The trail on the ground ahead, the car at its end.
    const std::vector<std::uint8_t> withTrail = draw("trail.png");
    // Off the main camera's layers for a moment (switching it off would drop its points).
    trail.gameObject().setLayer(13);
    const std::vector<std::uint8_t> withoutTrail = draw();
    trail.gameObject().setLayer(0);
    const Vec3 player = Playercontrol::Obj->transform().position();
    int trailShows = 0, looked = 0;
    for (const auto& p : trail.points()) {
        const float d = math::distance(p.position, player);
        if (d < 4.0f || d > 12.0f) continue;  // the stretch just ahead, clear of the player's body
        ++looked;
        trailShows += differing(withTrail, withoutTrail, onScreen(p.position), 2) > 0 ? 1 : 0;
    }
    ASSERT_GT(looked, 3);
    EXPECT_GT(float(trailShows) / float(looked), 0.8f);
    std::vector<MeshRenderer*> carParts;
    car.gameObject().getComponentsInChildren(carParts);
    for (MeshRenderer* r : carParts) r->setEnabled(false);
    const std::vector<std::uint8_t> withoutCar = draw();
    for (MeshRenderer* r : carParts) r->setEnabled(true);
    EXPECT_GT(differing(withTrail, withoutCar, onScreen(car.transform().position() + Vec3(0.0f, 0.8f, 0.0f)), 6), 40);

    // Walk up the trail until GET IN shows, then E.
    engine().input().pressKey(KeyCode::W);
    for (int i = 0; i < 60 * 20 && !shown(hud.Getinbutton); ++i) {
        face(car.transform().position());
        frames(1);
    }
    engine().input().releaseKey(KeyCode::W);
    ASSERT_TRUE(shown(hud.Getinbutton));
    tap(KeyCode::E);
    ASSERT_TRUE(Playercontrol::Obj->Isplayerinvehicle);

    // Drive off, into a bend and back.
    const Vec3 from = car.transform().position();
    engine().input().pressKey(KeyCode::W);
    seconds(2.0f);
    engine().input().pressKey(KeyCode::A);
    seconds(0.8f);
    engine().input().releaseKey(KeyCode::A);
    engine().input().pressKey(KeyCode::D);
    seconds(0.5f);
    EXPECT_GT(math::distance(car.transform().position(), from), 10.0f);
    ASSERT_EQ(Camera::main(), car.gameObject().getComponentInChildren<Camera>());
    const std::vector<std::uint8_t> driving = draw("driving.png");
    engine().input().releaseKey(KeyCode::D);
    engine().input().releaseKey(KeyCode::W);
    // The car, with the player in it, in the lower middle of the picture.
    const Vec2 middle = onScreen(car.transform().position() + Vec3(0.0f, 0.8f, 0.0f));
    EXPECT_NEAR(middle.x, 640.0f, 160.0f);
    EXPECT_GT(middle.y, 360.0f);
    EXPECT_TRUE(Playercontrol::Obj->transform().isChildOf(car.transform()));
    for (MeshRenderer* r : carParts) r->setEnabled(false);
    const std::vector<std::uint8_t> emptyRoad = draw();
    for (MeshRenderer* r : carParts) r->setEnabled(true);
    EXPECT_GT(differing(driving, emptyRoad, middle, 40), 2000);
    // The driving controls and GET OUT on screen, the bar the car's.
    EXPECT_TRUE(shown(hud.Rccsetup) && shown(hud.Getoutbutton) && shown(hud.Playervehiclecontrolset));
    EXPECT_FALSE(shown(hud.Playercontroset));
    EXPECT_TRUE(hud.Playerhealthsetup->transform().isChildOf(hud.Playervehiclecontrolset->transform()));

    // E: out on foot beside where the car stood, the car parked away.
    seconds(1.0f);
    tap(KeyCode::E);
    EXPECT_FALSE(Playercontrol::Obj->Isplayerinvehicle);
    EXPECT_FALSE(car.gameObject().activeSelf());
    EXPECT_TRUE(shown(hud.Playercontroset));
    EXPECT_TRUE(shown(hud.Getvehiclebutton));
    frames(2);
    EXPECT_NE(Camera::main(), car.gameObject().getComponentInChildren<Camera>(true));
    draw("out.png");
}

}  // namespace
}  // namespace kestrel
