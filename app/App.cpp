#include "app/App.h"

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/KeyValueStore.h"
#include "game/match/Loadinganim.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Upgradepage.h"

#include <fmt/format.h>

#include <cstdlib>
#include <ostream>

namespace kestrel::app {

using namespace engine;

namespace {

std::string textOf(const Ref<Text>& t) { return t ? t->text : std::string("-"); }
bool shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }

void describeMatch(std::ostream& out, const Engine& engine) {
    out << fmt::format("scene: {} after {} frames ({:.1f} s of game time)\n", SceneManager::activeScene().name(),
                       engine.frameCount(), double(engine.gameTimeUs()) * 1e-6);
    UIcontrol* c = UIcontrol::Obj;
    if (!c) {
        out << "no match is running\n";
        return;
    }
    const char* result = shown(c->Levelcompleteset) ? "result page" : (shown(c->Resumepageset) ? "revive offer" : "playing");
    out << fmt::format("state: {}{}\n", result, UIcontrol::IsgamePaused ? " (match paused)" : "");
    if (shown(c->Levelcompleteset)) {
        out << fmt::format("  {}  kills {}  head shots {}  cash {}  time {}  reward {}\n", textOf(c->Levelstatstext),
                           textOf(c->Totalkills), textOf(c->Totalheadshots), textOf(c->Totalcashcollectedtext),
                           textOf(c->Totaltiemsurvivedtext), textOf(c->Totalreward));
    }
    out << fmt::format("mission: {}  time survived: {}\n", UIcontrol::Levelselected, UIcontrol::Formattime(c->Totaltimesurvied));
    out << fmt::format("players alive: {}  eliminated by the player: {}  eliminated in all: {}  head shots: {}\n",
                       textOf(c->Totalplayersalive), c->Totalenemieskilledbyplayecount, UIcontrol::Noofenemieskilled,
                       UIcontrol::Noofheadshots);
    out << fmt::format("cash picked up: {}  grenades: {}  health kits: {}\n", c->Totalcashcollected,
                       c->Totalgrenadescollected, c->Totalhealthkitscollected);
    out << fmt::format("last elimination: {}\n", shown(c->Killedtextonscreen) ? textOf(c->Eliminatedtext) : "none");
    out << fmt::format("player name: \"{}\"  bot nicknames: {}\n", c->Playername, c->Allusernames.size());
    out << fmt::format("saved cash balance: {}  matches begun this run: {}\n", Upgradepage::CheckCash(),
                       UIcontrol::Nooftimesexistedinplayarea);
}

}  // namespace

std::string windowUnavailableReason() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland)) return "no display found (DISPLAY is not set)";
    return "the game window is not built yet";
}

int runHeadless(const Options& options, std::ostream& out) {
    EngineConfig config;
    config.seed = options.seed;
    config.dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
    Engine engine(config);
    content::registerContent(engine);

    UIcontrol::Levelselected = options.mission;
    UIcontrol::Devshortcuts = options.dev;

    engine.loadSceneNow(content::kServicesSceneIndex);
    bool enteredBattle = false;
    for (int i = 0; i < options.frames; ++i) {
        engine.frame();
        // The menu's pages lead to the battle through the loading screen; headless, go straight there.
        if (!enteredBattle && SceneManager::activeScene().name() == content::kMenuScene) {
            enteredBattle = true;
            Loadinganim::Levelname = content::kMainScene;
            SceneManager::loadSceneAsync(Loadinganim::Levelname);
        }
    }
    out << fmt::format("Kestrel headless run: mission {}, seed {}, {} frames\n", options.mission, options.seed,
                       options.frames);
    out << fmt::format("saved progress: {}\n",
                       engine.store().persistent() ? engine.store().path().string() : std::string("in memory only"));
    describeMatch(out, engine);
    return 0;
}

}  // namespace kestrel::app
