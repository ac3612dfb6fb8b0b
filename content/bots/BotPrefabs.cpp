/*
 * Builds the bots' bodies and puts them into the battle. Builders are registered under resource
 * names, and the placing functions at the end make up the same names at random and pass them to
 * the transport object, so both sides have to agree on the numbering. A ground bot is assembled in
 * a fixed order: components, animated rig, hit boxes, joints, then the wiring that ties the parts
 * together. The navigation step reads the finished island and adds the cover points, jump links
 * and walkable surface.
 */
#include "content/bots/BotPrefabs.h"

#include "content/Sounds.h"
#include "content/Weapons.h"
#include "content/characters/BotPose.h"
#include "content/characters/CharacterLook.h"
#include "content/characters/Humanoid.h"
#include "content/world/Effects.h"
#include "content/world/Island.h"
#include "content/world/MapIcons.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/Layers.h"
#include "game/bots/AIplayerCoverscript.h"
#include "game/bots/AIplayercollectscript.h"
#include "game/bots/AIplayercontroller.h"
#include "game/bots/AIplayerfirescript.h"
#include "game/bots/AIplayerhealthscript.h"
#include "game/bots/AIplayerhitbox.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/AIplayertargetscript.h"
#include "game/bots/CheckAIplayersnew.h"
#include "game/bots/Coverspot.h"
#include "game/bots/Ragdollbones.h"
#include "game/flight/Trammovement.h"

#include <string>

