/*
 * Runs the game from its command line: the words are parsed into Options, which choose between a
 * headless match and a window. Both ways configure an Engine, set the game's static switches, load
 * the first scene and let a FrameDriver advance the run frame by frame. The switches must be in
 * place before that scene loads, and results are read from the match's static objects, such as
 * UIcontrol::Obj, while the engine still exists. Those pointers may be null, so readers test them
 * first. A headless run condenses them into a MatchSummary, printed as one line and, on request,
 * written as JSON.
 */
#include "app/App.h"

#include "app/FrameDriver.h"
#include "app/MatchMap.h"
#include "app/Presenter.h"
#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Network.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Engine.h"
#include "game/autopilot/Matchrecord.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Upgradepage.h"
#include "game/player/Playercontrol.h"
#include "game/services/AdController.h"
#include "game/services/ServicesSettings.h"
#include "game/world/Tutorialscript.h"
#include "sdk/ads/AdRuntime.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/gameservices/GameServices.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <ostream>
#include <random>
#include <vector>

namespace kestrel::app {

using namespace engine;

namespace {

// A missing text object prints as "-", so a report never depends on how much of the HUD exists.
std::string textOf(const Ref<Text>& t) { return t ? t->text : std::string("-"); }
// A null reference counts as hidden, and so does an active object under an inactive parent, since
// the whole hierarchy is asked.
bool shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }

// Prints the match as it stands at the moment of the call. Without a UIcontrol it stops after the
// scene line and "no match is running", because everything below reads through that object.
void describeMatch(std::ostream& out, const Engine& engine) {
    out << fmt::format("scene: {} after {} frames ({:.1f} s of game time)\n", SceneManager::activeScene().name(),
                       engine.frameCount(), double(engine.gameTimeUs()) * 1e-6);
    UIcontrol* c = UIcontrol::Obj;
    if (!c) {
        out << "no match is running\n";
        return;
    }
    // The result page is tested first, so it wins if the revive offer is active too. The pause is
    // added separately and can accompany any of the three states.
    const char* result =
        shown(c->Levelcompleteset) ? "result page" : (shown(c->Resumepageset) ? "revive offer" : "playing");
    out << fmt::format("state: {}{}\n", result, UIcontrol::IsgamePaused ? " (match paused)" : "");
    if (shown(c->Levelcompleteset)) {
        out << fmt::format("  {}  kills {}  head shots {}  cash {}  time {}  reward {}\n", textOf(c->Levelstatstext),
                           textOf(c->Totalkills), textOf(c->Totalheadshots), textOf(c->Totalcashcollectedtext),
                           textOf(c->Totaltiemsurvivedtext), textOf(c->Totalreward));
    }
    out << fmt::format("mission: {}  time survived: {}\n", UIcontrol::Levelselected,
                       UIcontrol::Formattime(c->Totaltimesurvied));
    out << fmt::format("players alive: {}  eliminated by the player: {}  eliminated in all: {}  head shots: {}\n",
                       textOf(c->Totalplayersalive), c->Totalenemieskilledbyplayecount, UIcontrol::Noofenemieskilled,
                       UIcontrol::Noofheadshots);
    if (const Trammovement* t = Trammovement::Obj) {
        // What is really out there, to hold the HUD's count against.
        int standing = 0, falling = 0;
        for (const Ref<GameObject>& g : t->Allcreateplayes) {
            const AIplayermovementcontroller* bot = shown(g) ? g->getComponent<AIplayermovementcontroller>() : nullptr;
            // The bool adds 0 or 1: an object counts when it is active, carries the controller and
            // is not dead. Of five objects with one inactive and one dead, three are standing.
            standing += bot && !bot->IsDead;
        }
        for (const Ref<GameObject>& g : t->Allplayers) falling += shown(g);
        out << fmt::format("bots: {} on the ground, {} falling, {} still to drop\n", standing, falling,
                           t->Totalplayerstocreate);
    }
    out << fmt::format("cash picked up: {}  grenades: {}  health kits: {}\n", c->Totalcashcollected,
                       c->Totalgrenadescollected, c->Totalhealthkitscollected);
    out << fmt::format("last elimination: {}\n", shown(c->Killedtextonscreen) ? textOf(c->Eliminatedtext) : "none");
    out << fmt::format("player name: \"{}\"  bot nicknames: {}\n", c->Playername, c->Allusernames.size());
    out << fmt::format("saved cash balance: {}  matches begun this run: {}\n", Upgradepage::CheckCash(),
                       UIcontrol::Nooftimesexistedinplayarea);
}

}  // namespace

