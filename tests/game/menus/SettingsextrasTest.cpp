/*
 * Checks that choices made in the settings take effect at once, are saved, and hold at the next
 * launch, in the menu and in the battle. Key bindings are compared in three places: the static map
 * the game uses, the saved string, and the labels on the buttons or the HUD. A new launch is
 * played by resetting the process state, then writing the preferences, then entering a scene, in
 * that order, so that the scene starts from the saved values.
 */
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "game/ProcessState.h"
#include "game/flight/Camfollow.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Desktopsettings.h"
#include "game/menus/Settingspage.h"
#include "game/menus/Upgradepage.h"
#include "tests/support/MenuFixture.h"

#include <functional>
#include <string>

namespace kestrel {
namespace {

using namespace engine;

class SettingsextrasTest : public testing::MenuTest {
protected:
    void openSettings() {
        Upgradepage::Initializedata();
        Prefs::setString(Upgradepage::Tutorialshown, "true");
        enter("Menu");
        seconds(0.5f);
        tap("Settingsbutton");
        seconds(0.5f);  // the box has dropped into place
    }
    // The two frames let the overlay deal with this key before the next key or check comes.
    void press(KeyCode key) {
        engine().input().tapKey(key);
        frames(2);
    }
    // Reads the label even when it is inactive. A missing button gives a text that matches no key,
    // so the comparison fails with the cause in plain sight.
    static std::string shownKey(const char* action) {
        GameObject* button = GameObject::find(std::string(action) + "Keybutton");
        if (!button) return "(no button)";
        return button->getComponentInChildren<Text>(true)->text;
    }
};

TEST_F(SettingsextrasTest, KeysRebindFromTheOverlayAndAreSaved) {
    struct Row {
        const char* what;
        std::function<void()> steps;
        KeyCode crouch, prone;
    };
    // Each row starts from the defaults, C for crouch and X for prone. Giving X to crouch hands C
    // to prone, so the two never share a key. A moving key such as W is passed over while the
    // overlay goes on waiting, which is why Alpha4 needs no second tap on the button.
    const Row rows[] = {
        {"a pressed key replaces the binding",
         [this] {
             tap("CrouchKeybutton");
             press(KeyCode::B);
         },
         KeyCode::B, KeyCode::X},
        {"a key bound elsewhere is swapped",
         [this] {
             tap("CrouchKeybutton");
             press(KeyCode::X);
         },
         KeyCode::X, KeyCode::C},
        {"a moving key is not taken, the next key is",
         [this] {
             tap("ProneKeybutton");
             press(KeyCode::W);
             press(KeyCode::Alpha4);
         },
         KeyCode::C, KeyCode::Alpha4},
        {"Escape keeps the key and the overlay",
         [this] {
             tap("CrouchKeybutton");
             // Escape ends the wait for a key and nothing more; the overlay has to stay open.
             press(KeyCode::Escape);
             seconds(0.2f);
             EXPECT_TRUE(Settingspage::Obj->gameObject().activeInHierarchy());
         },
         KeyCode::C, KeyCode::X},
        {"reset puts the defaults back",
         [this] {
             tap("CrouchKeybutton");
             press(KeyCode::X);
             tap("Resetkeysbutton");
         },
         KeyCode::C, KeyCode::X},
    };
    openSettings();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The overlay stays open through all rows and bindings carry over, so each row first goes
        // back to the defaults.
        tap("Resetkeysbutton");
        row.steps();
        EXPECT_EQ(Desktopsettings::Keys.key(Desktopsettings::kCrouch), row.crouch);
        EXPECT_EQ(Desktopsettings::Keys.key(Desktopsettings::kProne), row.prone);
        EXPECT_EQ(shownKey("Crouch"), keyName(row.crouch));
        EXPECT_EQ(shownKey("Prone"), keyName(row.prone));
        // What the next launch reads.
        ActionMap saved = defaultActionKeys();
        // Read over a map of defaults, so an action that the saved string does not name keeps its
        // default key.
        saved.load(Prefs::getString(Desktopsettings::kKeybindings));
        EXPECT_EQ(saved.key(Desktopsettings::kCrouch), row.crouch);
        EXPECT_EQ(saved.key(Desktopsettings::kProne), row.prone);
    }
}

// The saved jump key, read at a fresh launch straight into the battle, is the one its button shows.
TEST_F(SettingsextrasTest, TheSavedBindingHoldsInTheBattleAtTheNextLaunch) {
    struct Row {
        const char* saved;
        KeyCode jump;
        const char* hint;
    };
    const Row rows[] = {
        {"Jump=J", KeyCode::J, "(J)"},         {"Jump=Banana", KeyCode::Space, "(Space)"},  // damaged: the default
        {"Jump=W", KeyCode::Space, "(Space)"},                                              // a moving key: the default
        {"Jump=C", KeyCode::C, "(C)"},  // crouch's key: crouch takes Space
        {"", KeyCode::Space, "(Space)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.saved);
        // Without the reset, bindings from the row before could still stand in the static map;
        // with it, the scene has to read this row's string.
        resetProcessState();
        Prefs::setString(Desktopsettings::kKeybindings, row.saved);
        enter("Mainscene");
        EXPECT_EQ(Desktopsettings::Keys.key(Desktopsettings::kJump), row.jump);
        // The jump hint belongs to the fly controls, so they are switched on by hand and run for a
        // frame before it is read.
        UIcontrol::Obj->Playerflycontrols->setActive(true);
        frames(1);
        GameObject* hint = GameObject::find("PlayerjumpbuttonKey");
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->getComponent<Text>()->text, row.hint);
    }
}

TEST_F(SettingsextrasTest, KeyHintsOnTheHudFollowTheBindings) {
    resetProcessState();
    Prefs::setString(Desktopsettings::kKeybindings, "Jump=J");
    enter("Mainscene");
    seconds(0.5f);
    UIcontrol::Obj->Playerflycontrols->setActive(true);
    frames(1);
    GameObject* hint = GameObject::find("PlayerjumpbuttonKey");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getComponent<Text>()->text, "(J)");
    // The same hint object is read again a frame later, so the label has to follow the new key
    // with the battle running and no scene change.
    Desktopsettings::Rebind(Desktopsettings::kJump, KeyCode::K);
    frames(1);
    EXPECT_EQ(hint->getComponent<Text>()->text, "(K)");
}

