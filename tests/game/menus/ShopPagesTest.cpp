// The weapon, character and vehicle pages of the menu scene, driven through clicks on their
// buttons as a player gives them.
#include "engine/audio/AudioSource.h"
#include "engine/platform/Network.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toast.h"
#include "game/match/Loadinganim.h"
#include "game/menus/Characterupgrade.h"
#include "game/menus/Menupage.h"
#include "game/menus/Upgradepage.h"
#include "game/menus/Vehicleupgradepage.h"
#include "game/player/Playercontrol.h"
#include "game/services/AdManager.h"
#include "tests/support/GameFixture.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace kestrel {
namespace {

using namespace engine;

// Fixture for the shop tests. Buttons are pressed by touching the screen where they lie, so a test
// passes through the same input path as a player's finger. The accessors dereference the pages'
// static Obj pointers without a check, so a test calls openMenu() before it uses them.
class ShopPagesTest : public testing::GameTest {
protected:
    void TearDown() override {
        // Reachability is forced through a static call, outside any scene, so it has to be
        // withdrawn here or a later test would inherit it. gtest runs TearDown() also after a
        // failed assertion in the body.
        Network::force(std::nullopt);
        GameTest::TearDown();
    }
    // A press and release at the middle of a shown element, a frame each.
    template <typename T>
    void click(const Ref<T>& element) {
        // A GameObject reference goes straight to the pointer overload, which rejects null itself.
        // Any other type is taken for a component, whose gameObject() can be asked for once the
        // reference has been checked.
        if constexpr (std::is_same_v<T, GameObject>) {
            click(element.get());
        } else {
            ASSERT_TRUE(element);
            click(&element->gameObject());
        }
    }
    void click(GameObject* element) {
        // A fatal assertion in a helper returns from the helper alone. After a failed click the
        // test body goes on, so the first failure reported is the one to look at.
        ASSERT_NE(element, nullptr);
        ASSERT_TRUE(element->activeInHierarchy()) << element->name() << " is not shown";
        // The touch carries a position and no target, hence the check above that the element is
        // shown. The point is worked out once, so the release lands where the press did even if
        // the element has moved in between.
        const Vec2 at = screenRect(*element->getComponent<RectTransform>()).center();
        engine().input().touchDown(1, at);
        // Press and release get separate frames, which makes a click cost 2 frames, about 0.033 s
        // at 60 frames a second. The tests that measure delays take this time into account.
        frames(1);
        engine().input().touchUp(1, at);
        frames(1);
    }
    // The menu scene with its main menu out of the way, and one of the pages shown.
    void openMenu() {
        // Past the first launch's name entry, which covers every page.
        Upgradepage::Initializedata();
        // Set before the scene is entered, so the menu finds the flag in place when it starts.
        Prefs::setString(Upgradepage::Tutorialshown, "true");
        enter("Menu");
        if (Menupage::Obj && Menupage::Obj->Bgimage) Menupage::Obj->Bgimage->gameObject().setActive(false);
    }
    Upgradepage& weapons() { return *Upgradepage::Obj; }
    Characterupgrade& characters() { return *Characterupgrade::Obj; }
    Vehicleupgradepage& vehicles() { return *Vehicleupgradepage::Obj; }
    // Asks about the whole hierarchy, so a button that is itself switched on but sits under a
    // hidden page counts as not shown. An unset reference counts as not shown too.
    static bool shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
};

// One page as the tests below drive it: how to open it, its buttons and labels, its saved flags.
struct Page {
    const char* name;
    // The lookups are functions that go through the page's static Obj at the time of the call. The
    // table therefore holds no reference to a scene object and doesn't go stale when the menu is
    // entered again.
    std::function<void()> open;
    std::function<Ref<GameObject>()> buy, play, panel;
    std::function<Ref<Image>()> previous, next;
    std::function<Ref<Text>()> price, itemName, cash;
    std::function<std::vector<int>()> prices;
    // Points at the name of the Prefs key, not at the flags. The stored string is read with
    // Prefs::getString(*flags).
    const std::string* flags;
    float settle;  // seconds a switch takes to show its item
};

// Builds one entry for each of the three pages, so that a test can put them through the same
// steps. The settle times follow how the pages switch: a weapon's details appear 0.15 s after the
// last tap, which 0.2 s covers, while the character page refuses taps during a switch and is given
// 0.6 s.
std::vector<Page> pages() {
    return {
        {"weapons", [] { Upgradepage::Obj->Upgradeup(); }, [] { return Upgradepage::Obj->Buytbutton; },
         [] { return Upgradepage::Obj->Playbutton; }, [] { return Ref<GameObject>(&Upgradepage::Obj->gameObject()); },
         [] { return Upgradepage::Obj->Previousbutton; }, [] { return Upgradepage::Obj->Nextbutton; },
         [] { return Upgradepage::Obj->_Pricetext; }, [] { return Upgradepage::Obj->Assignname; },
         [] { return Upgradepage::Obj->Availablecahtext; }, [] { return Upgradepage::Obj->Bikescosts; },
         &Upgradepage::Gunsunlocked, 0.2f},
        {"characters", [] { Characterupgrade::Obj->CharacterUpgradeup(); },
         [] { return Characterupgrade::Obj->Buytbutton; }, [] { return Characterupgrade::Obj->Playbutton; },
         [] { return Ref<GameObject>(&Characterupgrade::Obj->gameObject()); },
         [] { return Characterupgrade::Obj->Previousbutton; }, [] { return Characterupgrade::Obj->Nextbutton; },
         [] { return Characterupgrade::Obj->_Pricetext; }, [] { return Characterupgrade::Obj->Charactername; },
         [] { return Characterupgrade::Obj->Availablecahtext; }, [] { return Characterupgrade::Obj->Characterscost; },
         &Upgradepage::Charactersunlocked, 0.6f},
        {"vehicles", [] { Vehicleupgradepage::Obj->VehicleUpgradeup(); },
         [] { return Vehicleupgradepage::Obj->Buytbutton; }, [] { return Vehicleupgradepage::Obj->Playbutton; },
         [] { return Ref<GameObject>(&Vehicleupgradepage::Obj->gameObject()); },
         [] { return Vehicleupgradepage::Obj->Previousbutton; }, [] { return Vehicleupgradepage::Obj->Nextbutton; },
         [] { return Vehicleupgradepage::Obj->_Pricetext; }, [] { return Vehicleupgradepage::Obj->Vehiclename; },
         [] { return Vehicleupgradepage::Obj->Availablecahtext; }, [] { return Vehicleupgradepage::Obj->Vehiclescost; },
         &Upgradepage::Vehiclesunlocked, 0.2f},
    };
}

// Relies on a fresh store: no cash, and flags in which the first item alone is owned. Buy and Play
// exclude each other, so each is checked together with the other, first on item 0 and then on item
// 1.
TEST_F(ShopPagesTest, OnFirstLaunchTheFirstItemIsOwnedAndTheNextOneShowsItsPrice) {
    openMenu();
    for (const Page& page : pages()) {
        SCOPED_TRACE(page.name);
        page.open();
        frames(1);
        EXPECT_TRUE(shown(page.play()));
        EXPECT_FALSE(shown(page.buy()));
        EXPECT_EQ(page.cash()->text, "0");
        const std::string first = page.itemName()->text;
        EXPECT_FALSE(first.empty());

        click(page.next());
        seconds(page.settle);
        EXPECT_NE(page.itemName()->text, first);
        EXPECT_FALSE(shown(page.play()));
        ASSERT_TRUE(shown(page.buy()));
        // The label is the bare number from the cost table, with no currency sign or separators.
        // The item's index is also its index in that table.
        EXPECT_EQ(page.price()->text, std::to_string(page.prices()[1]));
        // Keeps the comparison above meaningful, and the purchase test below needs a price above
        // zero to be one coin short of it.
        EXPECT_GT(page.prices()[1], 0);
    }
}

TEST_F(ShopPagesTest, BuyingWithExactlyThePriceOwnsTheItemAndLeavesNothing_LessChangesNothing) {
    openMenu();
    for (const Page& page : pages()) {
        // The refused purchase has to come first. Once the exact cash has bought item 1, its Buy
        // button is gone and there would be nothing left to refuse.
        for (int shortBy : {1, 0}) {
            SCOPED_TRACE(std::string(page.name) + (shortBy ? ", one coin short" : ", exact cash"));
            page.open();
            frames(1);
            // In the first round the page opens on item 0, which is owned and has no Buy button,
            // so one step leads to item 1. In the second round the page is still on item 1 and the
            // step is skipped; taking it would lead to item 2.
            if (!shown(page.buy())) click(page.next());  // to item 1, locked
            seconds(page.settle);
            const int price = page.prices()[1];
            // The cash goes straight into the store while the page is open. The label checks below
            // thus also show that the page has read the new amount by the end of the click,
            // whether the purchase went through or not.
            Prefs::setInt(Upgradepage::Totalcash, price - shortBy);
            const std::string before = Prefs::getString(*page.flags);
            click(page.buy());
            if (shortBy) {
                EXPECT_EQ(Prefs::getString(*page.flags), before);
                EXPECT_EQ(Upgradepage::CheckCash(), price - 1);
                EXPECT_TRUE(shown(page.buy()));
                EXPECT_FALSE(shown(page.play()));
                EXPECT_EQ(page.cash()->text, std::to_string(price - 1));
            } else {
                EXPECT_EQ(Upgradepage::CheckCash(), 0);
                EXPECT_EQ(page.cash()->text, "0");
                EXPECT_TRUE(Upgradepage::Isowned(*page.flags, 1));
                // One character per item, counted from 0: the first was owned from the start and
                // the second has just been bought. The string has 23 positions on all three pages,
                // however few items a page offers.
                EXPECT_EQ(Prefs::getString(*page.flags), "11000000000000000000000");
                EXPECT_TRUE(shown(page.play()));
                EXPECT_FALSE(shown(page.buy()));
            }
        }
    }
}

// Walks each list from its first item to its last. A dimmed arrow has half alpha but stays active,
// otherwise click() would fail on it, so the end of the list must be held by the page and not by
// hiding the button.
TEST_F(ShopPagesTest, TheArrowsAreDimmedAtTheEndsOfTheList) {
    openMenu();
    for (const Page& page : pages()) {
        SCOPED_TRACE(page.name);
        page.open();
        seconds(page.settle);
        const int last = int(page.prices().size()) - 1;
        // Clicks Next once more than there are steps: with 20 weapons that is 20 clicks from index
        // 0. The last click falls on a dimmed arrow and must change nothing, which is why the
        // indexes checked after the loop are 19, 3 and 2.
        for (int index = 0; index <= last; ++index) {
            SCOPED_TRACE(index);
            EXPECT_FLOAT_EQ(page.previous()->color.a, index == 0 ? 0.5f : 1.0f);
            EXPECT_FLOAT_EQ(page.next()->color.a, index == last ? 0.5f : 1.0f);
            click(page.next());
            seconds(page.settle);
        }
    }
    EXPECT_EQ(Upgradepage::Gunindexvalue, 19);
    EXPECT_EQ(Characterupgrade::Characterindexindexvalue, 3);
    EXPECT_EQ(Vehicleupgradepage::Vehicleindexindexvalue, 2);
}

// Compares two ways of treating quick taps. The weapon page counts both at once in its index and
// puts off the refresh of what it shows, while the character page drops a tap that comes during a
// switch.
TEST_F(ShopPagesTest, TwoQuickTapsStepTwoWeaponsAndRefreshOnceButOneCharacter) {
    openMenu();
    Upgradepage& w = weapons();
    w.Upgradeup();
    frames(1);
    const std::string first = w.Assignname->text;
    std::vector<std::string> seen;
    click(w.Nextbutton);
    click(w.Nextbutton);  // 2 frames after the first: within 0.15 s
    EXPECT_EQ(Upgradepage::Gunindexvalue, 2);
    // 15 frames are 0.25 s, enough for the 0.15 s wait to run out. A name is noted when it differs
    // from the one before, so the list is the sequence of names a player would have seen.
    for (int f = 0; f < 15; ++f) {
        frames(1);
        if (seen.empty() || seen.back() != w.Assignname->text) seen.push_back(w.Assignname->text);
    }
    // Has to be fatal, since both entries are read by index below.
    ASSERT_EQ(seen.size(), 2u);  // the old name, then weapon 2's: weapon 1 is never shown
    EXPECT_EQ(seen[0], first);
    EXPECT_EQ(seen[1], w.UpgradeWeapons[2].Nameofgun);

    // The refresh comes 0.15 s after the last tap, not the first: taps 0.1 s apart keep
    // putting it off.
    seconds(0.3f);
    click(w.Nextbutton);  // to 3
    // The next click brings 2 frames of its own, so they are taken off here to make the taps 0.1 s
    // apart.
    seconds(0.1f - 2.0f / 60.0f);
    click(w.Nextbutton);  // to 4, 0.1 s after the first
    // Now about 0.167 s have passed since the first tap was taken, but only about 0.067 s since
    // the second. A wait counted from the first tap would already have refreshed the name, so the
    // old name below proves that the second tap started it anew.
    seconds(0.1f - 2.0f / 60.0f);
    EXPECT_EQ(w.Assignname->text, w.UpgradeWeapons[2].Nameofgun);  // 0.2 s after the first tap
    seconds(0.1f);
    EXPECT_EQ(w.Assignname->text, w.UpgradeWeapons[4].Nameofgun);

    // Taps far apart each refresh.
    click(w.Previousbutton);
    seconds(0.2f);
    EXPECT_EQ(w.Assignname->text, w.UpgradeWeapons[3].Nameofgun);

    // The character page ignores a tap while a switch shows, and takes one once it is over.
    w.UpgradeDown();
    Characterupgrade& c = characters();
    c.CharacterUpgradeup();
    seconds(0.6f);
    // The second tap comes 2 frames after the first, far inside the switch. It is lost and not
    // kept for later: the index is still 1 when the switch is over, and the next tap leads to 2.
    click(c.Nextbutton);
    click(c.Nextbutton);
    EXPECT_EQ(Characterupgrade::Characterindexindexvalue, 1);
    seconds(0.6f);
    click(c.Nextbutton);
    EXPECT_EQ(Characterupgrade::Characterindexindexvalue, 2);
    // Holds the index the last switch left, 1 on the step from 1 to 2. The character with that
    // index is the one expected at the parked position below.
    EXPECT_EQ(Characterupgrade::Previouscharacterindexvalue, 1);
    seconds(0.6f);
    // The character on show stands on the stand, the one before is parked out of view.
    EXPECT_FLOAT_EQ(c.Allcharacters[2]->transform().position().x, Characterupgrade::kShownX);
    EXPECT_FLOAT_EQ(c.Allcharacters[1]->transform().position().x, Characterupgrade::kParkedX);
    // Parked by the earlier switch from 0 to 1. The second switch must leave it there.
    EXPECT_FLOAT_EQ(c.Allcharacters[0]->transform().position().x, Characterupgrade::kParkedX);
}

TEST_F(ShopPagesTest, ThePagesLeadFromOneToTheNextAfterTheirDelays) {
    openMenu();
    // One way from a page to another. The delay runs in seconds from the click until the other
    // page is active, and is longer for the character page than for the other two.
    struct Move {
        const char* name;
        std::function<void()> from;
        std::function<Ref<GameObject>()> leave;  // the button
        std::function<bool()> arrived;
        float delay;
    };
    const Move moves[] = {
        {"character play -> weapons", [] { Characterupgrade::Obj->CharacterUpgradeup(); },
         [] { return Characterupgrade::Obj->Playbutton; },
         [] { return Upgradepage::Obj->gameObject().activeInHierarchy(); }, 0.5f},
        {"weapon play -> vehicles", [] { Upgradepage::Obj->Upgradeup(); }, [] { return Upgradepage::Obj->Playbutton; },
         [] { return Vehicleupgradepage::Obj->gameObject().activeInHierarchy(); }, 0.15f},
        {"weapon back -> characters", [] { Upgradepage::Obj->Upgradeup(); },
         [] {
             // The button is found by its object name. If it isn't there, the null reference makes
             // click() report a failure, so nothing is dereferenced.
             Transform* back = Upgradepage::Obj->transform().findDeep("Backbutton");
             return Ref<GameObject>(back ? &back->gameObject() : nullptr);
         },
         [] { return Characterupgrade::Obj->gameObject().activeInHierarchy(); }, 0.15f},
        {"vehicle back -> weapons", [] { Vehicleupgradepage::Obj->VehicleUpgradeup(); },
         [] {
             Transform* back = Vehicleupgradepage::Obj->transform().findDeep("Backbutton");
             return Ref<GameObject>(back ? &back->gameObject() : nullptr);
         },
         [] { return Upgradepage::Obj->gameObject().activeInHierarchy(); }, 0.15f},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.name);
        m.from();
        // Longer than the longest settle time, 0.6 s, so the page has finished opening before its
        // button is pressed.
        seconds(0.7f);
        click(m.leave());
        // Brackets the delay from both sides. For 0.15 s: 0.08 s plus the click's 0.033 s is about
        // 0.11 s, still too early; another 0.1 s makes about 0.21 s, by which time the page must
        // be there.
        seconds(m.delay - 0.07f);  // the click's own frames count
        EXPECT_FALSE(m.arrived());
        seconds(0.1f);
        EXPECT_TRUE(m.arrived());
        seconds(1.2f);  // the page left is hidden by now
        // All three pages are switched off before the next move. A page left active could make
        // arrived() true before the button is even pressed.
        for (GameObject* p : {&Upgradepage::Obj->gameObject(), &Characterupgrade::Obj->gameObject(),
                              &Vehicleupgradepage::Obj->gameObject()}) {
            p->setActive(false);
        }
    }
}