namespace {

// A given data directory takes the cache with it: --data-dir /tmp/k puts the cache in
// /tmp/k/cache, so such a run keeps away from the default cache directory. Without one, the two
// defaults are looked up independently.
EngineConfig engineConfig(const Options& options) {
    EngineConfig config;
    config.seed = options.seed.value_or(kDefaultSeed);
    config.dataDir = options.dataDir.empty() ? defaultDataDir() : options.dataDir;
    config.cacheDir = options.dataDir.empty() ? defaultCacheDir() : options.dataDir / "cache";
    return config;
}

// Copies the options into the statics that the game code reads, then loads the services scene. The
// load stays last so that whatever runs during it already finds the settings. The seed and the
// directories are not handled here; they reached the engine through engineConfig.
void boot(Engine& engine, const Options& options) {
    content::registerContent(engine);
    // Headless and autopilot runs play a real match whatever the saved flag says, and leave the
    // flag as it is; --tutorial plays the tutorial in either kind of run. Otherwise the saved flag
    // decides, also for a battle started straight from the command line (a first launch is the
    // tutorial).
    if (options.tutorial) {
        Tutorialmode::Chosen = Tutorialmode::Tutorial;
    } else if (options.headless || options.autoplay) {
        Tutorialmode::Chosen = Tutorialmode::Realmatch;
    }
    // This depends on the kind of run and not on --tutorial: a tutorial played by hand in the
    // window leaves it true.
    Tutorialmode::Savesflag = !options.headless && !options.autoplay;
    UIcontrol::Levelselected = options.mission;
    UIcontrol::Devshortcuts = options.dev;
    sdk::ads::AdRuntime::setAllEnabled(options.ads);
    // Nobody answers the game services' screens in a headless or screenshot run.
    sdk::GameServices::setNobodyAtScreen(options.headless || !options.screenshot.empty());
    if (options.offline) engine::Network::force(engine::Reachability::NotReachable);
    // The command line wins over the file. The directory comes from the engine's configuration, so
    // it is already the default one when --data-dir was not given.
    setServicesHost(options.servicesHost.empty() ? readServicesHostFile(engine.config().dataDir)
                                                 : options.servicesHost);
    engine.loadSceneNow(content::kServicesSceneIndex);
}

}  // namespace

