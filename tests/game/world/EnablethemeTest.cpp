/*
 * Checks the timed reveal of a list of hidden objects. The fixture builds a theme over three
 * hidden items and activates it, and the tests then step frames and compare the number of visible
 * items with the theme's own counter. The saved tutorial flag sets the wait before the second
 * item, so a test writes it before it builds the theme.
 */
#include "engine/platform/Prefs.h"
#include "game/menus/Upgradepage.h"
#include "game/world/Enabletheme.h"
#include "tests/support/GameFixture.h"

#include <vector>

namespace kestrel {
namespace {

using namespace engine;

class EnablethemeTest : public testing::GameTest {
protected:
    /// Three hidden objects and a theme that shows them, brought to life now.
    Enabletheme* makeTheme() {
        // The first test calls this once per row, so items from the previous row must drop out of
        // the count.
        shown.clear();
        GameObject* g = GameObject::create("Theme");
        // Kept inactive while the list is filled, so that activation finds all three entries and
        // can show the first at once.
        g->setActive(false);
        auto* theme = g->addComponent<Enabletheme>();
        for (int i = 0; i < 3; ++i) {
            GameObject* item = GameObject::create("Item" + std::to_string(i));
            item->setActive(false);
            shown.push_back(item);
            theme->Themeobjests.emplace_back(item);
        }
        g->setActive(true);
        return theme;
    }
    int shownCount() const {
        int n = 0;
        for (GameObject* g : shown) n += g->activeSelf() ? 1 : 0;
        return n;
    }

    std::vector<GameObject*> shown;
};

TEST_F(EnablethemeTest, ShowsOneAtCreationThenOneASecondQuickerAfterTheFirstInTheTutorial) {
    struct Row {
        const char* flag;  // nullptr: nothing saved
        int secondAfter;   // frames at 60 per second
    };
    const Row rows[] = {{"false", 15}, {"true", 60}, {nullptr, 60}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flag ? row.flag : "(unset)");
        if (row.flag) Prefs::setString(Upgradepage::Tutorialshown, row.flag);
        Enabletheme* theme = makeTheme();
        EXPECT_EQ(shownCount(), 1);
        EXPECT_TRUE(shown[0]->activeSelf());
        EXPECT_EQ(theme->itemcount, 1);

        // Each boundary: the frame before the step and the frame of it.
        const int d = row.secondAfter;
        struct Step {
            int at;  // frames since creation
            int count;
        };
        // With d = 15 the checks fall at frames 14, 15, 74 and 75 and expect 1, 2, 2 and 3 items:
        // a quarter second to the second item, then a full second to the third.
        const Step steps[] = {{d - 1, 1}, {d, 2}, {d + 59, 2}, {d + 60, 3}};
        int elapsed = 0;
        for (const Step& s : steps) {
            SCOPED_TRACE(s.at);
            frames(s.at - elapsed);
            elapsed = s.at;
            EXPECT_EQ(shownCount(), s.count);
            EXPECT_EQ(theme->itemcount, s.count);
        }
        EXPECT_TRUE(shown[2]->activeSelf());

        // One more step finds the row done and ends the timed calls.
        frames(59);
        // The repeating call outlives the last item by one interval: it is still pending 59 frames
        // later, and the 60th frame cancels it without raising the counter past 3.
        EXPECT_TRUE(theme->isInvoking("Enableobjects"));
        frames(1);
        EXPECT_FALSE(theme->isInvoking());
        EXPECT_EQ(theme->itemcount, 3);
        Prefs::setString(Upgradepage::Tutorialshown, "true");
    }
}

TEST_F(EnablethemeTest, AMissingEntryTakesItsTurnWithoutShowing) {
    Prefs::setString(Upgradepage::Tutorialshown, "true");
    GameObject* g = GameObject::create("Theme");
    g->setActive(false);
    auto* theme = g->addComponent<Enabletheme>();
    GameObject* item = GameObject::create("Item");
    item->setActive(false);
    // The empty entry comes first, so it uses up the turn at creation: the counter reaches 1 with
    // nothing visible, and the real item waits the full 60 frames.
    theme->Themeobjests = {nullptr, item};
    g->setActive(true);
    EXPECT_EQ(theme->itemcount, 1);
    EXPECT_FALSE(item->activeSelf());
    frames(60);
    EXPECT_TRUE(item->activeSelf());
}

}  // namespace
}  // namespace kestrel
