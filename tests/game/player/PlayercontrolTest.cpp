/*
 * Drives the player on foot through its actions, such as drawing, firing, reloading, zooming,
 * changing stance and throwing, and checks what follows. Many actions start a timed sequence, so a
 * test calls one and then looks just before and just after the moment a change is due. The results
 * are spread over the player's own flags, the current gun in WeaponManger::myScript, the HUD in
 * UIcontrol::Obj and the camera reached through _Camfollowref. Zooming needs the gun in hand,
 * while Firenow() draws it by itself.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/flight/Camfollow.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/player/Playermovement.h"
#include "game/weapons/Grenade.h"
#include "game/weapons/WeaponManger.h"
#include "game/world/Poolmanager.h"
#include "tests/support/PlayerFixture.h"

namespace kestrel {
namespace {

using namespace engine;

class PlayercontrolTest : public testing::PlayerTest {};

TEST_F(PlayercontrolTest, LandingSetsUpThePlayerOnFoot) {
    Playercontrol& p = player();
    EXPECT_TRUE(p.IsIdle);
    EXPECT_EQ(p.Currentplayerstate, Normal);
    ASSERT_TRUE(p.Chest && p.head);
    EXPECT_EQ(p.Gundamagevalue, 15);
    ASSERT_NE(WeaponManger::myScript, nullptr);
    // The gun carries its own copy of the damage figure, which has to agree with the player's.
    EXPECT_EQ(WeaponManger::myScript->Applydamagevalue, 15);
    EXPECT_EQ(&WeaponManger::myScript->gameObject(), p.Allguns[0].get());
    EXPECT_TRUE(p.Gunsatspine[0]->activeSelf());
    EXPECT_FALSE(p.Gunsinhands[0]->activeSelf());
    EXPECT_FALSE(p.Allguns[1]->activeSelf());
    EXPECT_EQ(p._Anim->layerWeight(3), 1.0f);
}

// One call starts three clocks: the gun moves from back to hand at about 0.5 s, firing is possible
// at 1.5 s, and another change is accepted at 2 s. IsEquippedweapon flips at once, so it tells
// where the change is heading and not that it is done.
TEST_F(PlayercontrolTest, WeaponModeTakesOneAndAHalfSecondsAndLocksForTwo) {
    Playercontrol& p = player();
    p.Changemodenow();
    EXPECT_TRUE(p.IsEquippedweapon);
    EXPECT_TRUE(p.IsChangemodeinitialted);
    seconds(0.45f);
    EXPECT_TRUE(p.Gunsatspine[0]->activeSelf());  // still reaching for it
    seconds(0.1f);
    EXPECT_TRUE(p.Gunsinhands[0]->activeSelf());
    EXPECT_FALSE(p.Gunsatspine[0]->activeSelf());
    seconds(0.9f);  // 1.45 s
    EXPECT_FALSE(p.Isreadytofire);
    p.Changemodenow();  // inside the transition and the lock: ignored
    EXPECT_TRUE(p.IsEquippedweapon);
    seconds(0.1f);  // 1.55 s
    EXPECT_TRUE(p.Isreadytofire);
    EXPECT_FALSE(p.IsChangemodeinitialted);
    // The change itself is over at 1.55 s, so this call can be refused by the 2 s lock alone.
    p.Changemodenow();  // still inside the 2 s lock
    EXPECT_TRUE(p.IsEquippedweapon);
    seconds(0.5f);  // 2.05 s
    p.Changemodenow();
    EXPECT_FALSE(p.IsEquippedweapon);
    seconds(1.6f);
    EXPECT_FALSE(p.Isreadytofire);
    EXPECT_TRUE(p.Gunsatspine[0]->activeSelf());
}

TEST_F(PlayercontrolTest, FireDrawsTheGunThenShootsWhileHeld) {
    Playercontrol& p = player();
    WeaponManger& gun = *WeaponManger::myScript;
    p.Firenow();
    EXPECT_TRUE(p.IsEquippedweapon);
    seconds(1.45f);
    EXPECT_EQ(gun.FiredBullets, 0);
    seconds(0.1f);
    int first = gun.FiredBullets;
    // The fire request outlives the draw: with no second call, the first shot falls within 0.05 s
    // of the gun being ready.
    EXPECT_EQ(first, 1);
    seconds(1.0f);
    EXPECT_NEAR(gun.FiredBullets - first, 10, 1);  // the gun's own rate: 0.1 s a shot
    EXPECT_TRUE(p.IsShooting);
    EXPECT_TRUE(p._Camfollowref->Cameranimator->getBool("IsFiring"));
    p.Stopfire();
    int stopped = gun.FiredBullets;
    // 10 frames are 0.167 s, longer than the 0.1 s between shots, so a gun still firing would have
    // added one.
    frames(10);
    EXPECT_EQ(gun.FiredBullets, stopped);
    EXPECT_FALSE(p._Camfollowref->Cameranimator->getBool("IsFiring"));
}

// Holding fire shakes the view by no more than a couple of centimetres and narrows it only a
// little; the aim never moves, and every shot lands on the point the crosshair showed.
TEST_F(PlayercontrolTest, HoldingFireKeepsTheAimAndTheShotsLandUnderTheCrosshair) {
    Playercontrol& p = player();
    drawGun();
    seconds(2.0f);
    WeaponManger& gun = *WeaponManger::myScript;
    Camera& camera = *p._Camfollowref->_cameraobj;
    const Transform& view = camera.transform();
    // Copies taken before the burst, to measure against. The view above is a reference and goes on
    // following the camera.
    const Vec3 from = view.position(), aim = view.forward();
    // Something to shoot at, 20 m along the aim.
    GameObject* wall = GameObject::create("Testwall");
    wall->transform().setPositionAndRotation(from + aim * 20.0f, math::lookRotation(aim));
    wall->addComponent<BoxCollider>(Vec3(20.0f, 20.0f, 0.2f));
    frames(1);
    RaycastHit under;
    // Uses the gun's own layer mask, so the ray can meet the same things as a shot. Fatal on a
    // miss, because the hit point is the reference for the shots below.
    ASSERT_TRUE(Physics::raycast(view.position(), view.forward(), under, 100.0f, int(gun.layerMask)));
    const Vec3 crosshairPoint = under.point;

    p.Firenow();
    int shots = gun.FiredBullets;
    // Starting values that the first frame replaces: the maxima grow from 0 and the minimum falls
    // from 180 degrees.
    float furthest = 0.0f, widest = 0.0f, narrowest = 180.0f;
    // 120 frames are 2 s, about 20 shots at 0.1 s each, which leaves room above the 10 demanded
    // below.
    for (int i = 0; i < 120; ++i) {
        frames(1);
        widest = std::max(widest, math::angle(view.forward(), aim));
        furthest = std::max(furthest, math::distance(view.position(), from));
        narrowest = std::min(narrowest, camera.fieldOfView);
        // The gun's hit belongs to its latest shot, so it is compared in frames where the count
        // has changed.
        if (gun.FiredBullets != shots) {
            // A tenth of a bot's width, 20 m off: the shake's own few centimetres.
            EXPECT_LT(math::distance(gun.hit.point, crosshairPoint), 0.1f) << "shot " << gun.FiredBullets;
        }
        shots = gun.FiredBullets;
    }
    p.Stopfire();
    EXPECT_GT(shots, 10);
    EXPECT_LT(widest, 0.2f) << "degrees the aim moved";
    EXPECT_LT(furthest, 0.05f) << "metres the camera shook";
    EXPECT_GT(narrowest, 50.0f) << "field of view while firing";
}

TEST_F(PlayercontrolTest, StanceMemoryReturnsToTheStanceLeft) {
    Playercontrol& p = player();
    p.Pronenow();
    // Crouching from prone remembers prone. Leaving the crouch goes back there and not to
    // standing, and resets the memory to Normal.
    p.Crouchnow();
    EXPECT_EQ(p.Previousplayerstate, Prone);
    p.CheckIdlefunc();  // the crouch toggle switched off
    EXPECT_EQ(p.Currentplayerstate, Prone);
    EXPECT_EQ(p.Previousplayerstate, Normal);
    struct Row {
        void (Playercontrol::*enter)();
        int state;
        float cameraHeight;
    };
    // The loop begins while the player is prone, so its first row also shows that standing up
    // clears the Isprone flag.
    for (Row row : {Row{&Playercontrol::Idlenow, Normal, 4.0f}, Row{&Playercontrol::Crouchnow, Crouch, 3.0f},
                    Row{&Playercontrol::Pronenow, Prone, 2.0f}}) {
        SCOPED_TRACE(row.state);
        (p.*row.enter)();
        EXPECT_EQ(p.Currentplayerstate, row.state);
        EXPECT_EQ(p.Camyoffsetval, row.cameraHeight);
        EXPECT_EQ(p._Anim->getBool("Isprone"), row.state == Prone);
    }
}

TEST_F(PlayercontrolTest, DeathShowsTheLossPageAndLaterHitsAreIgnored) {
    Playercontrol& p = player();
    p.Health = 25.0f;
    p.Checkhealth(30);
    EXPECT_TRUE(p.Isdead);
    // Health isn't held at zero: 25 - 30 = -5. The second hit would give -35 if it still counted.
    EXPECT_EQ(p.Health, -5.0f);
    EXPECT_EQ(UIcontrol::Obj->Levelstatstext->text, "YOU LOST");
    EXPECT_TRUE(p._playermovementref->Hurtsoundsource->isPlaying());
    p.Checkhealth(30);
    EXPECT_EQ(p.Health, -5.0f);
}

TEST_F(PlayercontrolTest, HitsWhilePausedDoNothingAndTheHurtSoundIsNotRestarted) {
    Playercontrol& p = player();
    UIcontrol::IsgamePaused = true;
    p.Checkhealth(10);
    EXPECT_EQ(p.Health, 100.0f);
    UIcontrol::IsgamePaused = false;
    p.Checkhealth(10);
    AudioSource& voice = *p._playermovementref->Hurtsoundsource;
    frames(3);
    // The position within the sound after 3 frames. A restart on the next hit would throw it back
    // to the beginning and below this value.
    float into = voice.time();
    p.Checkhealth(10);
    // Two of the three hits count, 100 - 10 - 10 = 80, and the bar shows 80 of 100 as 0.8.
    EXPECT_EQ(p.Health, 80.0f);
    EXPECT_GE(voice.time(), into);  // still the first cry
    EXPECT_FLOAT_EQ(UIcontrol::Obj->Healthvalue->fillAmount(), 0.8f);
}

TEST_F(PlayercontrolTest, ReloadTakesTheZoomAwayAndGivesItBack) {
    Playercontrol& p = player();
    drawGun();
    p.Zoombuttonclicked();
    EXPECT_TRUE(p.IsZoom);
    EXPECT_EQ(p.Camzoffsetval, 2.0f);
    p.Reloadnow();
    EXPECT_FALSE(p.IsZoom);
    EXPECT_TRUE(p.IsReloading);
    // The reload is due to end at 2.5 s, between this look and the next. The zoom then returns
    // without another click.
    seconds(2.45f);
    EXPECT_FALSE(p.IsZoom);
    seconds(0.1f);
    EXPECT_TRUE(p.IsZoom);
    EXPECT_FALSE(p.IsReloading);
    EXPECT_EQ(WeaponManger::myScript->FiredBullets, 0);
}

TEST_F(PlayercontrolTest, ZoomShowsTheScopeAfterAQuarterSecondUnlessUndone) {
    Playercontrol& p = player();
    Camera& camera = *p._Camfollowref->_cameraobj;
    GameObject& scope = UIcontrol::Obj->Sniperscope->gameObject();
    GameObject& crosshair = UIcontrol::Obj->Crosshair->gameObject();
    p.Zoombuttonclicked();  // gun on the back: nothing
    EXPECT_FALSE(p.IsZoom);
    drawGun();
    ASSERT_TRUE(p.Issnipergun);  // every gun zooms through its scope picture
    p.Zoombuttonclicked();
    // The crosshair goes at once, but the scope and the camera's mask follow at 0.25 s, between
    // the next two looks.
    EXPECT_FALSE(crosshair.activeSelf());
    seconds(0.2f);
    EXPECT_FALSE(scope.activeSelf());
    seconds(0.1f);
    EXPECT_TRUE(scope.activeSelf());
    EXPECT_EQ(camera.cullingMask, p.Zoomcameramask);
    seconds(1.0f);
    EXPECT_LT(camera.fieldOfView, 50.0f);  // the first gun magnifies through the scope too
    p.Zoombuttonclicked();
    EXPECT_FALSE(scope.activeSelf());
    EXPECT_TRUE(crosshair.activeSelf());
    EXPECT_EQ(camera.cullingMask, p.Normalcammask);
    // Zoomed and undone within 0.25 s: the scope stays away.
    p.Zoombuttonclicked();
    // 5 frames are about 0.08 s, so the zoom is undone while the scope is still pending. The wait
    // afterwards runs past its due time to show that it was called off.
    frames(5);
    p.Zoombuttonclicked();
    seconds(0.5f);
    EXPECT_FALSE(scope.activeSelf());
    EXPECT_EQ(camera.cullingMask, p.Normalcammask);
}

TEST_F(PlayercontrolTest, GrenadeTimingsStandingAndProne) {
    struct Row {
        const char* what;
        bool prone;
        bool pool;
        // Both times are in seconds from the call to Throwgrenade(): when the grenade leaves the
        // hand, and when firing is allowed again.
        float throwAt;
        float suppressed;
    };
    drawGun();
    const Row rows[] = {
        {"standing", false, true, 0.5f, 1.0f},
        {"prone", true, true, 2.0f, 3.5f},
        // Without a pool nothing leaves the hand, but the throw still ends, so the next can come.
        {"standing, no pool", false, false, 0.5f, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Playercontrol& p = player();
        // The pool isn't rebuilt afterwards, so the row without it has to stay last.
        if (!row.pool && Poolmanager::Obj) {
            GameObject::destroy(&Poolmanager::Obj->gameObject());
            frames(1);
        }
        UIcontrol::Obj->Totalgrenadescollected = 3;
        row.prone ? p.Pronenow() : p.Idlenow();
        p.Throwgrenade();
        EXPECT_TRUE(p.Isthrowinggrenade);
        EXPECT_TRUE(p.Isfiremoderestricted);
        seconds(row.throwAt - 0.05f);
        EXPECT_TRUE(p.Isthrowinggrenade);
        // Must neither spend a second grenade nor start the throw again: the count below is 2, not
        // 1.
        p.Throwgrenade();  // a throw is running: ignored
        int waited = 0;
        // Steps frame by frame to catch the release itself, so the speed and direction are read
        // before gravity has bent the flight. The limit of 12 keeps a throw that doesn't end from
        // hanging the test.
        while (p.Isthrowinggrenade && waited < 12) {
            frames(1);
            ++waited;
        }
        EXPECT_FALSE(p.Isthrowinggrenade);
        EXPECT_LE(waited, 6);  // within 0.1 s of the due time
        EXPECT_EQ(UIcontrol::Obj->Totalgrenadescollected, row.pool ? 2 : 3);
        if (row.pool) {
            EXPECT_EQ(UIcontrol::Obj->Avalialbegrenadestext->text, "2");
            ASSERT_TRUE(p.Grenadeobj);
            EXPECT_TRUE(p.Grenadeobj->getComponent<Grenade>()->Thrownbyplayer);
            Vec3 v = p.Grenadeobj->getComponent<Rigidbody>()->velocity();
            EXPECT_NEAR(math::length(v), 15.0f, 0.5f);  // launched at 15 units a second
            Vec3 aim = p._Camfollowref->_cameraobj->transform().forward();
            EXPECT_LT(math::angle(v, aim), 2.0f);
        }
        // Takes off the frames already waited, so that this point is 0.05 s after the due time
        // however long the loop ran. For the standing throw the three looks then fall at 0.55,
        // 0.95 and 1.1 s, round the 1 s at which firing returns.
        seconds(0.1f - float(waited) / 60.0f);
        EXPECT_TRUE(p.Isfiremoderestricted);
        seconds(row.suppressed - row.throwAt - 0.1f);
        EXPECT_TRUE(p.Isfiremoderestricted);
        seconds(0.15f);
        EXPECT_FALSE(p.Isfiremoderestricted);
    }
}

}  // namespace
}  // namespace kestrel
