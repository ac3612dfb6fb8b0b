/*
 * Loads the game's scenes through the game fixture and checks what each one leaves in place: the
 * way from the services scene to the menu, the battle's HUD references and buttons, the player's
 * ride, what rays hit, and a load in the background. A scene has to be entered before its objects
 * are reached through their static pointers. The tests step the engine by hand, so anything that
 * happens after a delay needs its frames or seconds run before it is checked.
 */
#include "content/Content.h"
#include "content/world/Island.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Menupage.h"
#include "game/player/Playercontrol.h"
#include "game/player/Playermovement.h"
#include "game/services/AdManager.h"
#include "game/services/WelcomeGiftPage.h"
#include "tests/support/GameFixture.h"

namespace kestrel {
namespace {

using namespace engine;

class ScenesTest : public testing::GameTest {
protected:
    // Gives null both when no object has the name and when the object found has no Button. Tests
    // that click the result directly need the button to exist in the scene they entered.
    static Button* buttonNamed(std::string_view name) {
        GameObject* g = GameObject::find(name);
        return g ? g->getComponent<Button>() : nullptr;
    }
};

TEST_F(ScenesTest, TheFirstSceneOpensTheMenuAndItsServicesStayAlive) {
    engine().loadSceneNow(content::kServicesSceneIndex);
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 0);
    frames(2);
    // A fresh install: the welcome gift first, then the menu after the start-up wait.
    ASSERT_NE(WelcomeGiftPage::instance, nullptr);
    WelcomeGiftPage::instance->claimBtnClick();
    // The extra 0.1 s carries the clock past the wait, so the checks do not depend on the very
    // frame in which it ends.
    seconds(AdManager::kStartupWait + 0.1f);
    EXPECT_EQ(SceneManager::activeScene().name(), "Menu");
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 1);
    EXPECT_NE(Menupage::Obj, nullptr);
    enter(content::kMainScene);
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 2);
    EXPECT_NE(GameObject::find("AdManager"), nullptr);  // the services root, named as it starts
    // The menu page went with its scene, while the services root has outlived two scene changes,
    // to the menu and on to the battle.
    EXPECT_EQ(Menupage::Obj, nullptr);
}

TEST_F(ScenesTest, TheBattleSceneWiresEveryHudReference) {
    enter(content::kMainScene);
    ASSERT_NE(UIcontrol::Obj, nullptr);
    const UIcontrol& c = *UIcontrol::Obj;
    // Each reference is reduced to set or not set beside its name. The loop then uses EXPECT, not
    // ASSERT, so one run names every missing reference instead of stopping at the first. A new HUD
    // reference is covered only once it has a row here.
    const std::pair<const char*, bool> wired[] = {
        {"Levelcompleteset", bool(c.Levelcompleteset)},
        {"Allcontrols", bool(c.Allcontrols)},
        {"Pauseset", bool(c.Pauseset)},
        {"Resumepageset", bool(c.Resumepageset)},
        {"Loadingset", bool(c.Loadingset)},
        {"Levelstatstext", bool(c.Levelstatstext)},
        {"Nextbuttontext", bool(c.Nextbuttontext)},
        {"Totalkills", bool(c.Totalkills)},
        {"Totalheadshots", bool(c.Totalheadshots)},
        {"Totalreward", bool(c.Totalreward)},
        {"Totalcashcollectedtext", bool(c.Totalcashcollectedtext)},
        {"Totaltiemsurvivedtext", bool(c.Totaltiemsurvivedtext)},
        {"Totalcoinstext", bool(c.Totalcoinstext)},
        {"Totalplayersalive", bool(c.Totalplayersalive)},
        {"Totalenemiesskilledbyplayer", bool(c.Totalenemiesskilledbyplayer)},
        {"Eliminatedtext", bool(c.Eliminatedtext)},
        {"Killedtextonscreen", bool(c.Killedtextonscreen)},
        {"Resumefillimg", bool(c.Resumefillimg)},
        {"Loadingtext", bool(c.Loadingtext)},
        {"Chopperalertmessageobj", bool(c.Chopperalertmessageobj)},
        {"Sniperscope", bool(c.Sniperscope)},
        {"eventSystem", bool(c.eventSystem)},
        {"Runtimeanimatorcontorller", bool(c.Runtimeanimatorcontorller)},
        {"Ambiencesource", bool(c.Ambiencesource)},
        {"Othersoundsource", bool(c.Othersoundsource)},
        {"Healthvalue", bool(c.Healthvalue)},
        {"Helathfilltimerimage", bool(c.Helathfilltimerimage)},
        {"Healthbarfillanimator", bool(c.Healthbarfillanimator)},
        {"Hiteffect", bool(c.Hiteffect)},
        {"Playercontroset", bool(c.Playercontroset)},
        {"Playerflycontrols", bool(c.Playerflycontrols)},
    };
    for (auto [name, set] : wired) EXPECT_TRUE(set) << name;
    EXPECT_EQ(c.Othersoundclips.size(), 5u);
    EXPECT_EQ(c.Allsniperscopes.size(), 20u);
    EXPECT_GE(c.AllLevelTimervalues.size(), 4u);
    EXPECT_FALSE(c.RandomLoadingtexts.empty());

    // Pages start hidden, the play controls shown.
    EXPECT_TRUE(c.Allcontrols->activeInHierarchy());
    // The list holds pointers to the references, hence the double step (*page)-> to reach the
    // object itself.
    for (const Ref<GameObject>* page : {&c.Levelcompleteset, &c.Pauseset, &c.Resumepageset, &c.Loadingset})
        EXPECT_FALSE((*page)->activeInHierarchy()) << (*page)->name();
    EXPECT_TRUE(warnings().empty());
}