namespace {

// What the player is asked to do at each step of the tutorial.
constexpr const char* kTutorialSteps[] = {
    "walk",
    "take out the gun",
    "shoot three boards",
    "zoom in",
    "zoom out",
    "throw a grenade",
    "use a health kit",
    "crouch",
    "go prone",
    "stand up",
    "jump",
    "call the car",
    "follow the map to the car",
    "get in",
    "drive",
    "done",
};

// Returns an empty string when there is no tutorial, which summaryLine and summaryJson take as the
// sign of an ordinary match. Until a player exists and its intro is finished the step is "flight",
// whatever the count says.
std::string tutorialStep() {
    const Tutorialscript* tutorial = Tutorialscript::Obj;
    if (!tutorial) return {};
    const Playercontrol* player = Playercontrol::Obj;
    if (!player || !player->IsIntrofinished) return "flight";
    const int step = tutorial->count;
    const int last = int(std::size(kTutorialSteps)) - 1;
    // Only the table index is clamped, while the number is printed as counted: step 4 gives "4
    // (zoom out)", and a count of 17 would give "17 (done)" from the last of the 16 entries
    // instead of reading past them.
    return fmt::format("{} ({})", step, kTutorialSteps[std::clamp(step, 0, last)]);
}

// Shared by the headless loop and summarise, so the condition that stops the run is also the one
// that decides between a finished match and a cut one.
bool resultShown() {
    const UIcontrol* c = UIcontrol::Obj;
    return c && shown(c->Levelcompleteset);
}

// Copies the figures out of the live objects, so the summary stays valid after the engine is gone.
// A missing object leaves its fields at their defaults, which is how the result stays "no match"
// when there is no UIcontrol.
MatchSummary summarise(const Options& options, double simulated, double wall) {
    MatchSummary m;
    m.mission = options.mission;
    m.seed = options.seed.value_or(kDefaultSeed);
    m.simulatedSeconds = simulated;
    m.wallSeconds = wall;
    if (const UIcontrol* c = UIcontrol::Obj) {
        const std::string title = textOf(c->Levelstatstext);
        // An end without the result page reads as "time cap", whether the simulated cap, the
        // --frames count or a quit request stopped the run. With the page up, only the exact title
        // "YOU WON" is a win, so changing that text in the game would turn wins into losses here.
        m.result = resultShown() ? (title == "YOU WON" ? "won" : "lost") : "time cap";
        m.survived = c->Totaltimesurvied;
        m.playerEliminations = c->Totalenemieskilledbyplayecount;
        m.eliminations = UIcontrol::Noofenemieskilled;
    }
    if (const Trammovement* t = Trammovement::Obj) m.botsLeft = t->Totalplayersalive;
    m.tutorialStep = tutorialStep();
    if (const Matchrecord* r = Matchrecord::Obj) {
        m.shotsFired = r->shotsFired;
        m.shotsHit = r->shotsHit;
        m.grenadesThrown = r->grenadesThrown;
        m.pickupsTaken = r->pickupsTaken;
        m.healthKitsUsed = r->healthKitsUsed;
        m.refillsUsed = r->refillsUsed;
        m.metresOnFoot = r->onFoot;
        m.metresByCar = r->byCar;
        m.metresSwimming = r->swimming;
        m.metresGliding = r->gliding;
        m.cause = r->cause.empty() ? r->resultCause() : r->cause;
        m.stateHashes = r->hashes;
        // Takes the first point on foot and stops there; points in other modes before it are
        // skipped. Without such a point the landing stays all zeros.
        for (const Matchrecord::Point& p : r->route) {
            if (p.mode != Matchrecord::Mode::Foot) continue;
            m.landing[0] = p.at.x, m.landing[1] = p.at.y, m.landing[2] = p.at.z;
            break;
        }
    }
    // These two lines must follow the copying of the record, because they replace the cause it
    // gave: a run that was cut short has no cause of its own to report.
    if (m.result == "time cap") m.cause = "time cap";
    if (m.result == "no match") m.cause = "no match";
    m.finalHash = Matchrecord::stateHash();
    return m;
}

// The tutorial's line gives the step reached in place of the eliminations and the bots left.
std::string summaryLine(const MatchSummary& m) {
    if (!m.tutorialStep.empty()) {
        return fmt::format("tutorial, seed {}: {}, step {}, simulated {:.1f} s, wall {:.1f} s", m.seed, m.result,
                           m.tutorialStep, m.simulatedSeconds, m.wallSeconds);
    }
    return fmt::format(
        "mission {}, seed {}: {}, survived {}, eliminations {} (by the player {}), bots left {}, "
        "simulated {:.1f} s, wall {:.1f} s",
        m.mission, m.seed, m.result, UIcontrol::Formattime(m.survived), m.eliminations, m.playerEliminations,
        m.botsLeft, m.simulatedSeconds, m.wallSeconds);
}

// Padded to 16 digits (255 becomes 00000000000000ff), so the hashes of two runs line up and
// compare as plain text.
std::string hashText(std::uint64_t h) { return fmt::format("{:016x}", h); }

// Hashes are written as strings because many JSON readers hold numbers as doubles, which are exact
// for whole numbers only up to 2^53. Doubled braces are fmt's way to print one. The arguments are
// matched to the keys by position alone, so a new key needs its argument at the same place in the
// list. The tutorialStep key appears only for a tutorial.
std::string summaryJson(const MatchSummary& m) {
    std::string hashes;
    // The first hash opens with a quote and later ones with a comma as well, so no separator is
    // left at the end; with no hashes the array is empty.
    for (std::uint64_t h : m.stateHashes) hashes += (hashes.empty() ? "\"" : ", \"") + hashText(h) + "\"";
    return fmt::format(
        "{{\"mission\": {}, \"seed\": {}, \"result\": \"{}\", \"timeSurvivedSeconds\": {:.2f}, "
        "\"timeSurvived\": \"{}\", \"eliminations\": {}, \"playerEliminations\": {}, "
        "\"botsLeft\": {}, \"simulatedSeconds\": {:.2f}, \"wallSeconds\": {:.2f}, "
        "\"cause\": \"{}\", \"shotsFired\": {}, \"shotsHit\": {}, \"grenadesThrown\": {}, "
        "\"pickupsTaken\": {}, \"healthKitsUsed\": {}, \"refillsUsed\": {}, \"metresOnFoot\": {:.1f}, "
        "\"metresByCar\": {:.1f}, \"metresSwimming\": {:.1f}, \"metresGliding\": {:.1f}, "
        "\"landing\": [{:.2f}, {:.2f}, {:.2f}], \"finalStateHash\": \"{}\", \"stateHashes\": [{}]{}}}\n",
        m.mission, m.seed, m.result, m.survived, UIcontrol::Formattime(m.survived), m.eliminations,
        m.playerEliminations, m.botsLeft, m.simulatedSeconds, m.wallSeconds, m.cause, m.shotsFired, m.shotsHit,
        m.grenadesThrown, m.pickupsTaken, m.healthKitsUsed, m.refillsUsed, m.metresOnFoot, m.metresByCar,
        m.metresSwimming, m.metresGliding, m.landing[0], m.landing[1], m.landing[2], hashText(m.finalHash), hashes,
        m.tutorialStep.empty() ? std::string() : fmt::format(", \"tutorialStep\": \"{}\"", m.tutorialStep));
}

}  // namespace

