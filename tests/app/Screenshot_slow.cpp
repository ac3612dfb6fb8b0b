// The game in a window: screenshots of the battle scene checked for what must be on screen.
// Runs on Xvfb when DISPLAY is set, else on SDL's off-screen driver (software OpenGL either way).
#include "app/App.h"
#include "app/Presenter.h"
#include "content/Content.h"
#include "content/world/Island.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/ProcessState.h"
#include "game/flight/Startonfoot.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/player/Virtualjoystick.h"
#include "tests/support/DriverAllocations.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace kestrel::app {
namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // Mean colour of a region given in fractions of the picture (0,0 top-left).
    std::array<float, 3> mean(float x0, float y0, float x1, float y1) const {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = int(y0 * height); y < int(y1 * height); ++y) {
            for (int x = int(x0 * width); x < int(x1 * width); ++x) {
                const unsigned char* p = &rgba[(std::size_t(y) * width + x) * 4];
                r += p[0];
                g += p[1];
                b += p[2];
                ++n;
            }
        }
        return {float(r / n), float(g / n), float(b / n)};
    }
};

Picture shoot(const std::filesystem::path& file, int frames) {
    testing::DriverAllocations driver;  // the whole windowed run opens, compiles and draws
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Options o;
    o.screenshot = file.string();
    o.frames = frames;
    o.framesGiven = true;
    o.dataDir = file.parent_path() / "data";
    std::ostringstream out;
    EXPECT_EQ(runWindowed(o, out), 0) << out.str();
    resetProcessState();
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 4);
    if (data) {
        p.rgba.assign(data, data + std::size_t(p.width) * p.height * 4);
        stbi_image_free(data);
    }
    return p;
}

TEST(Screenshot, TheBattleSceneShowsTheIslandAndTheHud) {
    auto dir = std::filesystem::temp_directory_path() / ("kestrel-screenshot-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    Picture p = shoot(dir / "battle.png", 90);
    ASSERT_EQ(p.width, 1280);
    ASSERT_EQ(p.height, 720);
    // The landed camera looks down over the player's shoulder onto grass.
    auto ground = p.mean(0.55f, 0.45f, 0.75f, 0.6f);
    EXPECT_GT(ground[1], ground[0]);
    EXPECT_GT(ground[1], ground[2]);
    // HUD at its anchors: the health bar top left (green), the pause button top right (dark
    // glass: darker than the view beside it).
    auto health = p.mean(0.04f, 0.045f, 0.27f, 0.065f);
    EXPECT_GT(health[1], 150.0f);
    EXPECT_GT(health[1], health[0] + 60.0f);
    auto pause = p.mean(0.95f, 0.09f, 0.965f, 0.1f);
    auto beside = p.mean(0.9f, 0.09f, 0.91f, 0.1f);
    EXPECT_LT(pause[0] + pause[1] + pause[2], 0.8f * (beside[0] + beside[1] + beside[2]));
    // Text is drawn: the pause button's label has near-white pixels.
    int white = 0;
    for (int y = 40; y < 80; ++y) {
        for (int x = 1200; x < 1240; ++x) {
            const unsigned char* px = &p.rgba[(std::size_t(y) * p.width + x) * 4];
            white += px[0] > 200 && px[1] > 200 && px[2] > 200;
        }
    }
    EXPECT_GT(white, 20);
    std::filesystem::remove_all(dir);
}

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A screenshot is a capture of its command line: two runs with the same seed, deep into a match
// with bots about, save the same file byte for byte.
TEST(Screenshot, TheSameCommandTwiceGivesTheSamePicture) {
    auto dir = std::filesystem::temp_directory_path() / ("kestrel-screenshot-twice-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const int frames = 600;
    Picture first = shoot(dir / "first.png", frames);
    std::filesystem::remove_all(dir / "data");  // both runs start from nothing saved
    Picture second = shoot(dir / "second.png", frames);
    ASSERT_EQ(first.width, 1280);
    ASSERT_EQ(second.width, 1280);
    const std::string a = fileBytes(dir / "first.png"), b = fileBytes(dir / "second.png");
    ASSERT_FALSE(a.empty());
    EXPECT_TRUE(a == b) << "the two pictures differ";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kestrel::app

namespace kestrel::app {
namespace {

// A scripted session in the window: the same input a player gives (a drag on the on-foot stick,
// then a held key) moves the player between two pictures.
TEST(Screenshot, ScriptedInputMovesThePlayerBetweenTwoPictures) {
    testing::DriverAllocations driver;
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto window = engine::Window::open(engine::WindowConfig{}, error);
    if (!window) GTEST_SKIP() << error;
    engine::Engine engine;
    Presenter presenter;
    ASSERT_TRUE(presenter.init(error)) << error;
    content::registerContent(engine);
    engine.loadSceneNow(content::kMainScene);
    // The session plays on foot: land the player at once instead of riding the transport.
    engine::GameObject* landing = engine::GameObject::create("Startonfoot");
    landing->transform().setPosition(content::island::openGround() + engine::Vec3(0.0f, 0.1f, 0.0f));
    landing->addComponent<Startonfoot>();
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            window->pumpEvents(engine.input());
            engine.frame();
            presenter.draw(window->width(), window->height());
            window->present();
        }
    };
    step(30);
    ASSERT_NE(Playercontrol::Obj, nullptr);
    engine::Vec3 before = Playercontrol::Obj->transform().position();
    std::vector<std::uint8_t> first = window->readPixels();

    // Press the stick's centre with the mouse and drag towards its top edge: walk forward.
    engine::Rect stick = engine::screenRect(UIcontrol::Obj->Playercontroljoystickref->Bgimage->rect());
    engine::Vec2 top(stick.center().x, stick.max().y - 2.0f);
    engine.input().mouseMove(stick.center());
    engine.input().mouseButton(0, true);
    step(2);
    engine.input().mouseMove(top);
    step(60);
    engine.input().mouseButton(0, false);
    step(2);
    engine::Vec3 walked = Playercontrol::Obj->transform().position();
    EXPECT_GT(engine::math::horizontalDistance(before, walked), 4.0f);

    // Then a held key: strafe right.
    engine.input().pressKey(engine::KeyCode::D);
    step(30);
    engine.input().releaseKey(engine::KeyCode::D);
    step(2);
    EXPECT_GT(engine::math::horizontalDistance(walked, Playercontrol::Obj->transform().position()), 2.0f);

    std::vector<std::uint8_t> second = window->readPixels();
    ASSERT_EQ(first.size(), second.size());
    std::size_t differing = 0;
    for (std::size_t i = 0; i < first.size(); i += 4)
        differing += first[i] != second[i] || first[i + 1] != second[i + 1];
    EXPECT_GT(differing, first.size() / 4 / 20) << "the view moved with the player";
    resetProcessState();
}

}  // namespace
}  // namespace kestrel::app
