/*
 * Hands a new model over to a ground bot, replacing a squad hit box on a ragdoll bone with the
 * bot's own kind. Update fires once per raised flag and calls CheckAIplayernowfunc, which needs
 * both references. That attaches the movement, gun and target parts first, then walks the bones in
 * one pass that fills the health script's body list and fits the hit boxes. A bot without a health
 * script still gets boxes, with a null link.
 */
#include "game/bots/CheckAIplayersnew.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "game/bots/AIplayerfirescript.h"
#include "game/bots/AIplayerhealthscript.h"
#include "game/bots/AIplayerhitbox.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/AIplayertargetscript.h"
#include "game/bots/Ragdollbones.h"
#include "sdk/squad/HitBox.h"

namespace kestrel {

using namespace engine;

void CheckAIplayersnew::Update() {
    if (!CheckNow) return;
    CheckNow = false;
    CheckAIplayernowfunc();
}

void CheckAIplayersnew::CheckAIplayernowfunc() {
    Animator* model = Newmodel.get();
    AIplayermovementcontroller* bot = Controller.get();
    if (!model || !bot) return;
    model->updateMode = Animator::UpdateMode::AnimatePhysics;
    bot->_AIplayeranim = model;

    Transform& body = model->transform();
    if (Transform* spawn = bot->Bulletspawnposition.get()) spawn->setParent(&body, true);
    bot->Grenadeholder = model->getBoneTransform(HumanBone::LeftHand);
    if (auto* gun = bot->gameObject().getComponent<AIplayerfirescript>()) {
        if (Transform* hand = model->getBoneTransform(HumanBone::RightHand)) {
            if (Transform* flash = hand->find("SMGAutoMuzzleFire")) gun->Muzzleflareobj = &flash->gameObject();
        }
    }
    if (auto* tracker = bot->gameObject().getComponent<AIplayertargetscript>()) {
        if (Transform* eye = tracker->eyeTransform.get())
            eye->setParent(model->getBoneTransform(HumanBone::Head), true);
        if (Transform* aim = tracker->Targetobj.get()) aim->setParent(model->getBoneTransform(HumanBone::Spine), true);
    }
    auto* health = bot->gameObject().getComponent<AIplayerhealthscript>();
    if (health) health->Allrigidbodies.clear();
    for (HumanBone role : kRagdollBones) {
        Transform* bone = model->getBoneTransform(role);
        // Skipped bones leave no gap, so list positions can shift: without LeftLowerLeg,
        // RightUpperLeg's entry sits at 2 instead of 3.
        if (!bone) continue;
        GameObject& g = bone->gameObject();
        if (health) health->Allrigidbodies.emplace_back(g.getComponent<Rigidbody>());
        if (auto* squadBox = g.getComponent<sdk::squad::HitBox>()) GameObject::destroy(squadBox);
        g.addComponent<AIplayerhitbox>()->_Healthscript = health;
        g.setTag("HitBox");
    }
    Log::debug("Done successfully....");  // once per bot model: kept out of normal runs
    // Released only after a full run; the early return above keeps whichever reference was set, so
    // supplying the other and raising the flag again completes the wiring.
    Newmodel.reset();
    Controller.reset();
}

}  // namespace kestrel