TEST_F(ShopPagesTest, TheWeaponOnShowGoesIntoTheMatchAndTheClickComesBackOnLeaving) {
    openMenu();
    // The test gives the menu an audio source of its own, so that it can read which clip is set.
    // The trailing underscore keeps the variable from hiding the fixture's click(), which is
    // called below.
    auto* click_ = Menupage::Obj->gameObject().addComponent<AudioSource>();
    Menupage::Obj->Butttonsound = click_;
    Upgradepage& w = weapons();
    // Starts from the normal clip, so the change on opening the weapon page can be seen.
    click_->clip = w.Normalbuttonsound;
    w.Upgradeup();
    EXPECT_EQ(click_->clip, w.Weaponclickbuttonsound);
    for (int i = 0; i < 3; ++i) {
        click(w.Nextbutton);
        seconds(0.2f);
    }
    // Has to cover the price of weapon 3. If the purchase failed, the Play button would stay
    // hidden and the next click() would report it.
    Upgradepage::Addcash(9000);
    click(w.Buytbutton);
    click(w.Playbutton);
    // The clip is back as soon as Play is clicked, before the page has gone: the page itself
    // leaves 0.15 s later.
    EXPECT_EQ(click_->clip, w.Normalbuttonsound);
    seconds(0.2f);
    EXPECT_FALSE(w.gameObject().activeInHierarchy());
    EXPECT_FALSE(w.Upgradecam->activeInHierarchy());
    EXPECT_TRUE(vehicles().gameObject().activeInHierarchy());
    EXPECT_EQ(Upgradepage::Gunindexvalue, 3);

    // Coming back shows the weapon chosen last; the battle hands the player that gun.
    enter("Mainscene");
    frames(2);
    EXPECT_EQ(Playercontrol::Weaponselectedbyuser, 3);
}