namespace kestrel::content {

using namespace engine;
using characters::Humanoid;
using characters::HumanoidStyle;

namespace {

constexpr int kHeadMultiplier = 3;  // the neck and head take three times the damage
constexpr int kCoverLinks = 12;     // buildings with a jump link between roof and ground

// The offset is in the parent's own space, so a child of a bone moves and turns with that bone.
GameObject* child(Transform* parent, const std::string& name, const Vec3& local = Vec3(0.0f)) {
    GameObject* g = GameObject::create(name, parent);
    g->transform().setLocalPosition(local);
    return g;
}

// All boxes share one unit cube and get their size from the object's local scale, so anything
// later parented under this object is stretched too. The material is made anew for each box, which
// lets one change colour without touching the others.
MeshRenderer* lookBox(GameObject& on, const Vec3& size, const Vec4& color, int layer) {
    on.setLayer(layer);
    on.transform().setLocalScale(size);
    auto* r = on.addComponent<MeshRenderer>();
    auto m = std::make_shared<Material>();
    m->color = color;
    r->materials = {m};
    static const MeshPtr unit = MeshBuilder::box(Vec3(1.0f));
    r->setMesh(unit);
    return r;
}

// Gives null when the bone is missing, has no "Look" child, or that child has no renderer, so the
// result may be empty.
MeshRenderer* lookOf(Transform* bone) {
    Transform* look = bone ? bone->find("Look") : nullptr;
    return look ? look->gameObject().getComponent<MeshRenderer>() : nullptr;
}

// A bone's hit box: a rigid body (kinematic while alive) and a collider around its part.
void ragdollBone(const Humanoid& rig, HumanBone role) {
    const HumanoidStyle& s = rig.style;
    // Style sizes are for an unscaled figure; each length below is multiplied by this so the hit
    // boxes fit a taller or shorter body.
    const float k = s.heightScale;
    Transform* bone = rig.bone(role);
    GameObject& g = bone->gameObject();
    g.setLayer(layers::kBot);
    // A limb's bone sits at its upper joint, so the capsule is centred half its length below: a
    // 0.4 m part at scale 1 gets its centre at y = -0.2. The radius is half the wider side, and
    // extra lengthens the capsule to take in a foot or hand that has no body of its own.
    auto limb = [&](const characters::PartSize& p, float extra) {
        const float length = (p.length + extra) * k;
        auto* c = g.addComponent<CapsuleCollider>(0.5f * std::max(p.width, p.depth) * k, length);
        c->setCenter(Vec3(0.0f, -0.5f * length, 0.0f));
    };
    // Head and limbs keep this mass; hips and spine are raised to 3 so the trunk outweighs what
    // hangs from it.
    float mass = 1.0f;
    switch (role) {
        case HumanBone::Hips:
            // The box reaches from hipJointDrop above the bone down by the pelvis length, so it
            // surrounds the hip joints instead of starting at them.
            g.addComponent<BoxCollider>(Vec3(s.pelvis.width, s.pelvis.length, s.pelvis.depth) * k)
                ->setCenter(Vec3(0.0f, (s.hipJointDrop - 0.5f * s.pelvis.length) * k, 0.0f));
            mass = 3.0f;
            break;
        case HumanBone::Spine:
            // The spine bone is at the bottom of the torso, so this box rises from it where the
            // limbs hang down.
            g.addComponent<BoxCollider>(Vec3(s.torso.width, s.torso.length, s.torso.depth) * k)
                ->setCenter(Vec3(0.0f, 0.5f * s.torso.length * k, 0.0f));
            mass = 3.0f;
            break;
        case HumanBone::Head:
            // One box covers both neck and head, reaching from the neck's length below the bone to
            // the head's length above it. With a head of 0.24 and a neck of 0.10 it is 0.34 tall,
            // centred at 0.07, and spans -0.10 to 0.24.
            g.addComponent<BoxCollider>(Vec3(s.head.width, s.head.length + s.neck.length, s.head.depth) * k)
                ->setCenter(Vec3(0.0f, (0.5f * s.head.length - 0.5f * s.neck.length) * k, 0.0f));
            // buildGroundBot finds the bone by this name to give it the higher damage, so the two
            // strings must stay the same.
            g.setName("NeckHead");
            break;
        case HumanBone::LeftUpperLeg:
        case HumanBone::RightUpperLeg: limb(s.upperLeg, 0.0f); break;
        case HumanBone::LeftLowerLeg:
        case HumanBone::RightLowerLeg: limb(s.lowerLeg, s.ankleHeight); break;  // down to the sole
        case HumanBone::LeftUpperArm:
        case HumanBone::RightUpperArm: limb(s.upperArm, 0.0f); break;
        default: limb(s.lowerArm, s.hand.length); break;  // the hand with the forearm
    }
    // Alive, a hit box touches the ground and walls all the time with nothing to say about it.
    if (auto* shape = g.getComponent<Collider>()) shape->setStaticTriggerEvents(false);
    // Nor is there anything in one bone touching another.
    if (auto* shape = g.getComponent<Collider>()) shape->setHitBox(true);
    // The body comes after the collider because its centre of mass is read from the finished
    // shape.
    auto* body = g.addComponent<Rigidbody>();
    body->setMass(mass);
    // The mass sits in the middle of the part, so a dead limb swings down instead of falling stiff.
    if (auto* shape = g.getComponent<Collider>()) body->setCenterOfMass(shape->center());
    // While kinematic, the body goes where its bone is put. Gravity is off as well, so a ragdoll
    // needs both settings switched before it falls.
    body->setKinematic(true);
    body->setUseGravity(false);
}

// Each bone hangs from the ragdoll bone above it; the joints only act once the bodies are dynamic.
void linkRagdoll(const Humanoid& rig) {
    // Ball joints twist about the bone (limbs hang along -Y, spine and head rise along +Y);
    // knees and elbows are hinges about +X that bend one way only.
    struct Link {
        // For a hinge, low and high are the bending range in degrees and the swings are zero. For
        // a ball joint they limit the twist about the bone, and the swings limit how far it tips
        // to the sides.
        HumanBone bone, parent;
        bool hinge;
        float low, high, swing1, swing2;
        float along;  // the bone's direction along Y
    };
    // Hips have no row because they are the root of the chain. Knees run from -5 to 130 and elbows
    // from -130 to 5: both turn about the same +X axis, so the opposite signs make them fold in
    // opposite directions.
    constexpr Link links[] = {
        {HumanBone::Spine, HumanBone::Hips, false, -20.0f, 20.0f, 30.0f, 20.0f, 1.0f},
        {HumanBone::Head, HumanBone::Spine, false, -40.0f, 40.0f, 40.0f, 30.0f, 1.0f},
        {HumanBone::LeftUpperLeg, HumanBone::Hips, false, -20.0f, 20.0f, 60.0f, 30.0f, -1.0f},
        {HumanBone::RightUpperLeg, HumanBone::Hips, false, -20.0f, 20.0f, 60.0f, 30.0f, -1.0f},
        {HumanBone::LeftLowerLeg, HumanBone::LeftUpperLeg, true, -5.0f, 130.0f, 0.0f, 0.0f, -1.0f},
        {HumanBone::RightLowerLeg, HumanBone::RightUpperLeg, true, -5.0f, 130.0f, 0.0f, 0.0f, -1.0f},
        {HumanBone::LeftUpperArm, HumanBone::Spine, false, -40.0f, 40.0f, 80.0f, 80.0f, -1.0f},
        {HumanBone::RightUpperArm, HumanBone::Spine, false, -40.0f, 40.0f, 80.0f, 80.0f, -1.0f},
        {HumanBone::LeftLowerArm, HumanBone::LeftUpperArm, true, -130.0f, 5.0f, 0.0f, 0.0f, -1.0f},
        {HumanBone::RightLowerArm, HumanBone::RightUpperArm, true, -130.0f, 5.0f, 0.0f, 0.0f, -1.0f},
    };
    for (const Link& l : links) {
        GameObject& bone = rig.bone(l.bone)->gameObject();
        auto* joint = bone.addComponent<CharacterJoint>();
        // The parent's Rigidbody must exist by now, which is why ragdollBone runs for all the
        // bones before this function is called.
        joint->setConnectedBody(rig.bone(l.parent)->gameObject().getComponent<Rigidbody>());
        if (l.hinge) {
            // The twist axis is laid across the limb, so the twist limits become the bend of the
            // knee or elbow, and the zero swing limits lock the other directions.
            joint->setAxis(Vec3(1.0f, 0.0f, 0.0f));
            joint->setSwingAxis(Vec3(0.0f, 1.0f, 0.0f));
        } else {
            joint->setAxis(Vec3(0.0f, l.along, 0.0f));
            joint->setSwingAxis(Vec3(1.0f, 0.0f, 0.0f));
        }
        joint->setTwistLimits(l.low, l.high);
        joint->setSwingLimits(l.swing1, l.swing2);
    }
}

// The root is the navigation agent and rides at hip height, not at the feet, so local heights
// under it are measured from 0.9 m above the ground.
void buildGroundBot(GameObject& root, int character) {
    root.setLayer(layers::kBot);
    auto* agent = root.addComponent<NavMeshAgent>();
    agent->speed = 5.0f;
    agent->acceleration = 12.0f;
    agent->radius = 0.45f;
    agent->height = 1.8f;
    // Lifts the root by the same amount that the hips are lowered by further down; the two must
    // change together or the feet leave the ground.
    agent->baseOffset = kBotBaseOffset;
    // The agent does not cross a jump link by itself; moving it over is left to the bot's own
    // code.
    agent->autoTraverseOffMeshLink = false;
    auto* brain = root.addComponent<AIplayermovementcontroller>();
    auto* tracker = root.addComponent<AIplayertargetscript>();
    auto* gun = root.addComponent<AIplayerfirescript>();
    auto* health = root.addComponent<AIplayerhealthscript>();
    auto* cover = root.addComponent<AIplayerCoverscript>();
    auto* collect = root.addComponent<AIplayercollectscript>();
    auto* wiring = root.addComponent<CheckAIplayersnew>();
    // The components refer to one another, so all of them are added first and the references
    // filled in afterwards.
    brain->_Agent = agent;
    brain->_AIplayertargetscript = tracker;
    brain->_AIplayerfirescript = gun;
    brain->_AIplayerCoverscriptref = cover;
    brain->_AIplayercollectorscriptref = collect;
    brain->_AIplaeyrhealthscript = health;
    brain->Offset = Vec3(0.0f, 0.0f, 0.0f);
    tracker->_AIplayermovementcontrollerref = brain;
    gun->_AIplayermovemnetcontrolref = brain;
    health->_AIplayermovementref = brain;
    cover->_Agent = agent;
    cover->_AIplayermovementref = brain;
    collect->_Agent = agent;

    // The animated body: its origin follows the agent at hip height, the feet below it.
    GameObject* body = child(&root.transform(), "AIplayeranim");
    body->setLayer(layers::kBot);
    // Characters 1 to 6 use styles 101 to 106, the same sum as the falling bodies, so both forms
    // of a character share one style.
    Humanoid rig = characters::buildHumanoid(*body, characters::humanoidStyle(100 + character));
    Transform* hips = rig.bone(HumanBone::Hips);
    // The rig is built with its feet at the origin, but the origin here is 0.9 m up. Hips at 0.95,
    // for example, move to 0.05, which brings the soles back to the ground.
    hips->setLocalPosition(hips->localPosition() - Vec3(0.0f, kBotBaseOffset, 0.0f));
    rig.animator->setBone(HumanBone::Hips, hips);
    characters::addDistanceLevels(*body, rig, characters::addCharacterLook(rig, layers::kBot), layers::kBot);
    rig.animator->poseDriver = characters::makeBotPose();
    // Two passes: every bone gets its body first, and only then are they joined.
    for (HumanBone role : kRagdollBones) ragdollBone(rig, role);
    linkRagdoll(rig);
    brain->Myrenderer = lookOf(rig.bone(HumanBone::Spine));
    brain->Myrenderer2 = lookOf(rig.bone(HumanBone::Head));

    // The gun in the right hand with its muzzle flash; shots leave from in front of the chest.
    Transform* rightHand = rig.bone(HumanBone::RightHand);
    GameObject* smg = child(rightHand, "Botgun", Vec3(0.0f, -0.05f, 0.1f));
    characters::addGunLook(*smg, content::guns()[2], layers::kBot);
    GameObject* flash = child(rightHand, "SMGAutoMuzzleFire", Vec3(0.0f, -0.02f, 0.5f));
    lookBox(*child(&flash->transform(), "Look"), Vec3(0.08f, 0.08f, 0.16f), Vec4(1.0f, 0.8f, 0.3f, 1.0f), layers::kBot);
    effects::addMuzzleFlash(*flash);
    auto* shot = flash->addComponent<AudioSource>();
    shot->clip = sounds::gunshot(int(GunClass::Smg));
    shot->playOnAwake = true;
    // Parented to the root and not to the hand, so the arm's animation does not shift where shots
    // start. It lies 0.9 + 0.55 = 1.45 m above the ground and 0.6 m ahead.
    brain->Bulletspawnposition = &child(&root.transform(), "Bulletspawnposition", Vec3(0.2f, 0.55f, 0.6f))->transform();

    // The eye is 1.7 m above the ground and the aim point 1.25 m, once the root's 0.9 m is added.
    tracker->eyeTransform = &child(&root.transform(), "Eye", Vec3(0.0f, 0.8f, 0.12f))->transform();
    tracker->Targetobj = &child(&root.transform(), "Aimpoint", Vec3(0.0f, 0.35f, 0.0f))->transform();

    // Sits 2.05 m above the ground, clear of the head. Its width is its local x scale, since
    // lookBox stretches a unit cube.
    GameObject* bar = child(&body->transform(), "Healthbar", Vec3(0.0f, 1.15f, 0.0f));
    lookBox(*bar, Vec3(0.8f, 0.07f, 0.02f), Vec4(0.85f, 0.12f, 0.1f, 1.0f), layers::kBot);
    health->Healhbarobj = bar;

    // A red mark on the minimap and the nickname over the head (the root rides at the hips).
    addMapMarker(root, Vec4(0.95f, 0.2f, 0.15f, 1.0f), 2.4f, true, 1.55f);

    // The body parts come together here the way a new model is fitted to a bot.
    wiring->Newmodel = rig.animator;
    wiring->Controller = brain;
    // Needs Newmodel and Controller set, and the bodies already on the bones. The loop below
    // relies on it for the list of rigid bodies and for the hit box components, neither of which
    // is set up above.
    wiring->CheckAIplayernowfunc();
    for (const Ref<Rigidbody>& r : health->Allrigidbodies) {
        if (Rigidbody* b = r.get()) {
            // Only the neck and head box gets the multiplier, so damage of 10 there counts as 30.
            if (b->gameObject().name() == "NeckHead")
                b->gameObject().getComponent<AIplayerhitbox>()->Healthmultiplier = kHeadMultiplier;
        }
    }
}

// The root carries the rigid body while the visible diver and its collider hang below it as a
// child, so the whole figure falls as one piece.
void buildFallingBody(GameObject& root, int index) {
    root.setLayer(layers::kThrown);
    auto* rb = root.addComponent<Rigidbody>();
    rb->setMass(0.4f);  // 50 x mass: a 20 m/s dive
    // Contacts cannot tumble the diver; its heading stays as it was placed.
    rb->setFreezeRotation(true);
    GameObject* diver = child(&root.transform(), "Skydiver");
    diver->setLayer(layers::kThrown);
    auto* shape = diver->addComponent<CapsuleCollider>(0.35f, 1.8f);
    // A 1.8 m capsule centred at 0.9 reaches from 0 to 1.8, so the origin is at the feet here,
    // unlike the ground bot's.
    shape->setCenter(Vec3(0.0f, 0.9f, 0.0f));
    // Twelve templates share six characters by wrapping round: index 6 gives 6, index 7 gives (7 -
    // 1) % 6 + 1 = 1, and index 12 gives 6 again.
    Humanoid rig = characters::buildHumanoid(*diver, characters::humanoidStyle(100 + (index - 1) % kBotCharacters + 1));
    characters::addCharacterLook(rig, layers::kThrown);
    rig.animator->poseDriver = characters::makeBotPose();
    rig.animator->setBool("Jump", true);
    rig.animator->setLayerIKPass(0, true);
    auto* fall = diver->addComponent<AIplayercontroller>();
    fall->AIanim = rig.animator;
    fall->AIplayerrigidbody = rb;
    // The same wrapped number as the style above, so the index handed on names the character that
    // was seen falling.
    fall->Indexvalue = (index - 1) % kBotCharacters + 1;
    // Half the scaled hip width. With 0.15 the foot targets lie at x = -0.25 and 0.25, a little
    // wider than the hips, and their differing heights keep the legs from looking mirrored.
    const float hip = 0.5f * rig.style.hipWidth * rig.style.heightScale;
    fall->Leftfoot = &child(&diver->transform(), "Leftfoottarget", Vec3(-hip - 0.1f, 0.25f, -0.35f))->transform();
    fall->Rightfoot = &child(&diver->transform(), "Rightfoottarget", Vec3(hip + 0.1f, 0.3f, -0.3f))->transform();
}

// Turns an offset in the box's own axes into a world position. The offset starts at the box's
// centre, so half the height in y is the top face; with a yaw of 180 degrees, an offset of -2
// along z ends up at +2.
Vec3 yawed(const island::Box& b, const Vec3& local) { return b.centre + math::euler(0.0f, b.yaw, 0.0f) * local; }

}  // namespace

void registerBotPrefabs() {
    for (int c = 1; c <= kBotCharacters; ++c) {
        // The number is captured by value because the loop counter is gone by the time a stored
        // builder may run.
        Resources::registerPrefab("AIplayer/Character" + std::to_string(c),
                                  [c](GameObject& root) { buildGroundBot(root, c); });
    }
    for (int i = 1; i <= kFallingBodyTemplates; ++i) {
        Resources::registerPrefab("Initialplayer" + std::to_string(i),
                                  [i](GameObject& root) { buildFallingBody(root, i); });
    }
}

// Child i of the built props and buildings is taken to be entry i of the matching island list, so
// both must keep the same order.
void buildBattleNavigation(const island::Built& built) {
    // Cover points beside each prop and at a corner of each building, on the ground.
    auto coverAt = [](Transform* obstacle, const Vec3& world) {
        GameObject* spot = GameObject::create("Coverspot", obstacle);
        // Set in world space after parenting, so the obstacle's own place and turn do not shift
        // it. The height comes from the terrain, whatever height was passed in.
        spot->transform().setPosition(Vec3(world.x, island::terrainHeight(world.x, world.z), world.z));
        spot->addComponent<Coverspot>();
    };
    const auto& props = island::props();
    // Stops at the shorter of the two lists, and does nothing when the props were not built.
    for (std::size_t i = 0; i < props.size() && built.props && i < built.props->childCount(); ++i) {
        const island::Box& b = props[i];
        // Places the spot 0.8 m beyond the prop's -Z face: a prop 2 m deep gives 1.8 m from its
        // centre.
        coverAt(built.props->child(i), yawed(b, Vec3(0.0f, 0.0f, -(0.5f * b.size.z + 0.8f))));
    }
    const auto& houses = island::buildings();
    GameObject* links = GameObject::create("Jumplinks");
    for (std::size_t i = 0; i < houses.size() && built.buildings && i < built.buildings->childCount(); ++i) {
        const island::Box& b = houses[i];
        coverAt(built.buildings->child(i), yawed(b, Vec3(0.5f * b.size.x + 1.0f, 0.0f, 0.5f * b.size.z + 1.0f)));
        // Skips only the link, since the cover point has already been made; later buildings still
        // pass through here for theirs.
        if (int(i) >= kCoverLinks) continue;
        // Off the roof's +X edge and back up.
        const Vec3 roof = yawed(b, Vec3(0.5f * b.size.x - 1.0f, 0.5f * b.size.y, 0.0f));
        // The link starts 1 m inside the roof's edge and lands 2.5 m outside the wall. For a
        // building 10 m wide that is 4 m and 7.5 m from the centre.
        Vec3 ground = yawed(b, Vec3(0.5f * b.size.x + 2.5f, 0.0f, 0.0f));
        ground.y = island::terrainHeight(ground.x, ground.z);
        GameObject* link = GameObject::create("Jumplink" + std::to_string(i + 1), &links->transform());
        auto* l = link->addComponent<OffMeshLink>();
        l->startPoint = &child(&link->transform(), "Roof")->transform();
        l->startPoint->setPosition(roof);
        l->endPoint = &child(&link->transform(), "Ground")->transform();
        l->endPoint->setPosition(ground);
        l->biDirectional = true;
    }
    GameObject* nav = GameObject::create("Navigation");
    auto* surface = nav->addComponent<NavMeshSurface>();
    surface->layerMask = layermasks::kNavigationGround;
    // The bounds stay 3 m inside the island's square on all four sides, so no walkable surface is
    // made along its rim.
    surface->boundsMin = Vec3(island::kOriginX + 3.0f, -10.0f, island::kOriginZ + 3.0f);
    surface->boundsMax =
        Vec3(island::kOriginX + island::kExtent - 3.0f, 80.0f, island::kOriginZ + island::kExtent - 3.0f);
}

namespace {

// A spot on the island's walkable mesh, drawn from the match's generator.
bool randomSpot(Vec3& out) {
    // Gives up after 50 guesses and returns false with out unchanged, so callers must check the
    // result. Each guess takes two numbers from the generator, so the count of failed tries shifts
    // later draws.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const Vec3 guess(Random::range(-430.0f, 430.0f), 40.0f, Random::range(40.0f, 960.0f));
        Vec3 probe(guess.x, island::terrainHeight(guess.x, guess.z), guess.z);
        NavMeshHit hit;
        // The height test comes first, so the mesh is searched only for points above the sea. The
        // spot used is the nearest mesh position within 5 m, not the guess itself.
        if (probe.y > island::kSeaLevel && NavMesh::samplePosition(probe, hit, 5.0f)) {
            out = hit.position;
            return true;
        }
    }
    return false;
}

}  // namespace

