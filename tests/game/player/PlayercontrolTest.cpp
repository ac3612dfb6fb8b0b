#include "engine/render/Camera.h"
#include "game/flight/Camfollow.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "game/player/Playermovement.h"
#include "game/weapons/WeaponManger.h"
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
    EXPECT_EQ(WeaponManger::myScript->Applydamagevalue, 15);
    EXPECT_EQ(&WeaponManger::myScript->gameObject(), p.Allguns[0].get());
    EXPECT_TRUE(p.Gunsatspine[0]->activeSelf());
    EXPECT_FALSE(p.Gunsinhands[0]->activeSelf());
    EXPECT_FALSE(p.Allguns[1]->activeSelf());
    EXPECT_EQ(p._Anim->layerWeight(3), 1.0f);
}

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
    p.Changemodenow();  // still inside the 2 s lock
    EXPECT_TRUE(p.IsEquippedweapon);
    seconds(0.5f);  // 2.05 s
    p.Changemodenow();
    EXPECT_FALSE(p.IsEquippedweapon);
    seconds(1.6f);
    EXPECT_FALSE(p.Isreadytofire);
    EXPECT_TRUE(p.Gunsatspine[0]->activeSelf());
}

TEST_F(PlayercontrolTest, FireDrawsTheGunThenShootsEveryFrame) {
    Playercontrol& p = player();
    WeaponManger& gun = *WeaponManger::myScript;
    p.Firenow();
    EXPECT_TRUE(p.IsEquippedweapon);
    seconds(1.45f);
    EXPECT_EQ(gun.Firerequests, 0);
    seconds(0.1f);
    int first = gun.Firerequests;
    EXPECT_GE(first, 1);
    frames(10);
    EXPECT_EQ(gun.Firerequests, first + 10);
    EXPECT_TRUE(p.IsShooting);
    EXPECT_TRUE(p._Camfollowref->Cameranimator->getBool("IsFiring"));
    p.Stopfire();
    frames(1);
    EXPECT_EQ(gun.Firerequests, first + 10);
    EXPECT_FALSE(p._Camfollowref->Cameranimator->getBool("IsFiring"));
}

TEST_F(PlayercontrolTest, StanceMemoryReturnsToTheStanceLeft) {
    Playercontrol& p = player();
    p.Pronenow();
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
    float into = voice.time();
    p.Checkhealth(10);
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
    seconds(2.45f);
    EXPECT_FALSE(p.IsZoom);
    seconds(0.1f);
    EXPECT_TRUE(p.IsZoom);
    EXPECT_FALSE(p.IsReloading);
    EXPECT_EQ(WeaponManger::myScript->Bulletsleft, WeaponManger::myScript->MagazineSize);
}

TEST_F(PlayercontrolTest, ZoomShowsTheSightAfterAQuarterSecondUnlessUndone) {
    Playercontrol& p = player();
    Camera& camera = *p._Camfollowref->_cameraobj;
    p.Zoombuttonclicked();  // gun on the back: nothing
    EXPECT_FALSE(p.IsZoom);
    drawGun();
    p.Zoombuttonclicked();
    seconds(0.3f);
    EXPECT_TRUE(p.Allassaultgunszoom[0]->activeSelf());
    EXPECT_EQ(camera.cullingMask, p.Zoomcameramask);
    p.Zoombuttonclicked();
    EXPECT_FALSE(p.Allassaultgunszoom[0]->activeSelf());
    EXPECT_EQ(camera.cullingMask, p.Normalcammask);
    // Zoomed and undone within 0.25 s: the sight stays away.
    p.Zoombuttonclicked();
    frames(5);
    p.Zoombuttonclicked();
    seconds(0.5f);
    EXPECT_FALSE(p.Allassaultgunszoom[0]->activeSelf());
    EXPECT_EQ(camera.cullingMask, p.Normalcammask);
}

TEST_F(PlayercontrolTest, GrenadeTimingsStandingAndProne) {
    // No pool in the scene: the throw comes to nothing, but its timing and release still hold.
    struct Row {
        bool prone;
        float throwAt;
        float suppressed;
    };
    drawGun();
    for (Row row : {Row{false, 0.5f, 1.0f}, Row{true, 2.0f, 3.5f}}) {
        SCOPED_TRACE(row.prone ? "prone" : "standing");
        Playercontrol& p = player();
        row.prone ? p.Pronenow() : p.Idlenow();
        p.Throwgrenade();
        EXPECT_TRUE(p.Isthrowinggrenade);
        EXPECT_TRUE(p.Isfiremoderestricted);
        seconds(row.throwAt - 0.05f);
        EXPECT_TRUE(p.Isthrowinggrenade);
        p.Throwgrenade();  // a throw is running: ignored
        seconds(0.1f);
        EXPECT_FALSE(p.Isthrowinggrenade);
        EXPECT_TRUE(p.Isfiremoderestricted);
        seconds(row.suppressed - row.throwAt - 0.1f);
        EXPECT_TRUE(p.Isfiremoderestricted);
        seconds(0.15f);
        EXPECT_FALSE(p.Isfiremoderestricted);
        EXPECT_EQ(UIcontrol::Obj->Totalgrenadescollected, 0);  // nothing left the hand
    }
}

}  // namespace
}  // namespace kestrel
