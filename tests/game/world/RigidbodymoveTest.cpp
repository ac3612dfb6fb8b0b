/*
 * Checks that a mover component turns a joystick's vector into a rigidbody's velocity. The tests
 * write the stick's vector directly, run frames, and read the velocity and the mover's copies of
 * the input. A second case leaves the stick unset and expects the body's velocity to stay as it
 * was.
 */
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/player/Virtualjoystick.h"
#include "game/world/Rigidbodymove.h"
#include "tests/support/GameFixture.h"

namespace kestrel {
namespace {

using namespace engine;

class RigidbodymoveTest : public testing::GameTest {};

TEST_F(RigidbodymoveTest, TheBodyMovesAtFiveTimesTheStick) {
    auto* stick = GameObject::create("Joystick")->addComponent<Virtualjoystick>();
    GameObject* player = GameObject::create("Player");
    player->transform().setPosition(Vec3(0.0f, 10.0f, 0.0f));
    player->addComponent<SphereCollider>(0.5f);
    auto* body = player->addComponent<Rigidbody>();
    GameObject* mover = GameObject::create("Mover");
    // Hidden until both references are set, so the mover becomes active with its stick and body in
    // place.
    mover->setActive(false);
    auto* move = mover->addComponent<Rigidbodymove>();
    move->_controller = stick;
    move->_playerobj = body;
    mover->setActive(true);

    struct Row {
        Vec3 stick;
        Vec3 velocity;
    };
    // Each velocity is the stick times five, so the diagonal (0.6, 0, 0.8) gives (3, 0, 4), which
    // is still 5 m/s. The centred stick must stop the body after the earlier rows moved it.
    const Row rows[] = {
        {Vec3(1, 0, 0), Vec3(5, 0, 0)},
        {Vec3(0, 0, -1), Vec3(0, 0, -5)},
        {Vec3(0.6f, 0, 0.8f), Vec3(3, 0, 4)},
        {Vec3(0, 0, 0), Vec3(0, 0, 0)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.stick.x) + "," + ::testing::PrintToString(row.stick.z));
        stick->inputvector = row.stick;
        frames(1);
        EXPECT_TRUE(math::approxEqual(body->velocity(), row.velocity, 1e-4f));
        EXPECT_EQ(move->Dir, row.stick);
        EXPECT_FLOAT_EQ(move->horizontal, row.stick.x);
        EXPECT_FLOAT_EQ(move->Vertical, row.stick.z);
    }

    // Pushed along x for half a second: it covers 2.5 m (gravity is cancelled every frame).
    stick->inputvector = Vec3(1, 0, 0);
    // One frame passes first so that the measured stretch starts with the body already moving.
    // Then 30 frames at 60 per second and 5 m/s give 2.5 m; the tolerance is a little under two
    // frames of travel.
    frames(1);
    float x = player->transform().position().x;
    frames(30);
    EXPECT_NEAR(player->transform().position().x - x, 2.5f, 0.15f);
}

TEST_F(RigidbodymoveTest, WithoutAStickTheBodyIsLeftAlone) {
    GameObject* player = GameObject::create("Player");
    auto* body = player->addComponent<Rigidbody>();
    // With gravity off, only the mover could change the velocity set below.
    body->setUseGravity(false);
    body->setVelocity(Vec3(0, 0, 2));
    auto* move = GameObject::create("Mover")->addComponent<Rigidbodymove>();
    move->_playerobj = body;
    frames(2);
    EXPECT_TRUE(math::approxEqual(body->velocity(), Vec3(0, 0, 2), 1e-4f));
}

}  // namespace
}  // namespace kestrel