// May place fewer bots than asked for, as a failed spot or a failed creation is skipped and not
// tried again.
void placeGroundBots(int count) {
    Trammovement* transport = Trammovement::Obj;
    if (!transport) {
        Log::warning("No transport in the scene: no bots placed");
        return;
    }
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        Vec3 spot;
        if (!randomSpot(spot)) continue;
        // The upper end of the integer range is left out, hence the + 1: the names run from
        // Character1 to Character6, as registered.
        const std::string name = "AIplayer/Character" + std::to_string(Random::range(1, kBotCharacters + 1));
        // The spot is on the ground but the root belongs at the hips, so it is raised by the
        // agent's offset.
        if (transport->CreateAIplayernow(name, spot + Vec3(0.0f, kBotBaseOffset, 0.0f),
                                         math::euler(0.0f, Random::range(0.0f, 360.0f), 0.0f))) {
            ++placed;
        }
    }
    // Reports the bots really created, not the number requested, in one call after the loop.
    transport->placedBots(placed);
}

void dropFallingBodies(int count, float height) {
    Trammovement* transport = Trammovement::Obj;
    if (!transport) return;
    for (int i = 0; i < count; ++i) {
        // Unlike randomSpot, this does not check for land or walkable mesh, so a body can start
        // above water. The area is 30 m narrower on each side in x and 40 m in z.
        const Vec3 at(Random::range(-400.0f, 400.0f), height, Random::range(80.0f, 920.0f));
        const std::string name = "Initialplayer" + std::to_string(Random::range(1, kFallingBodyTemplates + 1));
        Trammovement::createPooled(transport->Allplayers, name, at,
                                   math::euler(0.0f, Random::range(0.0f, 360.0f), 0.0f));
    }
}

}  // namespace kestrel::content