TEST_F(ShopPagesTest, WithoutNetworkTheMatchWaitsWithAToastAndStartsOnceConnected) {
    openMenu();
    // The network check is made when this component exists. The next test leaves it out and gets a
    // start without the check.
    GameObject::create("Services")->addComponent<AdManager>();
    auto* loading = GameObject::create("Loadingset");
    loading->setActive(false);
    // The loading set belongs to the weapon page, yet the vehicle page's Play button is what
    // switches it on, so the test has to hand it over there.
    weapons().Loadingset = loading;
    // The last toast is kept outside the scene. Clearing it ties the text read below to the click
    // that follows.
    Toast::clearLast();
    Vehicleupgradepage& v = vehicles();
    v.VehicleUpgradeup();
    frames(1);

    Network::force(Reachability::NotReachable);
    click(v.Playbutton);
    EXPECT_EQ(Toast::last(), "Please check your internet connection...");
    // Longer than the roughly 3 s a permitted start takes, so a start that was merely delayed
    // would show up in the checks below.
    seconds(3.5f);
    EXPECT_TRUE(v.gameObject().activeInHierarchy());
    EXPECT_TRUE(v.Vehicleupgradeset->activeInHierarchy());
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(std::string(Loadinganim::Levelname).empty());

    Toast::clearLast();
    // Mobile data is enough, Wi-Fi isn't required. The same button is pressed again, so the
    // refusal must have left the page usable.
    Network::force(Reachability::CarrierData);
    click(v.Playbutton);
    EXPECT_TRUE(Toast::last().empty());
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_FALSE(v.Vehicleupgradeset->activeInHierarchy());
    // With the click's 2 frames this is about 2.83 s, and the next wait brings it to about 3.13 s.
    // The level name must be set between the two, about 3 s after the click, while the loading set
    // is shown at once.
    seconds(2.8f);
    EXPECT_TRUE(std::string(Loadinganim::Levelname).empty());
    seconds(0.3f);
    EXPECT_EQ(std::string(Loadinganim::Levelname), "Mainscene");
    EXPECT_FALSE(v.gameObject().activeInHierarchy());
}