std::uint64_t matchSeed(const Options& options, bool windowed) {
    if (options.seed) return *options.seed;
    if (!windowed || !options.screenshot.empty()) return kDefaultSeed;
    // From the system's source (getrandom on Linux), not a clock; 32 bits keep it short enough
    // to read off the pause panel and type back.
    std::random_device entropy;
    return std::uint64_t(entropy());
}

// The engine is a local, so the summary, the map and the description all have to be made before
// this returns.
MatchSummary playHeadlessMatch(const Options& options, std::ostream& out) {
    // Taken before the engine is built, so the wall time includes start-up, whereas the simulated
    // time begins with the battle.
    const auto wallStart = std::chrono::steady_clock::now();
    Engine engine(engineConfig(options));
    boot(engine, options);
    FrameDriver driver(engine, options, false);
    // Widened before multiplying: the longest cap the command line accepts, 86400 s, is
    // 86400000000 microseconds, too much for a 32-bit int.
    const std::int64_t capUs = std::int64_t(options.maxSeconds) * 1000000;
    // Without --frames the counter sets no limit, and the loop ends on the result page, a quit
    // request or the cap. The cap applies only once battleStartUs() is no longer negative, so
    // frames spent before the battle do not use it up.
    for (int i = 0; !options.framesGiven || i < options.frames; ++i) {
        driver.step();
        if (resultShown() || Application::quitRequested()) break;
        // The match's own clock may stop (pause, revive offer); the cap counts simulated frames.
        if (driver.battleStartUs() >= 0 && engine.unscaledTimeUs() - driver.battleStartUs() >= capUs) break;
    }
    const std::int64_t battleStartUs = driver.battleStartUs();
    const double simulated = battleStartUs < 0 ? 0.0 : double(engine.unscaledTimeUs() - battleStartUs) * 1e-6;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const MatchSummary summary = summarise(options, simulated, wall);
    if (!options.map.empty() && !writeMatchMap(options.map)) {
        std::cerr << "kestrel: cannot write the map to " << options.map.string() << "\n";
    }
    if (options.framesGiven) {
        out << fmt::format("Kestrel headless run: mission {}, seed {}, {} frames\n", options.mission,
                           options.seed.value_or(kDefaultSeed), engine.frameCount());
        out << fmt::format("saved progress: {}\n", engine.store().persistent() ? engine.store().path().string()
                                                                               : std::string("in memory only"));
        describeMatch(out, engine);
    }
    return summary;
}

