// The pickups drawn on the island through a real GL context (offscreen driver): one seen from
// 30 m on foot and from the glide stands out from the ground around it, and each kind does from
// close by, and the landed player's own view shows one ahead. KESTREL_PICKUPS_SHOT=prefix saves
// prefix-foot.png, prefix-glide.png, prefix-kinds.png and prefix-player.png.
#include "app/Presenter.h"
#include "content/world/Island.h"
#include "content/world/Pickups.h"
#include "engine/core/Resources.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "game/flight/Camfollow.h"
#include "game/flight/Startonfoot.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/world/Checkelement.h"
#include "tests/support/DriverAllocations.h"
#include "tests/support/GameFixture.h"
#include "tests/support/PlayerFixture.h"
#include "tests/support/TestWindow.h"
#include "tests/support/WorldDrawing.h"

#include <glm/ext/matrix_clip_space.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace kestrel {
namespace {

using namespace engine;

class PickupsLook : public testing::GameTest, protected testing::WorldDrawing {
protected:
    static constexpr int kWidth = 1280, kHeight = 720;
    bool open(std::string& error) { return openWorld(kWidth, kHeight, error); }
    void TearDown() override {
        closeWorld();
        GameTest::TearDown();
    }
    std::vector<std::uint8_t> draw() {
        testing::DriverAllocations driverAllocations;
        scene->render(kWidth, kHeight);
        return window->readPixels();
    }
    // Pixels of which some channel differs by more than 60 between two pictures, within a box.
    static int standingOut(const std::vector<std::uint8_t>& with, const std::vector<std::uint8_t>& without, int x0 = 0,
                           int x1 = kWidth) {
        int changed = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = (std::size_t(y) * kWidth + std::size_t(x)) * 4;
                int most = 0;
                for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(with[i + c]) - int(without[i + c])));
                changed += most > 60;
            }
        }
        return changed;
    }
};

TEST_F(PickupsLook, APickupStandsOutFromThirtyMetresAndFromTheGlide) {
    std::string error;
    const bool ready = open(error);
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    ASSERT_TRUE(ready) << error;
    enter("Mainscene");
    frames(2);
    if (Camera* game = Camera::main()) game->setEnabled(false);
    const auto& all = UIcontrol::Obj->Allelements;
    ASSERT_FALSE(all.empty());

    GameObject& pickup = all.front()->gameObject();
    const Vec3 at = pickup.transform().position();
    auto* eye = GameObject::create("Eye")->addComponent<Camera>();
    eye->farClipPlane = 1100.0f;
    struct View {
        const char* name;
        Vec3 from;     // from the pickup
        float fogEnd;  // as the glide (1100) and on foot (300) set it
        int pixels;    // at least this many pixels change when the pickup is there
    };
    // On foot the camera rides 1.7 m up; the glide looks down from about 60 m.
    const Vec3 side = math::normalized(Vec3(1.0f, 0.0f, 0.6f));
    const View views[] = {{"foot", side * 30.0f + Vec3(0.0f, 1.7f, 0.0f), 300.0f, 60},
                          {"glide", side * 45.0f + Vec3(0.0f, 60.0f, 0.0f), 1100.0f, 30}};
    for (const View& v : views) {
        SCOPED_TRACE(v.name);
        Vec3 from = at + v.from;
        from.y = std::max(from.y, content::island::terrainHeight(from.x, from.z) + v.from.y);
        eye->transform().setPosition(from);
        eye->transform().lookAt(at + Vec3(0.0f, 1.0f, 0.0f));
        RenderSettings::fog().endDistance = v.fogEnd;
        frames(1);
        pickup.setActive(false);
        const std::vector<std::uint8_t> without = draw();
        pickup.setActive(true);
        const std::vector<std::uint8_t> with = draw();
        if (const char* prefix = std::getenv("KESTREL_PICKUPS_SHOT")) {
            window->saveScreenshot(std::string(prefix) + "-" + v.name + ".png");
        }
        const int changed = standingOut(with, without);
        std::printf("pickup from the %s: %d pixels stand out\n", v.name, changed);
        EXPECT_GE(changed, v.pixels);
    }
}