TEST_F(ShopPagesTest, WithoutTheServicesTheMatchStartsWithoutTheCheck) {
    openMenu();
    // Same missing connection as in the test before, but no AdManager has been added, so nothing
    // holds the match back.
    Network::force(Reachability::NotReachable);
    Vehicleupgradepage& v = vehicles();
    v.VehicleUpgradeup();
    frames(1);
    click(v.Playbutton);
    seconds(3.1f);
    EXPECT_EQ(std::string(Loadinganim::Levelname), "Mainscene");
}

TEST_F(ShopPagesTest, TheVehicleRowSlidesAndTheCarsPassedStayActive) {
    openMenu();
    Vehicleupgradepage& v = vehicles();
    v.VehicleUpgradeup();
    // Kept as a copy, because the row itself is about to move and has to come back to this place.
    const Vec3 start = v.Allcars->transform().position();
    EXPECT_FALSE(v.AllVehicles[1]->activeSelf());
    click(v.Nextbutton);
    click(v.Nextbutton);
    // Gives the slide time to finish. The x positions are compared within 1 unit, while z isn't
    // part of the slide and has to match.
    seconds(3.0f);
    EXPECT_NEAR(v.Allcars->transform().position().x, 600.0f, 1.0f);
    click(v.Previousbutton);
    click(v.Previousbutton);
    seconds(3.0f);
    EXPECT_NEAR(v.Allcars->transform().position().x, start.x, 1.0f);
    EXPECT_FLOAT_EQ(v.Allcars->transform().position().z, start.z);
    // Car 1 was inactive at the start. Sliding past a car switches it on, and going back doesn't
    // switch it off again.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(v.AllVehicles[std::size_t(i)]->activeSelf()) << i;
    // The car on show is the one before the page camera; the others are far out of its view.
    const Vec3 look = v.Camlookobj->transform().position();
    EXPECT_LT(std::abs(v.AllVehicles[0]->transform().position().x - look.x), 1.0f);
    EXPECT_GT(std::abs(v.AllVehicles[2]->transform().position().x - look.x), 500.0f);
}

