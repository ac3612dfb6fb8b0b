/*
 * Puts the player on foot in the battle scene and moves it to a level slab above the terrain,
 * where the input helpers drive it. SetUp's order matters: beforeBattle() runs after the engine is
 * up but before the scene loads, and the player must exist before it can be landed and teleported.
 */
#include "tests/support/PlayerFixture.h"

#include "content/world/Island.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/flight/Startonfoot.h"
#include "game/player/Playercontrol.h"
#include "game/player/Playermovement.h"

namespace kestrel::testing {

using namespace engine;

void startOnFoot(Engine& engine, Vec3 feet) {
    GameObject* spot = GameObject::create("Startonfoot");
    spot->transform().setPosition(feet);
    spot->addComponent<Startonfoot>();
    engine.runFrames(1);
}

Vec3 onFootStart() { return content::island::openGround() + Vec3(0.0f, 0.1f, 0.0f); }

void PlayerTest::SetUp() {
    GameTest::SetUp();
    beforeBattle();
    enter("Mainscene");
    ASSERT_NE(Playercontrol::Obj, nullptr);
    startOnFoot(engine(), onFootStart());
    ASSERT_TRUE(Playercontrol::Obj->IsIntrofinished);
    // A level floor high above the terrain, so speeds and drops measure exactly.
    Vec3 here = position();
    // The slab is 1 thick and centred half a unit below floorY: with here.y at 5, floorY is 45,
    // the centre 44.5 and the top 45.
    floorY = here.y + 40.0f;
    GameObject* floor = GameObject::create("Testfloor");
    floor->transform().setPosition(Vec3(here.x, floorY - 0.5f, here.z));
    floor->addComponent<BoxCollider>(Vec3(300.0f, 1.0f, 300.0f));
    start = Vec3(here.x, floorY, here.z);
    teleport(start);
    frames(10);
}

Playercontrol& PlayerTest::player() { return *Playercontrol::Obj; }
Playermovement& PlayerTest::movement() { return *Playermovement::Obj; }
Vec3 PlayerTest::position() { return player().transform().position(); }

void PlayerTest::teleport(Vec3 feet) {
    auto* body = movement().controller.get();
    // The controller is off while the transform is moved directly, and on again before the frame
    // runs. The 0.01 lift starts the feet just above the surface.
    body->setEnabled(false);
    player().transform().setPosition(feet + Vec3(0.0f, 0.01f, 0.0f));
    body->setEnabled(true);
    frames(1);
}

void PlayerTest::hold(KeyCode key, float s) {
    engine().input().pressKey(key);
    seconds(s);
    engine().input().releaseKey(key);
    frames(1);
}

void PlayerTest::drawGun() {
    player().Changemodenow();
    seconds(2.1f);
}

}  // namespace kestrel::testing
