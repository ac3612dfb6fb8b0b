/*
 * Follows the player's flight through the real battle scene: carried by the transport, jumping,
 * gliding, approaching a surface and landing on foot. Makeplayerjumpnow() starts the glide, and a
 * surface close below or Makeforcezero() starts the approach, which lets the board go and ends
 * steering. Tests usually lift the transport first, since it takes the player along only until the
 * jump. Each flight uses up its scene, so tests with several rows call start() again for every
 * row. Further tests cover the board's crash, the sounds of the jump and the feet on the board.
 */
#include "game/flight/Playerflycontroller.h"

#include "content/world/Island.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/bots/AIplayertargetscript.h"
#include "game/bots/Allitemscontainer.h"
#include "game/flight/Trammovement.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/player/Playermovement.h"
#include "game/world/Poolmanager.h"
#include "tests/game/flight/OrbitRig.h"
#include "tests/support/PlayerFixture.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kestrel {
namespace {

using namespace engine;

// Heading of a direction in degrees (0 along +Z, 90 along +X).
float headingOf(Vec3 d) { return math::kRad2Deg * std::atan2(d.x, d.z); }
// Degrees below the horizontal.
float diveOf(Vec3 d) { return math::kRad2Deg * std::atan2(-d.y, std::hypot(d.x, d.z)); }

// Fixture for tests in the battle scene. The accessors read the static Obj pointers on every call,
// so they follow a reload of the scene; references taken from them should be fetched again after
// start().
class PlayerflycontrollerTest : public testing::GameTest {
protected:
    // The base set-up must come first, as start() needs the engine to enter a scene. Tests that
    // loop over rows reload the scene on top of this.
    void SetUp() override {
        GameTest::SetUp();
        start();
    }

    /// The battle scene afresh, with the player on board.
    void start() {
        // The checks below use ASSERT, which can only return from a void function, so start()
        // reports a failure through the test and not through a result.
        enter("Mainscene");
        ASSERT_NE(Playerflycontroller::Obj, nullptr);
        ASSERT_NE(Trammovement::Obj, nullptr);
    }

    Playerflycontroller& flight() { return *Playerflycontroller::Obj; }
    Playercontrol& player() { return *Playercontrol::Obj; }
    Trammovement& transport() { return *Trammovement::Obj; }
    Transform& body() { return player().transform(); }
    Camera& camera() { return *flight()._maincameraobj; }
    Transform& board() { return flight().Hoverboard->transform(); }

    /// Lifts the transport (and the player it holds) to `height`, clear of everything on the island.
    void fly(float height) {
        // Only the height changes; x and z stay, so the transport keeps its line across the
        // island. The frame afterwards lets the player be carried to the new height, so this is of
        // use only before the jump.
        Transform& t = transport().transform();
        const Vec3 p = t.position();
        t.setPosition(Vec3(p.x, height, p.z));
        frames(1);
    }

    /// Holds the flight joystick in `direction` (x right, y forward), as a finger dragged beyond
    /// its rim. The HUD's jump shows the stick; it is shown here in case it has not.
    void holdStick(Vec2 direction) {
        // The finger goes down at the centre and moves in a later frame, so the stick sees a press
        // followed by a drag. Moving by the full width goes twice as far as the rim: with a width
        // of 200 the rim is 100 away and the finger ends 200 away. Finger 1 stays down until the
        // caller lifts it.
        Virtualjoystick& stick = *UIcontrol::Obj->FlyJoystickref;
        stick.gameObject().setActive(true);
        frames(1);
        const Rect r = screenRect(stick.Bgimage->rect());
        engine().input().touchDown(1, r.center());
        frames(1);
        engine().input().touchMove(1, r.center() + direction * r.width);
        frames(1);
    }

    /// A box of `size` centred at `centre`, turned to `rotation`.
    static GameObject* box(Vec3 centre, Vec3 size, Quat rotation = math::kIdentity) {
        GameObject* g = GameObject::create("Testbox");
        g->transform().setPositionAndRotation(centre, rotation);
        g->addComponent<BoxCollider>(size);
        return g;
    }