TEST_F(PickupsLook, EachKindShowsFromCloseBy) {
    std::string error;
    const bool ready = open(error);
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    ASSERT_TRUE(ready) << error;
    enter("Mainscene");
    frames(2);
    if (Camera* game = Camera::main()) game->setEnabled(false);
    // Cash, grenades and a health kit in a row on the open ground, seen from 12 m: one in each
    // third of the picture.
    using Kind = Checkelement::Elementtype;
    const Kind kinds[] = {Kind::Pickupcash, Kind::Grenade, Kind::Health};
    const Vec3 middle = content::island::openGround();
    std::vector<GameObject*> row;
    for (int i = 0; i < 3; ++i) {
        Vec3 p = middle + Vec3(6.0f * float(i - 1), 0.0f, 0.0f);
        p.y = content::island::terrainHeight(p.x, p.z);
        row.push_back(Resources::instantiate(content::pickups::templateOf(kinds[i]), p, math::kIdentity));
    }
    auto* eye = GameObject::create("Eye")->addComponent<Camera>();
    eye->transform().setPosition(middle + Vec3(0.0f, 3.0f, -12.0f));
    eye->transform().lookAt(middle + Vec3(0.0f, 1.0f, 0.0f));
    frames(10);
    for (GameObject* g : row) g->setActive(false);
    const std::vector<std::uint8_t> without = draw();
    for (GameObject* g : row) g->setActive(true);
    const std::vector<std::uint8_t> with = draw();
    if (const char* prefix = std::getenv("KESTREL_PICKUPS_SHOT"))
        window->saveScreenshot(std::string(prefix) + "-kinds.png");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const int changed = standingOut(with, without, kWidth * i / 3, kWidth * (i + 1) / 3);
        std::printf("kind %d: %d pixels stand out\n", int(kinds[i]), changed);
        EXPECT_GE(changed, 800);
    }
}

TEST_F(PickupsLook, TheLandedPlayerSeesAPickupAhead) {
    std::string error;
    testing::DriverAllocations driverAllocations;
    window = testing::openTestWindow(kWidth, kHeight, error);
    if (!window) GTEST_SKIP() << "no GL context: " << error;
    app::Presenter presenter;
    ASSERT_TRUE(presenter.init(error)) << error;
    enter("Mainscene");
    frames(2);
    // On open ground 18 m from the first pickup, on the side away from its building, facing it.
    GameObject& pickup = UIcontrol::Obj->Allelements.front()->gameObject();
    const Vec3 at = pickup.transform().position();
    const content::island::Box* house = &content::island::buildings().front();
    for (const content::island::Box& b : content::island::buildings()) {
        if (math::horizontalDistance(b.centre, at) < math::horizontalDistance(house->centre, at)) house = &b;
    }
    Vec3 away = at - house->centre;
    away.y = 0.0f;
    away = math::normalized(away);
    Vec3 stand = at + away * 18.0f;
    stand.y = content::island::terrainHeight(stand.x, stand.z) + 0.1f;
    testing::startOnFoot(engine(), stand);
    Camfollow* rig = Camfollow::Obj;
    ASSERT_NE(rig, nullptr);
    rig->roty = math::kRad2Deg * std::atan2(-away.x, -away.z);
    rig->_angle = 1.45f;
    frames(120);
    auto picture = [&] {
        presenter.draw(kWidth, kHeight);
        return window->readPixels();
    };
    pickup.setActive(false);
    const std::vector<std::uint8_t> without = picture();
    pickup.setActive(true);
    frames(1);
    const std::vector<std::uint8_t> with = picture();
    if (const char* prefix = std::getenv("KESTREL_PICKUPS_SHOT"))
        window->saveScreenshot(std::string(prefix) + "-player.png");
    const int changed = standingOut(with, without);
    std::printf("pickup 18 m ahead of the player: %d pixels stand out\n", changed);
    EXPECT_GE(changed, 300);
}

}  // namespace
}  // namespace kestrel