TEST_F(ScenesTest, HudButtonsRunTheirOperations) {
    enter(content::kMainScene);
    UIcontrol& c = *UIcontrol::Obj;
    ASSERT_NE(buttonNamed("Pausebutton"), nullptr);
    buttonNamed("Pausebutton")->click();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    buttonNamed("Resumebutton")->click();
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // Declining takes the offer away and lets the countdown run out into the loss.
    c.ShowResuemPage();
    buttonNamed("Nothanksbutton")->click();
    // Only the offer inside the page is hidden. The page stays up while its countdown runs, so it
    // is still active here, and after 5.1 s it is gone and the loss is on show.
    EXPECT_FALSE(c.Resumepageset->transform().find("Reviveoffer")->gameObject().activeSelf());
    EXPECT_TRUE(c.Resumepageset->activeInHierarchy());
    seconds(5.1f);
    EXPECT_EQ(c.Levelstatstext->text, "YOU LOST");
    EXPECT_FALSE(c.Resumepageset->activeInHierarchy());

    buttonNamed("Nextbutton")->click();
    // The change to the menu is not expected at the click itself; it gets five frames to take
    // effect.
    frames(5);
    EXPECT_EQ(SceneManager::activeScene().name(), "Menu");
}

// The pause panel shows the match's seed, so that any match can be played again with --seed.
TEST_F(ScenesTest, ThePausePanelShowsTheMatchSeed) {
    enter(content::kMainScene);
    buttonNamed("Pausebutton")->click();
    GameObject* seed = GameObject::find("Seedtext");
    ASSERT_NE(seed, nullptr);
    EXPECT_TRUE(seed->activeInHierarchy());
    // Being a child of the pause panel ties the text to that panel, so a seed shown elsewhere on
    // the HUD would not pass.
    EXPECT_TRUE(seed->transform().isChildOf(UIcontrol::Obj->Pauseset->transform()));
    ASSERT_NE(seed->getComponent<Text>(), nullptr);
    // The expected number comes from the running engine's configuration, so the test holds for
    // whatever seed the fixture sets: a seed of 7 must read "SEED 7".
    EXPECT_EQ(seed->getComponent<Text>()->text, "SEED " + std::to_string(engine().config().seed));
}