TEST_F(ShopPagesTest, ADamagedStoreOrIndexFallsBackToTheFirstItem) {
    struct Row {
        const char* stored;
        const char* repaired;
    };
    // The repaired string has 23 characters, a '1' in front and a '0' for anything that isn't a
    // flag. "01x1" shows all of it: the leading 0 becomes 1, the 1 stays, the x becomes 0, the
    // last 1 stays, and 19 zeros fill up the rest. The 28 ones are cut to 23.
    const Row rows[] = {
        {"", "10000000000000000000000"},
        {"0000", "10000000000000000000000"},
        {"01x1", "11010000000000000000000"},
        {"1111111111111111111111111111", "11111111111111111111111"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        for (const std::string* key :
             {&Upgradepage::Gunsunlocked, &Upgradepage::Charactersunlocked, &Upgradepage::Vehiclesunlocked}) {
            Prefs::setString(*key, row.stored);
        }
        // Indexes too high and one below zero. They go back to 0 and not to the nearest end of the
        // list: 40 becomes 0, not 19. They are static, so they are spoiled anew for each row.
        Upgradepage::Gunindexvalue = 40;
        Characterupgrade::Characterindexindexvalue = 7;
        Vehicleupgradepage::Vehicleindexindexvalue = -2;
        openMenu();
        for (const Page& page : pages()) {
            SCOPED_TRACE(page.name);
            page.open();
            seconds(page.settle);
            EXPECT_EQ(Prefs::getString(*page.flags), row.repaired);
            EXPECT_TRUE(shown(page.play()));  // the first item, owned
        }
        EXPECT_EQ(Upgradepage::Gunindexvalue, 0);
        EXPECT_EQ(Characterupgrade::Characterindexindexvalue, 0);
        EXPECT_EQ(Vehicleupgradepage::Vehicleindexindexvalue, 0);
    }
}

}  // namespace
}  // namespace kestrel

