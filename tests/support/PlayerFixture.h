#pragma once
// The battle scene with the player landed on a flat floor: for driving the player through
// scripted joystick and keyboard input.
#include "tests/support/GameFixture.h"

namespace kestrel {
class Playercontrol;
class Playermovement;
}

namespace kestrel::testing {

class PlayerTest : public GameTest {
protected:
    void SetUp() override;

    Playercontrol& player();
    Playermovement& movement();
    engine::Vec3 position();
    /// Puts the player at a point (feet) and runs a frame so the capsule settles there.
    void teleport(engine::Vec3 feet);
    /// Holds a key for the given time, then releases it.
    void hold(engine::KeyCode key, float seconds);
    /// Equips the gun and waits until it is ready to fire (and the mode lock has passed).
    void drawGun();

    /// Top of the test floor, a wide level slab under the landing point.
    float floorY = 0.0f;
    engine::Vec3 start{0.0f};
};

}  // namespace kestrel::testing
