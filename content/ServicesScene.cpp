#include "content/Scenes.h"
#include "content/ServicesPages.h"
#include "content/Ui.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "game/services/Startupscene.h"

namespace kestrel::content {

using namespace engine;

// The first scene: the services root that lives for the whole run, and the start-up screen.
void buildServicesScene(Scene& /*scene*/) {
    GameObject* root = GameObject::create("Services");
    root->keepAlive();
    auto* opener = root->addComponent<Startupscene>();
    addServicesObjects(*root);

    GameObject* canvas = ui::canvas("Servicescanvas", 100);
    canvas->keepAlive();
    GameObject* splash = ui::panel(canvas, "Loading", {0.05f, 0.07f, 0.1f, 1.0f}, ui::kCenter, {0, 0}, {0, 0}, true);
    ui::text(splash, "Splashtitle", "KESTREL", ui::kCenter, {800, 140}, {0, 0}, 110, {1.0f, 0.78f, 0.2f, 1.0f});
    opener->Loading = splash;
}

}  // namespace kestrel::content
