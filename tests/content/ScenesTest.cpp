#include "content/Content.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Menupage.h"
#include "tests/support/GameFixture.h"

namespace kestrel {
namespace {

using namespace engine;

class ScenesTest : public testing::GameTest {
protected:
    static Button* buttonNamed(std::string_view name) {
        GameObject* g = GameObject::find(name);
        return g ? g->getComponent<Button>() : nullptr;
    }
};

TEST_F(ScenesTest, TheFirstSceneOpensTheMenuAndItsServicesStayAlive) {
    engine().loadSceneNow(content::kServicesSceneIndex);
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 0);
    frames(2);
    EXPECT_EQ(SceneManager::activeScene().name(), "Menu");
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 1);
    EXPECT_NE(Menupage::Obj, nullptr);
    enter(content::kMainScene);
    EXPECT_EQ(SceneManager::activeScene().buildIndex(), 2);
    EXPECT_NE(GameObject::find("Services"), nullptr);
    EXPECT_EQ(Menupage::Obj, nullptr);
}

TEST_F(ScenesTest, TheBattleSceneWiresEveryHudReference) {
    enter(content::kMainScene);
    ASSERT_NE(UIcontrol::Obj, nullptr);
    const UIcontrol& c = *UIcontrol::Obj;
    const std::pair<const char*, bool> wired[] = {
        {"Levelcompleteset", bool(c.Levelcompleteset)}, {"Allcontrols", bool(c.Allcontrols)},
        {"Pauseset", bool(c.Pauseset)}, {"Resumepageset", bool(c.Resumepageset)}, {"Loadingset", bool(c.Loadingset)},
        {"Levelstatstext", bool(c.Levelstatstext)}, {"Nextbuttontext", bool(c.Nextbuttontext)},
        {"Totalkills", bool(c.Totalkills)}, {"Totalheadshots", bool(c.Totalheadshots)},
        {"Totalreward", bool(c.Totalreward)}, {"Totalcashcollectedtext", bool(c.Totalcashcollectedtext)},
        {"Totaltiemsurvivedtext", bool(c.Totaltiemsurvivedtext)}, {"Totalcoinstext", bool(c.Totalcoinstext)},
        {"Totalplayersalive", bool(c.Totalplayersalive)},
        {"Totalenemiesskilledbyplayer", bool(c.Totalenemiesskilledbyplayer)},
        {"Eliminatedtext", bool(c.Eliminatedtext)}, {"Killedtextonscreen", bool(c.Killedtextonscreen)},
        {"Resumefillimg", bool(c.Resumefillimg)}, {"Loadingtext", bool(c.Loadingtext)},
        {"Chopperalertmessageobj", bool(c.Chopperalertmessageobj)}, {"Sniperscope", bool(c.Sniperscope)},
        {"eventSystem", bool(c.eventSystem)}, {"Runtimeanimatorcontorller", bool(c.Runtimeanimatorcontorller)},
        {"Ambiencesource", bool(c.Ambiencesource)}, {"Othersoundsource", bool(c.Othersoundsource)},
        {"Healthvalue", bool(c.Healthvalue)}, {"Helathfilltimerimage", bool(c.Helathfilltimerimage)},
        {"Healthbarfillanimator", bool(c.Healthbarfillanimator)}, {"Hiteffect", bool(c.Hiteffect)},
        {"Playercontroset", bool(c.Playercontroset)}, {"Playerflycontrols", bool(c.Playerflycontrols)},
    };
    for (auto [name, set] : wired) EXPECT_TRUE(set) << name;
    EXPECT_EQ(c.Othersoundclips.size(), 5u);
    EXPECT_EQ(c.Allsniperscopes.size(), 20u);
    EXPECT_GE(c.AllLevelTimervalues.size(), 4u);
    EXPECT_FALSE(c.RandomLoadingtexts.empty());

    // Pages start hidden, the play controls shown.
    EXPECT_TRUE(c.Allcontrols->activeInHierarchy());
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

    c.ShowResuemPage();
    buttonNamed("Nothanksbutton")->click();
    EXPECT_EQ(c.Levelstatstext->text, "YOU LOST");
    EXPECT_FALSE(c.Resumepageset->activeInHierarchy());

    buttonNamed("Nextbutton")->click();
    frames(5);
    EXPECT_EQ(SceneManager::activeScene().name(), "Menu");
}

}  // namespace
}  // namespace kestrel
