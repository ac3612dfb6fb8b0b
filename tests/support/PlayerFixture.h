#pragma once
// The battle scene with the player landed on a flat floor (skipping the drop): for driving the player through
// scripted joystick and keyboard input.
#include "tests/support/GameFixture.h"

namespace kestrel {
class Playercontrol;
class Playermovement;
}  // namespace kestrel

namespace kestrel::testing {

/// Lands the player at `feet` at once, as a scene that skips the drop does (a Startonfoot
/// object there), and runs the frame that does it.
void startOnFoot(engine::Engine& engine, engine::Vec3 feet);
/// Where the battle scene's player lands when a test starts it on foot: the island's open middle.
engine::Vec3 onFootStart();

class PlayerTest : public GameTest {
protected:
    void SetUp() override;
    /// Runs before the battle scene is entered (saved progress for the battle to read).
    virtual void beforeBattle() {}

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
