/*
 * Assembles a squad agent from code: behaviour components on a root, then a torso and a head that
 * serve as its look, its hit boxes and its ragdoll bodies. The health component collects the parts
 * as they are made, so it has to exist before them. The root stays inactive until the references
 * are filled in, then it is switched on and its team applied.
 */
#include "content/bots/SquadAgents.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/Layers.h"
#include "sdk/squad/Squad.h"

namespace kestrel::content {

using namespace engine;
namespace squad = sdk::squad;

namespace {

// A body part: a coloured box that takes hits through its hit box and is a ragdoll body.
GameObject* part(Transform& parent, const char* name, const Vec3& at, const Vec3& size, const Vec4& colour,
                 squad::AgentHealth& health, float multiplier) {
    GameObject* g = GameObject::create(name, &parent);
    g->transform().setLocalPosition(at);
    g->setLayer(layers::kAgentBody);
    // A multiplier above 1 is what marks a part as the head: it decides the tag here and the
    // lighter mass below, so raising a body part's multiplier would change those as well.
    g->setTag(multiplier > 1.0f ? "Head" : "HitBox");
    MeshBuilder look;
    look.addBox(size, colour);
    g->addComponent<MeshRenderer>()->setMesh(look.build());
    auto* collider = g->addComponent<BoxCollider>(size);
    auto* body = g->addComponent<Rigidbody>();
    body->setMass(multiplier > 1.0f ? 5.0f : 30.0f);
    body->setKinematic(true);
    auto* box = g->addComponent<squad::HitBox>();
    box->healthComponent = &health;
    box->damageMultiplier = multiplier;
    // The health component keeps the body and the collider in two lists filled together, so the
    // same index in both means the same part.
    health.ragdollBodies.emplace_back(body);
    health.colliders.emplace_back(collider);
    return g;
}

}  // namespace

GameObject* placeSquadAgent(const Vec3& feet, Teamtype team) {
    GameObject* root = GameObject::create(team == Teamtype::AIteam ? "Squadagent" : "Squadally");
    // Held inactive so that components do not start work while their references are still empty.
    root->setActive(false);
    root->transform().setPosition(feet);
    auto* behaviour = root->addComponent<squad::BehaviourController>();
    behaviour->setIdleBehaviour(squad::IdleBehaviour::Nearitem);
    auto* aim = root->addComponent<squad::AimRotator>();
    root->addComponent<squad::AgentSound>();
    root->addComponent<squad::CoverFinder>();
    root->addComponent<squad::AgentGun>();
    root->addComponent<squad::AnimationDriver>();
    auto* tracker = root->addComponent<squad::TargetTracker>();
    auto* health = root->addComponent<squad::AgentHealth>();
    auto* navigation = root->addComponent<NavMeshAgent>();
    navigation->speed = 3.5f;

    const Vec4 colour = team == Teamtype::AIteam ? Vec4(0.55f, 0.2f, 0.18f, 1.0f) : Vec4(0.2f, 0.35f, 0.6f, 1.0f);
    // Boxes are centred on their position: the torso spans 0.5 to 1.6 m and the head 1.65 to 1.95
    // m above the feet.
    GameObject* torso =
        part(root->transform(), "Torso", {0.0f, 1.05f, 0.0f}, {0.5f, 1.1f, 0.3f}, colour, *health, 1.0f);
    GameObject* head = part(root->transform(), "Head", {0.0f, 1.8f, 0.0f}, {0.28f, 0.3f, 0.28f},
                            {0.85f, 0.7f, 0.55f, 1.0f}, *health, 10.0f);
    (void)torso;
    GameObject* muzzle = GameObject::create("Bulletspawn", &root->transform());
    muzzle->transform().setLocalPosition(Vec3(0.25f, 1.4f, 0.45f));
    aim->bulletSpawnPoint = &muzzle->transform();
    // The head is at once what others aim at, what they must see, and the agent's own eye.
    tracker->targetPoint = &head->transform();
    tracker->lineOfSightTarget = &head->transform();
    tracker->eye = &head->transform();
    tracker->fieldOfView = 360.0f;

    auto* properties = root->addComponent<AIproperties>();
    properties->AIteamtype = team;
    properties->Guneffects = GameObject::create("Guneffects", &muzzle->transform());
    properties->Guneffects->setActive(false);
    root->setActive(true);
    // Comes last, because it needs the team type set above and is called on the active agent.
    properties->SetTeamsNow();
    return root;
}

}  // namespace kestrel::content