TEST_F(ScenesTest, ThePlayerRidesTheTransportAtItsDropPoint) {
    enter(content::kMainScene);
    seconds(1.0f);
    ASSERT_NE(Playercontrol::Obj, nullptr);
    ASSERT_NE(Trammovement::Obj, nullptr);
    // Placed at the drop point in the transport's late update, before the transport moves on.
    const Vec3 feet = Playercontrol::Obj->transform().position();
    const Vec3 drop = Trammovement::Obj->Playerpos->transform().position();
    // The transport has moved on since it placed the player, so the two may lie up to one frame's
    // step apart; the 1e-3 leaves room for rounding.
    EXPECT_LT(math::distance(feet, drop), Trammovement::kStepPerFrame + 1e-3f);
    EXPECT_FALSE(Playercontrol::Obj->IsStartintro);
    // While the transport sets the player's position the character controller stays disabled, and
    // the HUD shows the flying controls.
    EXPECT_FALSE(Playermovement::Obj->controller->enabled());
    EXPECT_TRUE(UIcontrol::Obj->Playerflycontrols->activeInHierarchy());
}

TEST_F(ScenesTest, TheIslandMeetsTheRaysTheGameCasts) {
    enter(content::kMainScene);
    struct Row {
        const char* what;
        Vec3 from;
        int layer;
        const char* tag;
    };
    Vec3 land = content::island::openGround();
    const Row rows[] = {
        {"terrain under the landing point", land + Vec3(0, 50, 0), content::island::kDefaultLayer, "Untagged"},
        {"water out at sea", Vec3(-500.0f, 50.0f, 0.0f), content::island::kWaterLayer, "Untagged"},
    };
    // The rays go straight down for at most 200 m. The one over the sea starts at height 50 and so
    // reaches down to -150; the one over land reaches 150 m below the landing point. The first
    // thing hit decides the layer and tag, so anything standing above the ground there would fail
    // the row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(row.from, math::kDown, hit, 200.0f, ~(1 << 8)));  // past the player
        EXPECT_EQ(hit.gameObject()->layer(), row.layer);
        EXPECT_TRUE(hit.gameObject()->compareTag(row.tag));
    }
    // Walls tagged "Border" close the play area.
    RaycastHit hit;
    // Cast sideways from 20 m above the landing point, and something must be hit within 2000 m.
    // This mask leaves out layer 4 as well as the player's layer 8.
    ASSERT_TRUE(Physics::raycast(land + Vec3(0, 20, 0), math::kRight, hit, 2000.0f, ~((1 << 4) | (1 << 8))));
    EXPECT_GT(content::island::buildings().size(), 20u);
    EXPECT_GT(content::island::props().size(), 100u);
}

// Loaded behind the menu, the battle is the same battle: the navigation mesh made on a worker
// thread answers as the one baked as the scene wakes, and the menu ran on all along.
TEST_F(ScenesTest, TheBattleLoadedInTheBackgroundIsTheBattleLoadedAtOnce) {
    enter(content::kMainScene);
    // The digest of the directly loaded battle is the reference for the second load. Zero is ruled
    // out first, or two loads that both gave 0 would pass as equal.
    const std::uint64_t atOnce = NavigationSystem::current().meshDigest();
    ASSERT_NE(atOnce, 0u);
    // Leaving the battle first means that the later checks see the scene made by the background
    // load, not the one already standing.
    enter(content::kMenuScene);
    std::shared_ptr<AsyncOperation> op = SceneManager::loadSceneAsync(content::kMainScene);
    ASSERT_NE(op, nullptr);
    // This counter hides the fixture's frames() for the rest of the test, which is why the call
    // near the end is written this->frames(1).
    int frames = 0;
    // The menu is checked before each frame, so it must stay the active scene until the operation
    // reports that it is done. The cap of 2000 frames turns a load that never finishes into a
    // failed assertion instead of an endless loop.
    while (!op->isDone() && frames < 2000) {
        EXPECT_EQ(SceneManager::activeScene().name(), "Menu");
        EXPECT_NE(Menupage::Obj, nullptr);
        engine().frame();
        ++frames;
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->error().empty());
    EXPECT_GE(frames, 5);  // four build steps and the preparation, each a frame of its own at least
    EXPECT_EQ(SceneManager::activeScene().name(), "Mainscene");
    EXPECT_EQ(NavigationSystem::current().meshDigest(), atOnce);
    // Fog is a global render setting, not part of a scene object, so it is checked separately
    // after the background load.
    EXPECT_TRUE(RenderSettings::fog().enabled);
    this->frames(1);
    EXPECT_NE(UIcontrol::Obj, nullptr);
    EXPECT_NE(Playercontrol::Obj, nullptr);
    EXPECT_TRUE(warnings().empty());
}

}  // namespace
}  // namespace kestrel
