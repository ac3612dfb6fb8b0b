#include "game/ProcessState.h"

#include "game/match/Loadinganim.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Characterupgrade.h"
#include "game/menus/Menupage.h"
#include "game/menus/Settingspage.h"
#include "game/menus/Upgradepage.h"
#include "game/menus/Vehicleupgradepage.h"
#include "game/player/Checkslidervalue.h"
#include "game/player/Playercontrol.h"

namespace kestrel {

void resetProcessState() {
    UIcontrol::Levelselected = 2;
    UIcontrol::IsgamePaused = false;
    UIcontrol::Noofenemieskilled = 0;
    UIcontrol::Noofheadshots = 0;
    UIcontrol::Nooftimesexistedinplayarea = 0;
    UIcontrol::Enableshoot = false;
    UIcontrol::Enablezoom = false;
    UIcontrol::CheckCrouch = false;
    UIcontrol::CheckProne = false;
    UIcontrol::CheckJump = false;
    UIcontrol::Devshortcuts = false;
    Upgradepage::Gunindexvalue = 0;
    Playercontrol::Weaponselectedbyuser = 0;
    Characterupgrade::Characterindexindexvalue = 0;
    Vehicleupgradepage::Vehicleindexindexvalue = 0;
    Settingspage::IsMute = false;
    Checkslidervalue::Sensitivityvalue = Upgradepage::kInitialSensitivity;
    Loadinganim::Levelname.clear();
    Menupage::Isstarted = false;
    Menupage::IsFromChallengespage = false;
}

}  // namespace kestrel
