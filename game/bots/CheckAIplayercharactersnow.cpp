/*
 * Points a squad agent's components at the bones of a new model. Update is a one-shot trigger that
 * hands over to Setvalues, which looks up the components first and then treats each in its own
 * block, so an agent lacking one still gets the others wired. The health block works in two
 * passes: the first fills the body and collider lists, the second builds hit boxes from the
 * collider list.
 */
#include "game/bots/CheckAIplayercharactersnow.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/bots/AIproperties.h"
#include "game/bots/Ragdollbones.h"
#include "sdk/squad/Squad.h"

namespace kestrel {

using namespace engine;
namespace squad = sdk::squad;

void CheckAIplayercharactersnow::Update() {
    if (!IsBool) return;
    // Lowered before the wiring, so a run that stops for want of an agent or model still uses up
    // the trigger.
    IsBool = false;
    Setvalues();
}

void CheckAIplayercharactersnow::Setvalues() {
    GameObject* agent = Agentobj.get();
    Animator* model = Newmodel.get();
    if (!agent || !model) return;

    auto* aim = agent->getComponent<squad::AimRotator>();
    auto* health = agent->getComponent<squad::AgentHealth>();
    auto* gun = agent->getComponent<squad::AgentGun>();
    auto* driver = agent->getComponent<squad::AnimationDriver>();
    auto* tracker = agent->getComponent<squad::TargetTracker>();
    auto* properties = agent->getComponent<AIproperties>();
    Transform* rightHand = model->getBoneTransform(HumanBone::RightHand);

    if (aim) {
        aim->spineBone = model->getBoneTransform(HumanBone::Spine);
        if (Transform* spawn = aim->bulletSpawnPoint.get(); spawn && rightHand) spawn->setParent(rightHand);
    }

    if (health) {
        health->animator = model;
        health->ragdollBodies.clear();
        health->colliders.clear();
        for (HumanBone role : kRagdollBones) {
            // One entry per bone, so that an index means the same bone in both lists.
            Transform* bone = model->getBoneTransform(role);
            // A missing bone stores null instead of being skipped: without LeftLowerLeg, slot 2 is
            // empty in both lists and Head stays at 10.
            health->ragdollBodies.push_back(bone ? bone->gameObject().getComponent<Rigidbody>() : nullptr);
            health->colliders.push_back(bone ? bone->gameObject().getComponent<Collider>() : nullptr);
        }
        for (const Ref<Collider>& ref : health->colliders) {
            Collider* collider = ref.get();
            if (!collider) continue;
            GameObject& object = collider->gameObject();
            auto* box = object.addComponent<squad::HitBox>();
            box->healthComponent = health;
            object.setTag("HitBox");
            // The test reads the object's name, not the bone role, and is case-sensitive: "Head_1"
            // trades the HitBox tag for Head and gets the multiplier, "head" does not.
            if (object.name().find("Head") != std::string::npos) {
                object.setTag("Head");
                box->damageMultiplier = 10.0f;
            }
            // Kinematic bodies follow the animated bones instead of falling under physics.
            if (Rigidbody* body = collider->attachedRigidbody()) body->setKinematic(true);
        }
    }

    if (gun) gun->grenadeSpawnPoint = model->getBoneTransform(HumanBone::LeftHand);
    if (driver) driver->bodyAnimator = model;
    if (tracker) {
        Transform* neck = model->getBoneTransform(HumanBone::Neck);
        tracker->targetPoint = neck;
        tracker->lineOfSightTarget = neck;
        tracker->eye = neck;
        tracker->fieldOfView = 360.0f;
    }

    if (properties) {
        properties->AIanim = model;
        if (GameObject* effects = properties->Guneffects.get(); effects && rightHand)
            effects->transform().setParent(rightHand);
    }
}

}  // namespace kestrel
