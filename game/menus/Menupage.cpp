#include "game/menus/Menupage.h"

#include "game/menus/Upgradepage.h"

namespace kestrel {

void Menupage::Awake() {
    publish();
    Upgradepage::Initializedata();
}

void Menupage::Menupageup() {}

void Menupage::BganimStatus(bool /*status*/, float /*r*/, float /*g*/, float /*b*/, float /*a*/) {}

void Menupage::Playbuttonsound() {
    if (Obj && Obj->Butttonsound) Obj->Butttonsound->play();
}

}  // namespace kestrel
