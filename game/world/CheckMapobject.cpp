/*
 * Keeps an object's map icon and name label in step with it. OnEnable detaches the icon and looks
 * up the player, label text and bot, Setnamenow fills in the name a little later, and LateUpdate
 * then places the icon and turns the label every frame. Hidemarker and Showmarker switch both, and
 * DontChecknow pauses the updates between them.
 */
#include "game/world/CheckMapobject.h"

#include "engine/render/Camera.h"
#include "engine/ui/TextMesh.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/flight/Camfollow.h"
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
    if (GameObject* icon = Iconobj.get()) {
        // Detached so that the object's own movement and turning do not carry the icon along;
        // LateUpdate sets its world position.
        icon->transform().setParent(nullptr, true);
        icon->transform().setRotation(math::euler(rot.x, rot.y, rot.z));
    }
    if (GameObject* label = Nametext.get()) text_ = label->getComponent<TextMesh>();
    if (auto* bot = gameObject().getComponent<AIplayermovementcontroller>()) _AIplayerref = bot;
    invoke(kSetname, kNameDelay, [this] { Setnamenow(); });
}

void CheckMapobject::Setnamenow() {
    GameObject* label = Nametext.get();
    AIplayermovementcontroller* bot = _AIplayerref.get();
    // An object without the bot component never gets its label switched on here.
    if (!label || !bot) return;
    label->setActive(true);
    if (TextMesh* text = text_.get()) text->text = bot->AIplayername;
}

void CheckMapobject::LateUpdate() {
    if (DontChecknow) return;
    const GameObject* player = Playerobj.get();
    if (!player) return;
    const Vec3 here = transform().position();
    const Vec3 you = player->transform().position();
    currentpos = Vec3(here.x, 0.0f, here.z);
    // The offset runs from the object to the player, and the icon goes at the player minus the
    // clamped offset. With a radius of 100, the player at the origin and the object at (300, 4,
    // 0), the offset (-300, 0, 0) is cut to (-100, 0, 0) and the icon sits at (100, 0, 0), on the
    // rim. Within the radius it sits at the object's own x and z, at height 0.
    playerpos = you - currentpos;
    newpos = math::clampLength(playerpos, kMapRadius);
    // Flat, (90, 0, 0): nothing else turns the icon, so it keeps the rotation given at the start.
    if (GameObject* icon = Iconobj.get()) icon->transform().setPosition(you - newpos);
    // The label faces away from the player's camera, which so reads it left to right; one too far
    // off to be drawn is left as it is.
    if (GameObject* label = Nametext.get(); label && label->activeSelf()) {
        Playercontrol* owner = _playerref.get();
        Camfollow* rig = owner ? owner->_Camfollowref.get() : nullptr;
        if (const Camera* eye = rig ? rig->_cameraobj.get() : nullptr) {
            namepos = label->transform().position();
            dir = namepos - eye->transform().position();
            const float reach = text_ ? text_->maxDistance : 0.0f;
            const float d = math::length(dir);
            // The lower bound avoids dividing by a zero length; without a text the reach is 0 and
            // the label is not turned.
            if (d > 1e-4f && d <= reach) label->transform().setRotation(math::lookRotation(dir / d));
        }
    }
}

void CheckMapobject::OnDisable() {
    cancelInvoke();
    stopAllRoutines();
    // The detached icon is no longer hidden along with its object, so it is switched off by hand.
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
