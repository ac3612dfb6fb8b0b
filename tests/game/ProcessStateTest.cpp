// Every process-wide value goes back to its launch value, the ones no list named included.
#include "game/ProcessState.h"
#include "game/flight/MouseOrbitImproved.h"
#include "game/match/Loadinganim.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Characterupgrade.h"
#include "game/menus/Menupage.h"
#include "game/menus/Settingspage.h"
#include "game/menus/Upgradepage.h"
#include "game/menus/Vehicleupgradepage.h"
#include "game/player/Checkslidervalue.h"
#include "game/player/Playercontrol.h"
#include "game/world/Tutorialscript.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kestrel {
namespace {

// Changes each listed value, resets once, then checks them all. A new row must change its value to
// something other than the launch value, or it would pass even if the reset did nothing. That is
// why the mission row sets 3: its launch value is 2, not 0.
TEST(ProcessState, ResetPutsBackEveryProcessWideValue) {
    struct Row {
        const char* what;
        std::function<void()> change;
        std::function<bool()> atLaunchValue;
    };
    // Both columns are functions because the check must read the value after the reset, not while
    // the table is being built. The sensitivity row compares with the shared constant, so it
    // follows a change to the initial setting.
    const Row rows[] = {
        {"mission", [] { UIcontrol::Levelselected = 3; }, [] { return UIcontrol::Levelselected == 2; }},
        {"pause flag", [] { UIcontrol::IsgamePaused = true; }, [] { return !UIcontrol::IsgamePaused; }},
        {"eliminations", [] { UIcontrol::Noofenemieskilled = 12; }, [] { return UIcontrol::Noofenemieskilled == 0; }},
        {"head shots", [] { ++UIcontrol::Noofheadshots; }, [] { return UIcontrol::Noofheadshots == 0; }},
        {"matches begun", [] { UIcontrol::Nooftimesexistedinplayarea += 2; },
         [] { return UIcontrol::Nooftimesexistedinplayarea == 0; }},
        {"HUD toggles",
         [] {
             UIcontrol::Enableshoot = UIcontrol::Enablezoom = UIcontrol::CheckCrouch = UIcontrol::CheckProne =
                 UIcontrol::CheckJump = true;
         },
         [] {
             return !UIcontrol::Enableshoot && !UIcontrol::Enablezoom && !UIcontrol::CheckCrouch &&
                    !UIcontrol::CheckProne && !UIcontrol::CheckJump;
         }},
        {"developer shortcuts", [] { UIcontrol::Devshortcuts = true; }, [] { return !UIcontrol::Devshortcuts; }},
        {"weapon", [] { Upgradepage::Gunindexvalue = 4; }, [] { return Upgradepage::Gunindexvalue == 0; }},
        {"weapon in battle", [] { Playercontrol::Weaponselectedbyuser = 4; },
         [] { return Playercontrol::Weaponselectedbyuser == 0; }},
        {"character", [] { Characterupgrade::Characterindexindexvalue = 3; },
         [] { return Characterupgrade::Characterindexindexvalue == 0; }},
        {"vehicle", [] { Vehicleupgradepage::Vehicleindexindexvalue = 1; },
         [] { return Vehicleupgradepage::Vehicleindexindexvalue == 0; }},
        {"mute", [] { Settingspage::IsMute = true; }, [] { return !Settingspage::IsMute; }},
        {"look sensitivity", [] { Checkslidervalue::Sensitivityvalue = 9; },
         [] { return Checkslidervalue::Sensitivityvalue == Upgradepage::kInitialSensitivity; }},
        {"loading target", [] { Loadinganim::Levelname = "Mainscene"; }, [] { return Loadinganim::Levelname.empty(); }},
        {"menu flags", [] { Menupage::Isstarted = Menupage::IsFromChallengespage = true; },
         [] { return !Menupage::Isstarted && !Menupage::IsFromChallengespage; }},
        {"knocked-over target boards", [] { Tutorialscript::Targetboardcount = 2; },
         [] { return Tutorialscript::Targetboardcount == 0; }},
        {"orbit camera turning", [] { MouseOrbitImproved::isRotatenow = true; },
         [] { return !MouseOrbitImproved::isRotatenow; }},
    };
    // All the changes come before the single reset, so one call has to restore the whole set
    // together.
    for (const Row& row : rows) row.change();
    resetProcessState();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(row.atLaunchValue());
    }
}

// Uses two local values of different types to show that a ProcessValue can stand in for what it
// holds in arithmetic, comparison and member calls. Nothing here passes them to
// resetProcessState(), yet the reset reaches them.
TEST(ProcessState, AValueReadsAndWritesAsWhatItHolds) {
    ProcessValue<int> count{7};
    ProcessValue<std::string> name{"Arrow9 "};
    // 7 + 3 + 1 = 11, and the 7 characters of the name, its trailing space included, become 8.
    count += 3;
    ++count;
    name += "x";
    EXPECT_EQ(count, 11);
    EXPECT_EQ(name, "Arrow9 x");
    EXPECT_EQ(name.size(), 8u);
    // The launch value is the one given at construction. The edits above changed only the current
    // value, so 7 and the original name come back.
    resetProcessState();
    EXPECT_EQ(count, 7);
    EXPECT_EQ(name, "Arrow9 ");
}

}  // namespace
}  // namespace kestrel