namespace kestrel {
namespace {

// The keys follow the buttons: the arrows step like Previous and Next, and Return acts as Play
// where that button is on offer.
TEST_F(ShopPagesTest, ArrowKeysStepAndEnterGoesOnWithAnOwnedItem) {
    openMenu();
    Upgradepage& w = weapons();
    w.Upgradeup();
    frames(1);
    auto tap = [this](KeyCode key) {
        engine().input().pressKey(key);
        frames(1);
        engine().input().releaseKey(key);
        frames(1);
    };
    tap(KeyCode::RightArrow);
    // Lets the delayed refresh for weapon 1 come before Return is pressed, so the key meets the
    // page as it stands for that weapon.
    seconds(0.2f);
    EXPECT_EQ(Upgradepage::Gunindexvalue, 1);
    tap(KeyCode::Return);  // weapon 1 is not owned: there is no continue to press
    // Twice the 0.15 s the page needs to leave, so a Return that had been accepted would have
    // closed it by now.
    seconds(0.3f);
    EXPECT_TRUE(w.gameObject().activeInHierarchy());
    tap(KeyCode::LeftArrow);
    seconds(0.2f);
    EXPECT_EQ(Upgradepage::Gunindexvalue, 0);
    tap(KeyCode::Return);
    seconds(0.3f);
    EXPECT_FALSE(w.gameObject().activeInHierarchy());
    EXPECT_TRUE(vehicles().gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace kestrel
