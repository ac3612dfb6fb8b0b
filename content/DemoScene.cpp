/*
 * Builds the weapon showcase from code: a fixed camera, a stand with a turntable, and a small
 * canvas with two buttons. The guns are children of the turntable, so they move with it, and
 * DemosceneScript holds both the table and the gun list. The buttons and their keys reach the
 * scene only through that script.
 */
#include "content/Scenes.h"
#include "content/Ui.h"
#include "content/Weapons.h"
#include "content/characters/CharacterLook.h"
#include "content/menus/MenuLook.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/EventSystem.h"
#include "game/match/DemosceneScript.h"

namespace kestrel::content {

using namespace engine;

// The weapon showcase: the twenty guns, one at a time, turning on a stand in front of a camera.
void buildDemoScene(Scene& /*scene*/) {
    GameObject::create("EventSystem")->addComponent<EventSystem>();
    GameObject* eye = GameObject::create("Democamera");
    eye->setTag("MainCamera");
    eye->transform().setPosition(Vec3(0.0f, 1.3f, -2.6f));
    // Looks down a quarter unit for each unit ahead: over the 2.6 to the table the line of sight
    // falls 0.65, from 1.3 to 0.65, close to the guns at 0.15 + 0.45 = 0.6.
    eye->transform().setRotation(math::lookRotation(Vec3(0.0f, -0.25f, 1.0f)));
    eye->addComponent<Camera>()->fieldOfView = 45.0f;

    GameObject* stand = GameObject::create("Stand");
    stand->transform().setPosition(Vec3(0.0f, 0.0f, 0.0f));
    stand->addComponent<MeshRenderer>()->setMesh(MeshBuilder::box(Vec3(1.6f, 0.3f, 1.6f), {0.2f, 0.22f, 0.27f, 1}));
    GameObject* table = GameObject::create("Turntable");
    table->transform().setPosition(Vec3(0.0f, 0.15f, 0.0f));
    table->addComponent<MeshRenderer>()->setMesh(MeshBuilder::box(Vec3(1.3f, 0.06f, 1.3f), {0.85f, 0.62f, 0.1f, 1}));

    GameObject* showcase = GameObject::create("Showcase");
    auto* demo = showcase->addComponent<DemosceneScript>();
    demo->cube = table;
    demo->rotationSpeed = 10.0f;
    for (int i = 0; i < kGunCount; ++i) {
        const GunInfo& info = guns()[std::size_t(i)];
        GameObject* weapon = GameObject::create(info.name, &table->transform());
        weapon->transform().setLocalPosition(Vec3(0.0f, 0.45f, 0.0f));
        weapon->transform().setLocalRotation(math::euler(0.0f, 90.0f, 0.0f));
        weapon->transform().setLocalScale(Vec3(2.6f));
        // The look goes on a child, so the holder's quarter turn and 2.6 scale apply to the gun as
        // a whole.
        GameObject* mesh = GameObject::create("Mesh", &weapon->transform());
        characters::addGunLook(*mesh, info, 0);
        // The guns share one spot above the table, so each starts hidden; the list keeps the order
        // of guns().
        weapon->setActive(false);
        demo->weapons.emplace_back(weapon);
    }

    GameObject* canvas = ui::canvas("Democanvas");
    Text* title = ui::text(canvas, "Demotitle", "WEAPON SHOWCASE", ui::kTop, {900, 70}, {0, -60}, 48, menus::kAccent);
    title->bold = true;
    Button* next = menus::menuButton(
        canvas, "Nextweapon", "NEXT WEAPON", ui::kBottomRight, {300, 80}, {-190, 70},
        [d = Ref<DemosceneScript>(demo)] {
            // The script is looked up through the Ref at each click, and a null result makes the
            // click do nothing.
            if (DemosceneScript* s = d.get()) s->NextWeapon();
        },
        menus::kAccent, menus::kAccentText);
    next->gameObject().addComponent<ButtonShortcut>()->keys = {KeyCode::RightArrow, KeyCode::Space};
    Button* spin = menus::menuButton(canvas, "Switchrotation", "TURN ON / OFF", ui::kBottomLeft, {300, 80}, {190, 70},
                                     [d = Ref<DemosceneScript>(demo)] {
                                         if (DemosceneScript* s = d.get()) s->SwitchRotation();
                                     });
    spin->gameObject().addComponent<ButtonShortcut>()->keys = {KeyCode::R};
}

}  // namespace kestrel::content