TEST_F(SettingsextrasTest, InvertLookAndMasterVolumeHoldFromTheBattlesFirstFrame) {
    // The camera's pitch after the same mouse movement up, from the same start.
    auto pitchMove = [this](bool invert, float up) {
        resetProcessState();
        Prefs::setInt(Desktopsettings::kInvertlook, invert ? 1 : 0);
        Prefs::setInt(Desktopsettings::kMastervolume, 40);
        enter("Mainscene");
        // No frame has run since the scene was entered, so the saved 40 must already be in force
        // as 0.4.
        EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
        Input::setMouseCaptured(true);
        const float before = Camfollow::Obj->_angle;
        engine().input().mouseLook({0.0f, up});
        frames(3);
        return Camfollow::Obj->_angle - before;
    };
    // The camera may move by itself during the three frames. This run without mouse movement
    // measures that share, and taking it off the other two leaves what the mouse did.
    const float still = pitchMove(false, 0.0f);
    const float normal = pitchMove(false, 40.0f) - still;
    const float inverted = pitchMove(true, 40.0f) - still;
    EXPECT_NE(normal, 0.0f);
    // Two moves in opposite directions have a product below zero, whichever way the normal one
    // goes. The check before it rules out a mouse that moves nothing.
    EXPECT_LT(normal * inverted, 0.0f) << normal << " " << inverted;
}

TEST_F(SettingsextrasTest, OverlaySwitchesAreSavedAndAskTheWindow) {
    openSettings();
    tap("Invertbutton");
    tap("Fullscreenbutton");
    EXPECT_TRUE(Desktopsettings::Invertlook);
    EXPECT_EQ(Prefs::getInt(Desktopsettings::kInvertlook), 1);
    EXPECT_TRUE(Input::fullscreen());
    EXPECT_EQ(Prefs::getInt(Desktopsettings::kFullscreen), 1);
    EXPECT_EQ(GameObject::find("Fullscreenbutton")->getComponentInChildren<Text>(true)->text, "ON");
    // The second tap shows that the switch works both ways and that the saved value follows it
    // back to 0.
    tap("Fullscreenbutton");
    EXPECT_FALSE(Input::fullscreen());
    EXPECT_EQ(Prefs::getInt(Desktopsettings::kFullscreen), 0);
    // The volume while sound is off and on again.
    Desktopsettings::Setmastervolume(0.25f);
    // Switching sound off must not overwrite the master volume: it goes from 0.25 to 0 and back to
    // 0.25, not to 1.
    tap("Soundoffbutton");
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    tap("Soundonbutton");
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
}

}  // namespace
}  // namespace kestrel