    /// Runs up to `limit` seconds until `done` holds.
    template <typename F>
    bool within(float limit, F&& done) {
        // The condition is tested before any time runs, so one that already holds costs nothing.
        // Otherwise it is noticed up to about 0.1 s late, and the test after the loop covers the
        // last slice.
        for (float t = 0.0f; t < limit; t += 0.1f) {
            if (done()) return true;
            seconds(0.1f);
        }
        return done();
    }
};

TEST_F(PlayerflycontrollerTest, TheStickSetsDiveBankAndViewButNeverTheHeading) {
    struct Row {
        const char* stick;
        std::optional<Vec2> direction;
        float dive, bank, fieldOfView;
    };
    // The dive follows 25 + 25 * y: 50 fully forward, 25 centred, 0 pulled back. The bank is -20 *
    // x, and the view widens from 60 to 90 only in the forward row. No direction means no touch at
    // all.
    const Row rows[] = {
        {"fully forward", Vec2(0.0f, 1.0f), 50.0f, 0.0f, 90.0f}, {"centred", std::nullopt, 25.0f, 0.0f, 60.0f},
        {"pulled back", Vec2(0.0f, -1.0f), 0.0f, 0.0f, 60.0f},   {"right", Vec2(1.0f, 0.0f), 25.0f, -20.0f, 60.0f},
        {"left", Vec2(-1.0f, 0.0f), 25.0f, 20.0f, 60.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stick);
        start();
        fly(1500.0f);
        // Taken before the stick and the jump, as the value that both the course and the body must
        // still have at the end.
        const float heading = body().eulerAngles().y;
        if (row.direction) holdStick(*row.direction);
        flight().Makeplayerjumpnow();
        // Long enough for dive, bank and view to settle. The start at 1500 leaves room for it, and
        // the next check confirms that the approach has not begun and the stick still counts.
        seconds(7.0f);
        ASSERT_FALSE(flight().Stopcontrolnow);
        const Vec3 velocity = flight()._playerrigidbody->velocity();
        EXPECT_NEAR(math::length(velocity), 50.0f * flight()._playerrigidbody->mass(), 1e-3f);
        EXPECT_NEAR(diveOf(velocity), row.dive, 0.1f);
        // Euler angles may come back a full turn away, such as 340 for -20, so the difference is
        // taken as an angle.
        EXPECT_NEAR(math::deltaAngle(body().eulerAngles().z, row.bank), 0.0f, 0.1f);
        EXPECT_NEAR(camera().fieldOfView, row.fieldOfView, 0.1f);
        EXPECT_NEAR(math::deltaAngle(headingOf(velocity), heading), 0.0f, 0.1f);
        EXPECT_NEAR(math::deltaAngle(body().eulerAngles().y, heading), 0.0f, 0.1f);
        // Lifts the finger that holdStick() left down, so that the next row begins with the stick
        // free.
        engine().input().touchUp(1, Vec2(0.0f));
    }
}

TEST_F(PlayerflycontrollerTest, ARoofRightBelowTheJumpStartsTheApproachOnTheFirstFlyingStep) {
    fly(600.0f);
    // Placed after fly(), because it is measured from the body's new position. The box is 1 thick,
    // so its top lies 29.5 below the player.
    box(body().position() - Vec3(0.0f, 30.0f, 0.0f), Vec3(60.0f, 1.0f, 60.0f));
    // Lined up so that the frame after the jump runs exactly one step, which is then the first
    // flying step. Without this the frame might run none and nothing would have been decided yet.
    testing::alignToSteps(engine());
    flight().Makeplayerjumpnow();
    frames(1);
    ASSERT_EQ(engine().physicsStepsLastFrame(), 1);
    EXPECT_TRUE(flight().Stopcontrolnow);
    EXPECT_EQ(flight()._playerrigidbody->mass(), Playerflycontroller::kApproachMass);
    EXPECT_EQ(flight()._playerrigidbody->drag(), 0.0f);
    // The board is let go: on its own, falling free, flying on.
    EXPECT_EQ(board().parent(), nullptr);
    EXPECT_FALSE(flight().Hoverboardobj->isKinematic());
    EXPECT_TRUE(flight().Hoverboardobj->useGravity());
    EXPECT_TRUE(flight()._hoverboardscriptref->Movenow);
}

TEST_F(PlayerflycontrollerTest, AfterTheApproachHasBegunTheStickDoesNothing) {
    fly(1500.0f);
    flight().Makeplayerjumpnow();
    seconds(1.0f);
    // Starts the approach directly, with no surface near. The frame after it lets the change take
    // hold before angles, view and velocity are recorded for comparison.
    flight().Makeforcezero();
    frames(1);
    const Vec3 angles = body().eulerAngles();
    const float view = camera().fieldOfView;
    const Vec3 course = flight()._playerrigidbody->velocity();
    holdStick(Vec2(1.0f, 1.0f));
    seconds(1.0f);
    EXPECT_TRUE(math::approxEqual(body().eulerAngles(), angles, 0.01f));
    EXPECT_EQ(camera().fieldOfView, view);
    // No velocity imposed any more: the body keeps its course across and drops under gravity.
    const Vec3 now = flight()._playerrigidbody->velocity();
    EXPECT_NEAR(now.x, course.x, 0.01f);
    EXPECT_NEAR(now.z, course.z, 0.01f);
    // The second after the recording must add more than 8 of downward speed, which a velocity
    // still set by the glide would not allow.
    EXPECT_LT(now.y, course.y - 8.0f);
}

// Adds nothing to the fixture; the separate name lets the landing tests be listed and filtered as
// their own suite.
class LandingTest : public PlayerflycontrollerTest {};

// Both ways to the ground, a real glide and a direct start on foot, must end in the same state, so
// one set of checks serves both rows.
TEST_F(LandingTest, LandingHandsOverToOnFootPlay) {
    struct Row {
        const char* how;
        bool glide;
    };
    const Row rows[] = {{"gliding onto a roof", true}, {"starting on foot", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        start();
        // Checked before the landing, so that finding no rigid body and no capsule afterwards
        // proves they were removed and not absent from the start.
        Rigidbody* flightBody = flight()._playerrigidbody.get();
        CapsuleCollider* capsule = flight()._capsulecolliderref.get();
        ASSERT_NE(flightBody, nullptr);
        ASSERT_NE(capsule, nullptr);
        if (row.glide) {
            fly(600.0f);
            // The roof is 200 wide because the player travels forward while dropping towards it
            // and must still come down on it.
            box(body().position() - Vec3(0.0f, 30.0f, 0.0f), Vec3(200.0f, 1.0f, 200.0f));
            flight().Makeplayerjumpnow();
            ASSERT_TRUE(within(10.0f, [&] { return player().IsIntrofinished; }));
        } else {
            testing::startOnFoot(engine(), testing::onFootStart());
        }
        frames(1);  // the removals are done at the frame's end
        EXPECT_TRUE(player().IsStartintro);
        EXPECT_TRUE(player().IsIntrofinished);
        EXPECT_FALSE(flight().enabled());
        EXPECT_TRUE(flight()._charactercontrollerref->enabled());
        EXPECT_EQ(body().gameObject().getComponent<Rigidbody>(), nullptr);
        EXPECT_EQ(body().gameObject().getComponent<CapsuleCollider>(), nullptr);
        EXPECT_EQ(camera().farClipPlane, 300.0f);
        EXPECT_EQ(RenderSettings::fog().startDistance, 50.0f);
        EXPECT_EQ(RenderSettings::fog().endDistance, 300.0f);
        const auto& enemies = Allitemscontainer::Obj->Allenemies;
        ASSERT_NE(playerTracker(), nullptr);
        // Exactly one entry: the player's tracker must be in the list of enemies after landing,
        // but not added twice.
        EXPECT_EQ(std::count_if(enemies.begin(), enemies.end(),
                                [&](const Ref<GameObject>& e) { return e.get() == &playerTracker()->gameObject(); }),
                  1);
        EXPECT_TRUE(UIcontrol::Obj->Playercontroset->activeInHierarchy());
        EXPECT_FALSE(UIcontrol::Obj->Playerflycontrols->activeInHierarchy());
        EXPECT_TRUE(transport().Dontfollowplayernow);
        // The glide pitches and banks the body, so both angles must be back at zero for walking.
        // The heading is left open.
        EXPECT_NEAR(body().eulerAngles().x, 0.0f, 1e-3f);
        EXPECT_NEAR(body().eulerAngles().z, 0.0f, 1e-3f);
        // Standing, and no board left on the feet.
        seconds(1.0f);
        EXPECT_TRUE(Playermovement::Obj->controller->isGrounded());
        // Either outcome will do: the board may be hidden, or still visible as long as it no
        // longer hangs on the body.
        EXPECT_FALSE(board().gameObject().activeInHierarchy() && board().isChildOf(body()));
    }
}

// Nothing presses jump here, so the transport's own countdown has to do it. The extra second
// allows for the polling and for the frame in which the jump happens.
TEST_F(LandingTest, WithNoInputTheCountdownDropsThePlayerWhoGlidesLandsAndStands) {
    ASSERT_TRUE(within(transport().Autodivetimervalue + 1.0f, [&] { return player().IsStartintro; }));
    EXPECT_FALSE(flight().Stopcontrolnow);
    seconds(1.0f);
    EXPECT_EQ(flight().Ver, 0.0f);
    // With no finger on the stick the dive is 25, the same as in the centred row of the stick
    // test.
    EXPECT_EQ(flight().Rot.x, 25.0f);
    ASSERT_TRUE(within(60.0f, [&] { return player().IsIntrofinished; }));
    seconds(1.0f);
    EXPECT_TRUE(Playermovement::Obj->controller->isGrounded());
    EXPECT_TRUE(UIcontrol::Obj->Playercontroset->activeInHierarchy());
}

// Long enough to look around and steer for a spot, on lines across the transport's range.
TEST_F(LandingTest, AGlideFromTheTransportWithNoInputLastsTwentyToFortySeconds) {
    struct Row {
        const char* line;
        float z;
    };
    const Row rows[] = {{"southernmost", 100.0f}, {"middle", 500.0f}, {"northern", 900.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        start();
        Transform& t = transport().transform();
        // Moves only the line on which the transport crosses the island; its height and its place
        // along x stay, so the rows differ in z alone.
        t.setPosition(Vec3(t.position().x, t.position().y, row.z));
        ASSERT_TRUE(within(transport().Autodivetimervalue + 1.0f, [&] { return player().IsStartintro; }));
        // Both the jump and the landing are noticed up to about 0.1 s late, so the measured glide
        // is off by no more than that, little against limits of 20 and 40.
        const float jumped = Time::time();
        ASSERT_TRUE(within(60.0f, [&] { return player().IsIntrofinished; }));
        const float glide = Time::time() - jumped;
        EXPECT_GE(glide, 20.0f);
        EXPECT_LE(glide, 40.0f);
        // Down on the island, not in the sea.
        EXPECT_GT(body().position().y, content::island::kSeaLevel + 1.0f);
    }
}

TEST_F(PlayerflycontrollerTest, TheReleasedBoardFliesOnAndCrashesWithThePoolEffect) {
    struct Row {
        const char* pool;
        bool present;
    };
    const Row rows[] = {{"with the pool", true}, {"without the pool", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pool);
        start();
        // Destroyed before the flight, with a frame for the removal, so that the static pointer is
        // already null when the board crashes.
        if (!row.present) {
            GameObject::destroy(&Poolmanager::Obj->gameObject());
            frames(1);
            ASSERT_EQ(Poolmanager::Obj, nullptr);
        }
        fly(1500.0f);
        flight().Makeplayerjumpnow();
        seconds(1.0f);
        flight().Makeforcezero();
        // The velocity is compared after a single known step. If gravity is about 9.8, a step of
        // 0.02 s adds just under 0.2, which is why the tolerance below is 0.2 around a speed of 60
        // * 0.5 = 30.
        testing::alignToSteps(engine());
        frames(1);
        Hoverboardscript& script = *flight()._hoverboardscriptref;
        const Vec3 course = script.Boarddirobj->transform().forward();
        // Set before the step, which adds a step of gravity.
        EXPECT_LT(math::distance(script.Hoverboardobj->velocity(), course * 60.0f * 0.5f), 0.2f);
        // Nose up by 10 degrees from the dive it had.
        EXPECT_NEAR(diveOf(course), diveOf(body().forward()) - 10.0f, 0.1f);

        // A wall across its course, 10 units on.
        const Vec3 wallFace = board().position() + course * 10.0f;
        // The box is 2 thick and turned along the course, so a centre 1 beyond the face puts its
        // near side exactly at wallFace. At a speed of 30 the 10 units take about a third of a
        // second, well within the limit of 2.
        box(wallFace + course * 1.0f, Vec3(30.0f, 30.0f, 2.0f), math::lookRotation(course));
        ASSERT_TRUE(within(2.0f, [&] { return !board().gameObject().activeInHierarchy(); }));
        EXPECT_FALSE(script.Movenow);
        GameObject* effect = GameObject::find("Boardcrash(Clone)");
        if (row.present) {
            ASSERT_NE(effect, nullptr);
            EXPECT_TRUE(effect->activeInHierarchy());
            // Only the distance along the course is checked: the effect must lie in the plane of
            // the wall's near side, wherever on it the board struck.
            EXPECT_NEAR(math::dot(effect->transform().position() - wallFace, course), 0.0f, 0.01f);
        } else {
            // Without the pool the crash must still hide the board and stop it, as checked above,
            // just with no effect in the scene.
            EXPECT_EQ(effect, nullptr);
        }
    }
}

TEST_F(PlayerflycontrollerTest, LeftControlOrTheJumpOperationLeavesTheTransport) {
    struct Row {
        const char* how;
        bool key;
    };
    const Row rows[] = {{"Left Control", true}, {"the jump operation", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.how);
        start();
        fly(1500.0f);
        seconds(1.0f);
        // Carried: held still at the drop point.
        EXPECT_TRUE(flight().Playerrigidbody->isKinematic());
        // Transport and player may be one frame's movement apart, depending on which was updated
        // first, so that much is allowed.
        EXPECT_LT(math::distance(body().position(), transport().Playerpos->transform().position()),
                  Trammovement::kStepPerFrame + 1e-3f);
        if (row.key) {
            // The key is held for one whole frame so that a per-frame poll sees it, then released.
            // The direct call needs no such frame; both paths then share the one below.
            engine().input().pressKey(KeyCode::LeftControl);
            frames(1);
            engine().input().releaseKey(KeyCode::LeftControl);
        } else {
            flight().Makeplayerjumpnow();
        }
        frames(1);
        EXPECT_TRUE(player().IsStartintro);
        EXPECT_FALSE(flight().Playerrigidbody->isKinematic());
        EXPECT_TRUE(transport().Dontfollowplayernow);
        // Gliding on along the transport's line, a little faster and dropping.
        seconds(2.0f);
        // While carried, the player stayed within one frame's movement of the drop point, so a gap
        // of more than 5 shows the two have parted.
        EXPECT_GT(math::distance(body().position(), transport().Playerpos->transform().position()), 5.0f);
    }
}

TEST_F(PlayerflycontrollerTest, TheJumpCallsOutAndTheBoardLaunchesHalfASecondLater) {
    fly(1500.0f);
    AudioSource& voice = *Playermovement::Obj->Hurtsoundsource;
    flight().Makeplayerjumpnow();
    EXPECT_EQ(voice.clip, Playermovement::Obj->Jumpoutsound);
    EXPECT_TRUE(voice.isPlaying());
    // The launch is due 0.5 s after the jump; the 0.1 s on top keeps the check clear of the exact
    // moment.
    seconds(0.6f);
    EXPECT_EQ(voice.clip, Playermovement::Obj->Hoverboardlaunch);
    EXPECT_TRUE(voice.isPlaying());
    // A second call (the countdown after the button) changes nothing.
    flight().Makeplayerjumpnow();
    // A jump carried out again would have put the call-out clip back on the source.
    EXPECT_EQ(voice.clip, Playermovement::Obj->Hoverboardlaunch);
}

TEST_F(PlayerflycontrollerTest, TheBoardsLaunchAndItsFireSoundTogether) {
    fly(1500.0f);
    AudioSource& voice = *Playermovement::Obj->Hurtsoundsource;
    const float launch = Playermovement::Obj->Hoverboardlaunch->length();
    const float fire = Playermovement::Obj->Horverboardfire->length();
    // The fire is told apart by outlasting the launch.
    ASSERT_GT(fire, launch + 0.2f);
    flight().Makeplayerjumpnow();
    seconds(0.6f);
    // The launch is the source's clip, started at 0.5 s: the fire did not take its place.
    EXPECT_EQ(voice.clip, Playermovement::Obj->Hoverboardlaunch);
    // At 0.6 s after the jump a clip started at 0.5 s has played for 0.1 s.
    EXPECT_NEAR(voice.time(), 0.1f, 0.02f);
    // Past the launch's end the source still sounds: the fire, over it, runs its full length.
    seconds(launch);
    // The source's own clip has run out and its position rests at the end, so the sound still
    // playing must be the one laid over it.
    EXPECT_EQ(voice.time(), launch);
    EXPECT_TRUE(voice.isPlaying());
    // Counted from the launch, 0.1 + launch + (fire - launch - 0.15) is 0.05 s before the fire
    // ends, so it must still sound. The next 0.2 s go 0.15 s past its end, where the source must
    // be silent.
    seconds(fire - launch - 0.15f);
    EXPECT_TRUE(voice.isPlaying());
    seconds(0.2f);
    EXPECT_FALSE(voice.isPlaying());
}

TEST_F(PlayerflycontrollerTest, TheFeetStandOnTheBoardWhileGliding) {
    fly(1500.0f);
    flight().Makeplayerjumpnow();
    seconds(1.0f);
    Animator& anim = *flight()._playeranim;
    struct Row {
        const char* foot;
        HumanBone bone;
        GameObject* anchor;
    };
    // Each foot bone is paired with its anchor, so that a swap of left and right would fail as
    // well.
    const Row rows[] = {{"left", HumanBone::LeftFoot, flight().Leftfoot.get()},
                        {"right", HumanBone::RightFoot, flight().Rightfoot.get()}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.foot);
        // Compared in world space after a second of gliding, so body, board and feet must have
        // moved together to stay within 0.02.
        EXPECT_LT(math::distance(anim.getBoneTransform(row.bone)->position(), row.anchor->transform().position()),
                  0.02f);
    }
}

}  // namespace
}  // namespace kestrel
