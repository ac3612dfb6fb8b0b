#include "content/Scenes.h"
#include "content/Ui.h"
#include "content/menus/ShopPages.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "game/menus/Menupage.h"

namespace kestrel::content {

using namespace engine;

// The menu scene. Its pages come with the menu; for now it holds the main menu page, whose
// creation initialises the saved keys, and the shop's pages.
void buildMenuScene(Scene& /*scene*/) {
    GameObject::create("EventSystem")->addComponent<EventSystem>();
    GameObject* canvas = ui::canvas("Menucanvas");
    GameObject* page = ui::panel(canvas, "Menupage", {0.1f, 0.2f, 0.35f, 1.0f}, ui::kCenter, {0, 0}, {0, 0}, true);
    page->addComponent<Menupage>()->Bgimage = page->getComponent<Image>();
    ui::text(page, "Title", "KESTREL", ui::kTop, {800, 120}, {0, -140}, 96);
    buildShopPages(canvas);
}

}  // namespace kestrel::content
