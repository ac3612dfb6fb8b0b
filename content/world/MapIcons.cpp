#include "content/world/MapIcons.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextMesh.h"
#include "game/Layers.h"
#include "game/world/CheckMapobject.h"

#include <glm/gtc/matrix_transform.hpp>

#include <map>

namespace kestrel::content {

using namespace engine;

namespace {

// The marker places the icon at ground height 0 and turns it flat (its +Y to the north, its -Z
// up); its picture hangs this far above that, so the map camera (at 100) sees it over the hills.
constexpr float kIconLift = 60.0f;

}  // namespace

void addMapMarker(GameObject& root, const Vec4& colour, float size, bool label, float labelHeight) {
    auto* marker = root.addComponent<CheckMapobject>();
    GameObject* icon = GameObject::create(root.name() + "Mapicon", &root.transform());
    icon->setLayer(layers::kMinimapIcon);
    // One mesh for every icon of a size: the map draws all of them in one instanced call, each
    // in its own colour.
    static std::map<float, MeshPtr> meshes;
    MeshPtr& mesh = meshes[size];
    if (!mesh) {
        MeshBuilder b;
        b.addBox(Vec3(size, size, 0.1f), Vec4(1.0f), glm::translate(Mat4(1.0f), Vec3(0.0f, 0.0f, -kIconLift)));
        mesh = b.build();
    }
    auto* look = icon->addComponent<MeshRenderer>();
    auto paint = std::make_shared<Material>();
    paint->color = colour;
    look->materials = {paint};
    look->setMesh(mesh);
    marker->Iconobj = icon;
    if (!label) return;
    GameObject* name = GameObject::create("Nametext", &root.transform());
    name->setLayer(root.layer());  // seen by the player's camera, not the map's
    name->transform().setLocalPosition(Vec3(0.0f, labelHeight, 0.0f));
    auto* text = name->addComponent<TextMesh>();
    text->characterSize = 0.28f;
    text->minPixelHeight = 15.0f;  // still readable twenty metres off and more
    text->color = Vec4(1.0f, 1.0f, 1.0f, 1.0f);
    name->setActive(false);  // shown with the nickname a second in
    marker->Nametext = name;
}

}  // namespace kestrel::content