int runHeadless(const Options& options, std::ostream& out) {
    // A report that cannot be written fails the run (status 1) before the match is played.
    auto cannotWrite = [&options] {
        std::cerr << "kestrel: cannot write the report to " << options.report.string() << ": " << std::strerror(errno)
                  << "\n";
        return 1;
    };
    std::ofstream report;
    if (!options.report.empty()) {
        // Cleared so that the message built by cannotWrite cannot show an error left behind by
        // some earlier call.
        errno = 0;
        // Opening empties an existing file, so the previous report is gone even if this match
        // never finishes.
        report.open(options.report);
        if (!report) return cannotWrite();
    }
    const MatchSummary summary = playHeadlessMatch(options, out);
    out << summaryLine(summary) << "\n";
    if (options.autoplay) {
        out << fmt::format(
            "the player: {}; shots {} (hit {}), grenades {}, pickups {}, health kits {}, refills {}, "
            "on foot {:.0f} m, by car {:.0f} m, swimming {:.0f} m\n",
            summary.cause, summary.shotsFired, summary.shotsHit, summary.grenadesThrown, summary.pickupsTaken,
            summary.healthKitsUsed, summary.refillsUsed, summary.metresOnFoot, summary.metresByCar,
            summary.metresSwimming);
    }
    if (options.stateHash) out << "state hash: " << hashText(summary.finalHash) << "\n";
    if (report.is_open()) {
        errno = 0;
        report << summaryJson(summary);
        // The stream buffers its output, so a full disk may show only at the flush. A failure of
        // the write before it is caught here too, since a stream keeps its error state.
        if (!report.flush()) return cannotWrite();
    }
    // The status tells whether the run worked and not who won: a lost match also returns 0.
    return 0;
}

// runWindowed calls this once each time the focus goes, not on every frame without it. Getting the
// focus back does not undo it all: only the AdController is told, and the pause panel is left as
// it is.
void windowFocusLost() {
    if (!Engine::exists()) return;
    Input::setMouseCaptured(false);
    // Comes before the test for an ad page, so the controller hears of the loss even while an ad
    // is showing.
    if (AdController::instance) AdController::instance->OnApplicationPause(true);
    // An ad page holds the game still already, and gives the time scale back when it closes.
    if (sdk::ads::AdScreen::current()) return;
    if (UIcontrol::Obj && !UIcontrol::IsgamePaused) UIcontrol::Obj->Showpauseset();  // the match waits
}

