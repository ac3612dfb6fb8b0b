// Twenty 100-bot matches back to back in one process, the autopilot playing each and going back
// to the menu from the result page with NEXT (or, once a match has run its allowance, from the
// pause panel's MENU, as a player who has had enough), and on into the next. Meant for the asan
// preset (no sanitizer report, no leak); resident memory after the last match must be within
// 10 % of what it was after the first.
#include "app/App.h"
#include "app/CommandLine.h"
#include "app/FrameDriver.h"
#include "content/Content.h"
#include "engine/platform/Prefs.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/ProcessState.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Upgradepage.h"
#include "sdk/gameservices/GameServices.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace kestrel::app {
namespace {

using namespace engine;

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

bool shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }

void press(Engine& engine, const char* name, int frames) {
    GameObject* b = GameObject::find(name);
    if (!b) return;
    const Vec2 at = screenRect(*b->getComponent<RectTransform>()).center();
    engine.input().touchDown(20, at);
    engine.frame();
    engine.input().touchUp(20, at);
    for (int i = 0; i < frames; ++i) engine.frame();
}

TEST(AutopilotSoak, TwentyHundredBotMatchesInOneProcessKeepTheirMemory) {
    const int matches = std::getenv("KESTREL_SOAK_MATCHES") ? std::atoi(std::getenv("KESTREL_SOAK_MATCHES")) : 20;
    const int allowance = 60 * 60 * 4;  // frames a match may run before the player leaves it
    resetProcessState();
    const auto dir = std::filesystem::temp_directory_path() / ("kestrel-soak-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Options o;
    o.headless = true;
    o.autoplay = true;
    o.mission = 3;
    o.seed = 7;
    o.dataDir = dir;
    EngineConfig config;
    config.seed = *o.seed;
    config.dataDir = dir;
    config.cacheDir = dir / "cache";
    {
        Engine engine(config);
        content::registerContent(engine);
        Prefs::setString(Upgradepage::Tutorialshown, "true");
        UIcontrol::Levelselected = o.mission;
        sdk::GameServices::setNobodyAtScreen(true);  // as the app's start-up sets for a headless run
        engine.loadSceneNow(content::kServicesSceneIndex);
        FrameDriver driver(engine, o, false);
        long afterFirst = 0, afterLast = 0;
        int played = 0;
        const void* battle = nullptr;
        int frames = 0;
        while (played < matches) {
            driver.step();
            UIcontrol* c = UIcontrol::Obj;
            if (c && c != battle) {
                battle = c;
                frames = 0;
            }
            // The result page (or the way out) leads to the menu: the match is over once its
            // controller is gone.
            if (battle && !c) {
                battle = nullptr;
                ++played;
                const long rss = residentKb();
                if (played == 1) afterFirst = rss;
                afterLast = rss;
                std::printf("soak: match %d over, resident %ld kB\n", played, rss);
                std::fflush(stdout);
                continue;
            }
            if (!c) continue;
            if (++frames == allowance && !shown(c->Levelcompleteset)) {
                press(engine, "Pausebutton", 5);
                press(engine, "Homebutton", 0);
            }
        }
        std::printf("soak: %d matches, resident after the first %ld kB, after the last %ld kB (%+.1f %%)\n", played,
                    afterFirst, afterLast, 100.0 * double(afterLast - afterFirst) / double(afterFirst));
        EXPECT_LE(double(afterLast), double(afterFirst) * 1.10);
    }
    resetProcessState();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kestrel::app
