/*
 * Checks the saved state behind the shop: the defaults written on the first entry, the flag
 * strings that record what is owned, and the cash. All of it lives in Prefs under keys named by
 * Upgradepage, and the tests change it through Upgradepage's static functions and read it back
 * from the store. The flag strings have to exist before an item can be marked, so those tests call
 * Initializedata() first; the cash test does without and counts from 0.
 */
#include "engine/platform/Prefs.h"
#include "game/menus/Upgradepage.h"
#include "tests/support/GameFixture.h"

namespace kestrel {
namespace {

using engine::Prefs;

class UpgradepageTest : public testing::GameTest {};

TEST_F(UpgradepageTest, FirstEntryIntoTheMenuWritesEveryKeyOnceAndNeverOverwrites) {
    enter("Menu");
    struct Row {
        const std::string& key;
        const char* text;  // nullptr for integer keys
        int number;
    };
    const Row rows[] = {
        {Upgradepage::Gunsunlocked, "10000000000000000000000", 0},
        {Upgradepage::Charactersunlocked, "10000000000000000000000", 0},
        {Upgradepage::Vehiclesunlocked, "10000000000000000000000", 0},
        {Upgradepage::Totalcash, nullptr, 0},
        {Upgradepage::Totalmissionsunlocked, nullptr, 1},
        {Upgradepage::Sensitivityvalue, nullptr, 5},
        {Upgradepage::Tutorialshown, "false", 0},
        {Upgradepage::Modeunlocked, "100", 0},
        {Upgradepage::Playername, " ", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // Asked separately, because a missing number reads as 0 and the Totalcash row alone
        // couldn't tell the two apart.
        EXPECT_TRUE(Prefs::hasKey(row.key));
        if (row.text) {
            EXPECT_EQ(Prefs::getString(row.key), row.text);
        } else {
            EXPECT_EQ(Prefs::getInt(row.key), row.number);
        }
    }
    // Pins the stored name itself. With another name, flags saved by a player earlier would no
    // longer be found.
    EXPECT_EQ(Upgradepage::Gunsunlocked, "GunsunlockedKestrel");

    // Progress made since is kept when the menu is entered again.
    Upgradepage::Addcash(700);
    Prefs::setString(Upgradepage::Tutorialshown, "true");
    // Leaves the menu so that entering it again runs its start a second time, now over existing
    // keys.
    enter("Mainscene");
    enter("Menu");
    EXPECT_EQ(Upgradepage::CheckCash(), 700);
    EXPECT_EQ(Prefs::getString(Upgradepage::Tutorialshown), "true");
}

TEST_F(UpgradepageTest, BuyingMarksOnePositionAndSpendsTheCash) {
    Upgradepage::Initializedata();
    Upgradepage::Addcash(5000);
    const int price = 3000;
    ASSERT_GE(Upgradepage::CheckCash(), price);
    // Paying and marking are separate steps, and neither does the other's work. 5000 less 3000
    // leaves 2000, and index 3 is the fourth character.
    Upgradepage::Deductcash(price);
    Upgradepage::Markowned(Upgradepage::Gunsunlocked, 3);
    EXPECT_EQ(Prefs::getString(Upgradepage::Gunsunlocked), "10010000000000000000000");
    EXPECT_EQ(Upgradepage::CheckCash(), 2000);
    EXPECT_TRUE(Upgradepage::Isowned(Upgradepage::Gunsunlocked, 3));
    EXPECT_FALSE(Upgradepage::Isowned(Upgradepage::Gunsunlocked, 2));

    // Missions open in order: "100" -> "110" -> "111".
    Upgradepage::Markowned(Upgradepage::Modeunlocked, 1);
    EXPECT_EQ(Prefs::getString(Upgradepage::Modeunlocked), "110");
    Upgradepage::Markowned(Upgradepage::Modeunlocked, 2);
    EXPECT_EQ(Prefs::getString(Upgradepage::Modeunlocked), "111");
}

TEST_F(UpgradepageTest, AnIndexOutsideTheFlagsChangesNothing) {
    Upgradepage::Initializedata();
    // Valid positions run from 0 to 22, so 23 is the first one past the end.
    for (int index : {-1, 23, 100}) {
        SCOPED_TRACE(index);
        Upgradepage::Markowned(Upgradepage::Gunsunlocked, index);
        EXPECT_EQ(Prefs::getString(Upgradepage::Gunsunlocked), "10000000000000000000000");
        EXPECT_FALSE(Upgradepage::Isowned(Upgradepage::Gunsunlocked, index));
    }
    // Three rounds make two out-of-range calls each, yet three warnings in all are expected.
    EXPECT_EQ(warnings().size(), 3u);
}

TEST_F(UpgradepageTest, CashHasNoBoundsOfItsOwn) {
    // Goes below zero without complaint: 0 - 250 = -250, and 83150 more gives 82900. A caller has
    // to compare the price with the cash before it deducts.
    Upgradepage::Deductcash(250);
    EXPECT_EQ(Upgradepage::CheckCash(), -250);
    Upgradepage::Addcash(83150);
    EXPECT_EQ(Upgradepage::CheckCash(), 82900);
}

}  // namespace
}  // namespace kestrel
