/*
 * Checks that showing and hiding a page switches its canvas components along with it, with all
 * three present and with a canvas alone.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/world/Canvashandler.h"
#include "tests/support/GameFixture.h"

namespace kestrel {
namespace {

using namespace engine;

class CanvashandlerTest : public testing::GameTest {};

TEST_F(CanvashandlerTest, CanvasCasterAndScalerFollowTheObject) {
    GameObject* page = GameObject::create("Page");
    // The page is hidden before the components go on, so the first row's showing is a real change
    // of state.
    page->setActive(false);
    auto* canvas = page->addComponent<Canvas>();
    auto* caster = page->addComponent<GraphicRaycaster>();
    auto* scaler = page->addComponent<CanvasScaler>();
    page->addComponent<Canvashandler>();
    canvas->setEnabled(false);  // saved off: showing the page switches it on
    caster->setEnabled(false);

    struct Row {
        bool active;
    };
    // The third row shows the page again, so the switching has to work repeatedly and not just
    // once.
    for (Row row : {Row{true}, Row{false}, Row{true}}) {
        SCOPED_TRACE(row.active);
        page->setActive(row.active);
        EXPECT_EQ(canvas->enabled(), row.active);
        EXPECT_EQ(caster->enabled(), row.active);
        EXPECT_EQ(scaler->enabled(), row.active);
    }
}

TEST_F(CanvashandlerTest, APageWithOnlyACanvasStillSwitchesIt) {
    GameObject* page = GameObject::create("Page");
    // No raycaster or scaler is added, so the handler has to manage without them both when hiding
    // and when showing.
    auto* canvas = page->addComponent<Canvas>();
    page->addComponent<Canvashandler>();
    page->setActive(false);
    EXPECT_FALSE(canvas->enabled());
    page->setActive(true);
    EXPECT_TRUE(canvas->enabled());
}

}  // namespace
}  // namespace kestrel
