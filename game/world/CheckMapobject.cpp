#include "game/world/CheckMapobject.h"

#include "engine/render/Camera.h"
#include "engine/ui/TextMesh.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/player/Playercontrol.h"

namespace kestrel {

using namespace engine;

namespace {
constexpr const char* kSetname = "Setnamenow";
}  // namespace

void CheckMapobject::OnEnable() {
    if (GameObject* icon = Iconobj.get()) {
        icon->setActive(true);
        icon->transform().setPosition(transform().position());
    }
    if (Playercontrol* player = Playercontrol::Obj) {
        Playerobj = player->Mainpalyerobj ? player->Mainpalyerobj.get() : &player->gameObject();
        _playerref = player;
    }
    if (GameObject* icon = Iconobj.get()) icon->transform().setParent(nullptr, true);
    if (auto* bot = gameObject().getComponent<AIplayermovementcontroller>()) _AIplayerref = bot;
    invoke(kSetname, kNameDelay, [this] { Setnamenow(); });
}

void CheckMapobject::Setnamenow() {
    GameObject* label = Nametext.get();
    AIplayermovementcontroller* bot = _AIplayerref.get();
    if (!label || !bot) return;
    label->setActive(true);
    if (auto* text = label->getComponent<TextMesh>()) text->text = bot->AIplayername;
}

void CheckMapobject::LateUpdate() {
    if (DontChecknow) return;
    const GameObject* player = Playerobj.get();
    if (!player) return;
    const Vec3 here = transform().position();
    const Vec3 you = player->transform().position();
    currentpos = Vec3(here.x, 0.0f, here.z);
    playerpos = you - currentpos;
    newpos = math::clampLength(playerpos, kMapRadius);
    if (GameObject* icon = Iconobj.get()) {
        icon->transform().setPositionAndRotation(you - newpos, math::euler(rot.x, rot.y, rot.z));
    }
    // The label faces away from the player's camera, which so reads it left to right.
    if (GameObject* label = Nametext.get(); label && label->activeSelf()) {
        if (const Camera* eye = Camera::main()) {
            namepos = label->transform().position();
            dir = namepos - eye->transform().position();
            if (math::length(dir) > 1e-4f) label->transform().setRotation(math::lookRotation(math::normalized(dir)));
        }
    }
}

void CheckMapobject::OnDisable() {
    cancelInvoke();
    stopAllRoutines();
    if (GameObject* icon = Iconobj.get()) icon->setActive(false);
}

void CheckMapobject::Hidemarker() {
    DontChecknow = true;
    if (GameObject* icon = Iconobj.get()) icon->setActive(false);
    if (GameObject* label = Nametext.get()) label->setActive(false);
}

void CheckMapobject::Showmarker() {
    DontChecknow = false;
    if (GameObject* icon = Iconobj.get()) icon->setActive(true);
    if (GameObject* label = Nametext.get()) label->setActive(true);
}

}  // namespace kestrel