int runWindowed(const Options& options, std::ostream& out) {
    WindowConfig windowConfig;
    windowConfig.vsync = options.screenshot.empty();
    std::string error;
    std::unique_ptr<Window> window = Window::open(windowConfig, error);
    if (!window) {
        // A picture cannot be had without a display; a game can still be played headless.
        if (!options.screenshot.empty()) {
            std::cerr << "kestrel: cannot take the screenshot: " << error << "\n";
            return 1;
        }
        std::cerr << "kestrel: " << error << "; playing a headless match instead.\n";
        // The options are passed on before a fresh seed is drawn, so without --seed this match
        // plays kDefaultSeed.
        return runHeadless(options, out);
    }
    // The drawn seed goes into a copy, and both the engine and the driver must get that copy to
    // agree with the logged seed. boot reads no seed, so the original options serve it.
    Options played = options;
    played.seed = matchSeed(options, true);
    Log::info("Seed {} (replay this match with --seed {})", *played.seed, *played.seed);
    Engine engine(engineConfig(played));
    engine.audio().openDevice();
    // Locals are destroyed in reverse order, so the driver, the presenter and the engine all go
    // before the window; keep the window declared first.
    Presenter presenter;
    if (!presenter.init(error)) {
        std::cerr << "kestrel: cannot draw: " << error << "\n";
        return 1;
    }
    presenter.setInstancing(options.instancing);
    boot(engine, options);
    FrameDriver driver(engine, played, true);
    int frames = 0;
    const int screenshotFrame = options.framesGiven ? options.frames : 120;
    std::uint64_t last = SDL_GetPerformanceCounter();
    const double ticks = double(SDL_GetPerformanceFrequency());
    // Starts true, so a window that opens without the focus counts as losing it on the first
    // frame.
    bool wasFocused = true;
    std::vector<double> frameMs;
    // A screenshot is a capture: the same command line gives the same picture, whatever the
    // pointer, the keyboard or the window manager do meanwhile.
    window->setCapture(!options.screenshot.empty());
    while (window->pumpEvents(engine.input())) {
        // Counter differences are in ticks: at 1000000000 ticks a second, a difference of 16000000
        // makes a step of 16000 microseconds.
        std::uint64_t now = SDL_GetPerformanceCounter();
        // A screenshot run steps at a steady 60 frames a second so its picture does not depend on
        // how fast this machine draws.
        std::int64_t dtUs = options.screenshot.empty() ? std::int64_t(double(now - last) / ticks * 1e6) : 16667;
        last = now;
        if (wasFocused && !window->focused()) windowFocusLost();
        if (!wasFocused && window->focused() && AdController::instance)
            AdController::instance->OnApplicationPause(false);
        wasFocused = window->focused();
        // A screenshot run is the headless match in a window: the same clock, frame for frame.
        if (options.screenshot.empty()) {
            driver.step(dtUs);
        } else {
            driver.step();
        }
        if (Application::quitRequested()) break;
        // A screenshot is of the window as asked for, whatever the first launch switches.
        if (const auto full = Application::takeFullScreenRequest(); full && options.screenshot.empty())
            window->setFullscreen(*full);
        presenter.draw(window->width(), window->height());
        ++frames;
        if (!options.screenshot.empty() && frames >= screenshotFrame) {
            // The picture is saved before present, because OpenGL leaves the back buffer undefined
            // after a swap.
            glFinish();
            bool saved = window->saveScreenshot(options.screenshot);
            out << (saved ? "screenshot saved: " : "screenshot failed: ") << options.screenshot << "\n";
            if (options.stateHash) out << "state hash: " << hashText(Matchrecord::stateHash()) << "\n";
            // Times are added further down, after this branch, so the saved frame is not among
            // them: with 120 frames there are 119 values, and index 59 is the middle one. Ten or
            // fewer print no figures.
            if (frameMs.size() > 10) {
                std::sort(frameMs.begin(), frameMs.end());
                out << fmt::format(
                    "frames: {}, median frame (update and draw) {:.1f} ms, last frame {} draw calls, {} triangles\n",
                    frames, frameMs[frameMs.size() / 2], presenter.sceneStats().drawCalls,
                    presenter.sceneStats().triangles);
            }
            return saved ? 0 : 1;
        }
        if (!options.screenshot.empty()) {
            glFinish();  // count the drawing, not just its queueing
            frameMs.push_back(double(SDL_GetPerformanceCounter() - now) / ticks * 1e3);
        }
        window->present();
        int fps = Time::targetFrameRate();
        // Sleeps out the rest of the frame when vsync is off. At a target of 60 with 5 ms spent,
        // 11.7 ms remain, which the cast cuts to an 11 ms delay.
        if (fps > 0 && !windowConfig.vsync) {
            double spent = double(SDL_GetPerformanceCounter() - now) / ticks;
            double wait = 1.0 / fps - spent;
            if (wait > 0) SDL_Delay(Uint32(wait * 1000.0));
        }
    }
    return 0;
}

// A parse error is handled before --help is looked at, so "--help --bogus" ends with status 2 and
// the usage on standard error, while --help alone prints it to out and returns 0.
int runCommandLine(const std::vector<std::string>& args, std::ostream& out) {
    ParseResult parsed = parseCommandLine(args);
    if (!parsed.options) {
        std::cerr << "kestrel: " << parsed.error << "\n\n" << usage();
        return 2;
    }
    const Options& options = *parsed.options;
    if (options.help) {
        out << usage();
        return 0;
    }
    return options.headless ? runHeadless(options, out) : runWindowed(options, out);
}

}  // namespace kestrel::app
