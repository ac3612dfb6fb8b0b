#pragma once
// The services layer's own objects of the first scene: the remote configuration reader, the
// notification and game-services controllers, the web-view controller, the back key's exit
// panel, the first-launch full-screen switch, and the pages they show over every scene (the
// menu-ad picture, the cross-promotion tiles, the exit panel). Also the menu's buttons that
// reach them.
namespace kestrel::engine {
class GameObject;
}

namespace kestrel::content {

/// Adds the services components to the keep-alive services root and builds their pages in a
/// keep-alive canvas of their own.
void addServicesObjects(engine::GameObject& root);
/// The main menu's more-games button, under `parent` (the main menu page, below its ranking
/// and awards buttons).
void buildServicesMenuButtons(engine::GameObject* parent);

}  // namespace kestrel::content
