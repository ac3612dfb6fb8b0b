#include "content/player/PlayerPrefab.h"

#include "content/Sounds.h"
#include "content/Weapons.h"
#include "content/characters/CharacterLook.h"
#include "content/characters/Humanoid.h"
#include "content/characters/PlayerPose.h"
#include "content/world/Effects.h"
#include "content/world/Island.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/Layers.h"
#include "game/bots/AIplayertargetscript.h"
#include "game/flight/Camfollow.h"
#include "game/flight/Hoverboardscript.h"
#include "game/flight/Playerflycontroller.h"
#include "game/menus/Upgradepage.h"
#include "game/player/Playercontrol.h"
#include "game/player/Playermovement.h"
#include "game/weapons/WeaponManger.h"
#include "game/weapons/Weaponfilter.h"
#include "game/world/CheckPlayerisinwater.h"
#include "game/world/Disableit.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace kestrel::content {

using namespace engine;

namespace {

constexpr const char* kShellPrefab = "Weapons/Shell";

// The glide's speed is 50 x the body's mass and the released board's 60 x its own: 12.5 and 30
// units a second. Left alone (a 25-degree dive) the glide sinks 5.3 m a second, so from the
// transport's height it lasts about 25 s: time to look around and steer for a landing spot. The
// board moves 0.6 a physics step, less than its 1-unit crash probes.
constexpr float kFlightMass = 0.25f;
constexpr float kBoardMass = 0.5f;

// Flight sounds, made once: a rising rush of air, and a tone that sweeps between two pitches.
constexpr int kSoundRate = 22050;

AudioClipPtr rush(const char* name, float seconds, std::uint64_t seed) {
    RandomGenerator noise(seed);  // its own seed: content must not draw from the match's generator
    std::vector<float> s(std::size_t(seconds * kSoundRate));
    float low = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / float(s.size());
        low += (0.02f + 0.2f * t) * (noise.range(-1.0f, 1.0f) - low);
        s[i] = 0.8f * low * std::sin(std::numbers::pi_v<float> * t);
    }
    return std::make_shared<AudioClip>(name, std::move(s), kSoundRate);
}

AudioClipPtr sweep(const char* name, float from, float to, float seconds) {
    std::vector<float> s(std::size_t(seconds * kSoundRate));
    float phase = 0.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / float(s.size());
        phase += 2.0f * std::numbers::pi_v<float> * (from + (to - from) * t) / kSoundRate;
        s[i] = 0.3f * std::sin(phase) * std::exp(-3.0f * t) * std::min(1.0f, t * 50.0f);
    }
    return std::make_shared<AudioClip>(name, std::move(s), kSoundRate);
}

const AudioClipPtr& jumpOutSound() {
    static const AudioClipPtr c = rush("Jumpout", 0.45f, 31);
    return c;
}
const AudioClipPtr& boardLaunchSound() {
    static const AudioClipPtr c = sweep("Hoverboardlaunch", 180.0f, 520.0f, 0.8f);
    return c;
}
const AudioClipPtr& boardFireSound() {
    static const AudioClipPtr c = rush("Hoverboardfire", 1.2f, 32);
    return c;
}

// The camera's shake: while firing a quick tremor of a centimetre or two, while walking zoomed
// a slow sway. It only shifts the camera across its own view, never turns it, so the crosshair
// stays on what it was on and the shots (cast along the camera's forward) land there. The offset
// of the last frame is taken back before the next is given, so the rig's own placing never drifts.
Animator::PoseDriver cameraShake() {
    return [t = 0.0f, applied = Vec3(0.0f), amount = 0.0f](Animator& shake, float dt) mutable {
        Transform& view = shake.transform();
        if (dt <= 0.0f) return;  // paused: taking the offset back and giving it again would creep
        view.setPosition(view.position() - applied);
        const bool firing = shake.getBool("IsFiring");
        const bool swaying = shake.getBool("Ismoving");
        const float wanted = firing ? 0.015f : (swaying ? 0.006f : 0.0f);
        amount += (wanted - amount) * std::min(1.0f, 12.0f * dt);
        t += dt;
        const float rate = firing ? 1.0f : 0.12f;  // the tremor is fast, the sway slow
        const float across = std::sin(t * 97.0f * rate) + 0.5f * std::sin(t * 151.0f * rate + 1.3f);
        const float up = std::sin(t * 113.0f * rate + 0.7f) + 0.5f * std::sin(t * 173.0f * rate + 2.1f);
        applied = amount / 1.5f * (across * view.right() + up * view.up());
        view.setPosition(view.position() + applied);
    };
}

GameObject* child(Transform* parent, const std::string& name, Vec3 local = Vec3(0.0f)) {
    GameObject* g = GameObject::create(name, parent);
    g->transform().setLocalPosition(local);
    return g;
}

// A gun model as a slot's first child: the model object and its meshes by level of detail, one
// of which the weapon-model tool keeps (the others are what it strips away). Returns the kept one.
// A gun model's level-of-detail meshes under `parent`, the one the model filter keeps last;
// returns that one.
GameObject* lodMeshes(Transform* parent, const GunInfo& gun) {
    std::string kept = gun.keptMesh;
    std::string base = kept.substr(0, kept.find("_LOD"));
    for (int lod = 0; lod < 3; ++lod) {
        std::string mesh = base + "_LOD" + std::to_string(lod) + "(Clone)";
        if (mesh != kept) child(parent, mesh);
    }
    return child(parent, kept);
}

// On the back and in the sight the meshes sit under a model object of the gun's name.
GameObject* gunModel(Transform* slot, const GunInfo& gun) {
    return lodMeshes(&child(slot, gun.model)->transform(), gun);
}

void buildPlayer(GameObject& root, int index) {
    root.setLayer(layers::kPlayer);
    root.setTag("Player");

    characters::Humanoid rig = characters::buildHumanoid(root, characters::humanoidStyle(index));
    characters::addCharacterLook(rig, layers::kPlayer);
    Animator* anim = rig.animator;
    anim->poseDriver = characters::makePlayerPose();
    anim->setLayerIKPass(0, true);

    // The capsule moves the player on foot; the flight body carries it until landing.
    auto* feet = root.addComponent<CharacterController>();
    feet->setRadius(0.4f);
    feet->setHeight(1.8f);
    feet->setCenter(Vec3(0.0f, 0.9f, 0.0f));
    feet->setEnabled(false);
    // Held still on the transport, then steered without gravity until the landing approach.
    // It never turns by contact: the flight sets its rotation.
    auto* flight = root.addComponent<Rigidbody>();
    flight->setKinematic(true);
    flight->setUseGravity(false);
    flight->setFreezeRotation(true);
    flight->setMass(kFlightMass);
    auto* flightShape = root.addComponent<CapsuleCollider>();
    flightShape->setRadius(0.4f);
    flightShape->setHeight(1.8f);
    flightShape->setCenter(Vec3(0.0f, 0.9f, 0.0f));

    auto* steps = root.addComponent<AudioSource>();
    auto* voice = root.addComponent<AudioSource>();

    // Camera rig: turns with the root; the pivot orbits the camera target, over the right
    // shoulder, at a radius that keeps the whole body in view.
    // The player state machine eases the target through its own offsets (stance heights 4, 3
    // and 2, 0.7 to the right, 1 back; 2 ahead when zoomed): this space halves them and brings
    // them onto the body, so the target rides at the shoulder (1.7 standing, 1.2 crouched, 0.7
    // prone, 0.45 right of the spine) and the orbit turns about the player rather than a point
    // above and behind it.
    const Vec3 followSpaceAt(0.1f, -0.3f, 0.5f);
    constexpr float kFollowSpaceScale = 0.5f;
    const Vec3 targetStart(0.7f, 3.75f, -1.0f);  // the state machine's offsets before landing
    GameObject* followSpace = child(&root.transform(), "Cameraspace", followSpaceAt);
    followSpace->transform().setLocalScale(Vec3(kFollowSpaceScale));
    GameObject* cameraTarget = child(&followSpace->transform(), "Cameratarget", targetStart);
    GameObject* rigObject = child(&root.transform(), "Camerarig");
    auto* follow = rigObject->addComponent<Camfollow>();
    // On foot: 3 m out, resting 15 degrees under the level (1.3 rad from straight above), so the
    // horizon shows above the crosshair; tilting up from there swings the camera down behind the
    // body, which stays in frame.
    follow->Landedradius = 3.0f;
    follow->Landedlowestangle = 1.3f;
    // The pivot starts where the on-foot orbit rests, facing the target, so the first frames show
    // no swing.
    const Vec3 restLook(0.0f, -std::cos(follow->Landedlowestangle), std::sin(follow->Landedlowestangle));
    const Vec3 orbitRest = followSpaceAt + kFollowSpaceScale * targetStart - follow->Landedradius * restLook;
    GameObject* pivot = child(&rigObject->transform(), "Cameraobj", orbitRest);
    pivot->transform().setLocalRotation(math::lookRotation(restLook));
    GameObject* cameraObject = child(&pivot->transform(), "Maincamera");
    cameraObject->setTag("MainCamera");
    auto* camera = cameraObject->addComponent<Camera>();
    camera->farClipPlane = 3000.0f;
    camera->cullingMask = layermasks::kPlayerView;
    auto* shake = cameraObject->addComponent<Animator>();
    shake->poseDriver = cameraShake();
    GameObject* aimTarget = child(&cameraObject->transform(), "Target", Vec3(0.0f, 0.0f, 30.0f));
    follow->Mainplayerobj = &root;
    follow->Targetobj = cameraTarget;
    follow->Maincameraobj = pivot;
    follow->_cameraobj = camera;
    follow->Cameranimator = shake;

    GameObject* map = child(&root.transform(), "Mapcamera", Vec3(0.0f, 100.0f, 0.0f));
    map->transform().setLocalRotation(math::euler(90.0f, 0.0f, 0.0f));
    auto* mapCamera = map->addComponent<Camera>();
    mapCamera->orthographic = true;
    // The markers' 25-unit circle and a margin for the icons pinned on it; the HUD's round frame
    // shows that circle.
    mapCamera->orthographicSize = 27.5f;
    mapCamera->depth = 1.0f;
    mapCamera->cullingMask = layermasks::kMinimapView;
    mapCamera->targetTexture = minimapTexture();

    // What bots look for and aim at: the tracker sits inside the capsule, the aim point at the chest.
    GameObject* trackerObject = child(&root.transform(), "Targetscript", Vec3(0.0f, 0.9f, 0.0f));
    auto* tracker = trackerObject->addComponent<AIplayertargetscript>();
    tracker->Isplayer = true;
    tracker->eyeTransform = &child(rig.bone(HumanBone::Head), "Eye", Vec3(0.0f, 0.08f, 0.1f))->transform();
    tracker->Targetobj = &child(rig.bone(HumanBone::Spine), "Aimpoint", Vec3(0.0f, 0.2f, 0.0f))->transform();

    auto* control = root.addComponent<Playercontrol>();
    auto* movement = root.addComponent<Playermovement>();

    // Guns: the logic objects, the models on the back and in the hands, the zoomed sights. Only
    // the selected gun is active now, so it is the one that publishes itself as the current gun.
    GameObject* guns = child(&root.transform(), "Allguns");
    Transform* spine = rig.bone(HumanBone::Spine);
    Transform* rightHand = rig.bone(HumanBone::RightHand);
    for (int i = 0; i < kGunCount; ++i) {
        const GunInfo& info = content::guns()[std::size_t(i)];
        GameObject* gun = child(&guns->transform(), "Gun" + std::to_string(i));
        auto* weapon = gun->addComponent<WeaponManger>();
        weapon->MagazineSize = info.magazine;
        weapon->sendRate = info.sendRate;
        weapon->Fieldofviewvalue = info.zoomFieldOfView;
        weapon->Scopeindexvalue = i;
        weapon->Camerobj = cameraObject;
        weapon->fireSound = sounds::gunshot(int(info.gunClass));
        weapon->fireAudioSource = gun->addComponent<AudioSource>();
        weapon->shell = Resources::load(kShellPrefab);
        control->Allguns.emplace_back(gun);

        GameObject* back = child(spine, "Gunatspine" + std::to_string(i), Vec3(0.0f, 0.15f, -0.18f));
        back->transform().setLocalRotation(math::euler(0.0f, 0.0f, 45.0f));
        characters::addGunLook(*gunModel(&back->transform(), info), info, layers::kPlayer);
        back->setActive(false);
        control->Gunsatspine.emplace_back(back);

        GameObject* hands = child(rightHand, "Guninhands" + std::to_string(i), Vec3(0.0f, -0.05f, 0.1f));
        // In the hands the meshes are the slot's own children; the flash and the shell's start
        // ride on the kept mesh, which the model filter leaves in place.
        GameObject* handMesh = lodMeshes(&hands->transform(), info);
        characters::addGunLook(*handMesh, info, layers::kPlayer);
        weapon->Muzzleflareobj = child(&handMesh->transform(), "Muzzleflash", Vec3(0.0f, 0.05f, 0.6f));
        effects::addMuzzleFlash(*weapon->Muzzleflareobj);
        weapon->shellPos = child(&handMesh->transform(), "Shellpos", Vec3(0.05f, 0.06f, 0.15f));
        hands->setActive(false);
        control->Gunsinhands.emplace_back(hands);

        GameObject* sight = child(&cameraObject->transform(), "Gunzoom" + std::to_string(i), Vec3(0.0f, -0.2f, 0.5f));
        gunModel(&sight->transform(), info);
        weapon->Muzzleflareobjwhenzoom = child(&sight->transform(), "Muzzleflashzoom", Vec3(0.0f, 0.05f, 0.6f));
        effects::addMuzzleFlash(*weapon->Muzzleflareobjwhenzoom);
        sight->setActive(false);
        control->Allassaultgunszoom.emplace_back(sight);
        // Set last: the active gun publishes itself as the current one when it comes to life.
        gun->setActive(i == Upgradepage::Gunindexvalue);
    }

    // The gun models' clean-up tool, idle unless asked (content preparation, never in play).
    GameObject* filterObject = child(&root.transform(), "Weaponfilter");
    auto* filter = filterObject->addComponent<Weaponfilter>();
    filter->Playercontrolref = control;
    filter->Removeditems = child(&filterObject->transform(), "Removeditems");
    filter->Removeditems->setActive(false);

    Transform* leftHand = rig.bone(HumanBone::LeftHand);
    control->Mainpalyerobj = &root;
    control->_Anim = anim;
    control->Target = aimTarget;
    control->Cameratarget = cameraTarget;
    control->_Camfollowref = follow;
    control->Granadepos = child(leftHand, "Granadepos", Vec3(0.0f, -0.08f, 0.05f));
    control->Lefthandobj = child(rightHand, "Lefthandobj", Vec3(-0.05f, 0.0f, 0.45f));
    control->Unequippedlefthandpos = child(&root.transform(), "Unequippedlefthandpos", Vec3(-0.35f, 0.05f, 0.9f));
    control->Unequippedrighthandpos = child(&root.transform(), "Unequippedrighthandpos", Vec3(0.35f, 0.05f, 0.9f));
    control->UnequippedCrouchlefthandpos =
        child(&root.transform(), "UnequippedCrouchlefthandpos", Vec3(-0.25f, 0.55f, 0.35f));
    control->UnequippedCrouchrighthandpos =
        child(&root.transform(), "UnequippedCrouchrighthandpos", Vec3(0.25f, 0.55f, 0.35f));
    control->_playermovementref = movement;
    control->Headrotationyvalue = -10.0f;
    control->offset = Vec3(0.0f, 40.0f, 0.0f);
    // Firing only narrows the view a little: the field around the target stays in sight.
    control->Shootingfieldofview = 55.0f;
    control->Normalcammask = layermasks::kPlayerView;
    control->Zoomcameramask = layermasks::kPlayerZoomedView;

    movement->Playeranim = anim;
    movement->_playercontrolref = control;
    movement->controller = feet;
    movement->mycamera = cameraObject;
    movement->Mapcamera = map;
    movement->myAudioSource = steps;
    movement->Hurtsoundsource = voice;
    movement->Normalfootsounds = {sounds::footstep(0), sounds::footstep(1)};
    movement->Waterfootsounds = {sounds::waterStep(0), sounds::waterStep(1)};
    movement->Jumpsounds = {sounds::jump()};
    movement->Hurtsounds = {sounds::hurt(0), sounds::hurt(1)};
    movement->jumpinterval = 0.6f;
    movement->gravity = 20.0f;
    movement->jumpHeight = 5.0f;
    movement->Jumpoutsound = jumpOutSound();
    movement->Hoverboardlaunch = boardLaunchSound();
    movement->Horverboardfire = boardFireSound();

    // The water probe a unit over the feet: with its 2-unit ray, water a unit deep under the feet
    // (which the swimming surface always is) makes a swimmer. Splash and ripples at the surface.
    GameObject* probe = child(&root.transform(), "Waterprobe", Vec3(0.0f, 1.0f, 0.0f));
    auto* water = probe->addComponent<CheckPlayerisinwater>();
    water->playercontrolref = control;
    water->playermovementref = movement;
    // A few centimetres over the water's plane, which would otherwise hide the flat ripples.
    GameObject* surface = child(&root.transform(), "Watersurface", Vec3(0.0f, island::kSwimDepth + 0.04f, 0.0f));
    water->Watersplash = effects::addWaterSplash(*child(&surface->transform(), "Watersplash"));
    water->Waterripple = effects::addWaterRipple(*child(&surface->transform(), "Waterripple"));

    // The hoverboard under the feet, nose forward; thrown things' layer, so that neither the
    // player nor the flight's probes meet it.
    GameObject* board = child(&root.transform(), "Hoverboard");
    board->setLayer(layers::kThrown);
    auto* deck = board->addComponent<MeshRenderer>();
    auto paint = std::make_shared<Material>();
    paint->color = {0.9f, 0.45f, 0.1f, 1.0f};
    deck->materials = {paint};
    deck->setMesh(MeshBuilder::box(Vec3(0.5f, 0.08f, 1.5f)));
    // The box is centred on the board's origin: lower it so the deck's top is at the soles.
    board->transform().setLocalPosition(Vec3(0.0f, -0.04f, 0.0f));
    auto* boardBody = board->addComponent<Rigidbody>();
    boardBody->setKinematic(true);
    boardBody->setUseGravity(false);
    boardBody->setMass(kBoardMass);
    auto* boardScript = board->addComponent<Hoverboardscript>();
    boardScript->Hoverboardobj = boardBody;
    boardScript->Boarddirobj = child(&board->transform(), "Boarddirobj");
    boardScript->Hoverboard = board;
    // Feet a little apart and staggered, at ankle height above the deck.
    GameObject* leftFoot = child(&board->transform(), "Leftfoot", Vec3(-0.12f, 0.12f, 0.15f));
    GameObject* rightFoot = child(&board->transform(), "Rightfoot", Vec3(0.12f, 0.12f, -0.15f));

    auto* glide = root.addComponent<Playerflycontroller>();
    glide->_playeranim = anim;
    glide->_playerrigidbody = flight;
    glide->Playerrigidbody = flight;
    glide->_capsulecolliderref = flightShape;
    glide->_charactercontrollerref = feet;
    glide->Hoverboard = board;
    glide->Hoverboardobj = boardBody;
    glide->_hoverboardscriptref = boardScript;
    glide->_maincameraobj = camera;
    glide->Leftfoot = leftFoot;
    glide->Rightfoot = rightFoot;
}

}  // namespace

namespace {

void registerShellPrefab() {
    Resources::registerPrefab(kShellPrefab, [](GameObject& root) {
        root.setLayer(layers::kThrown);
        root.addComponent<BoxCollider>(Vec3(0.02f, 0.02f, 0.05f));
        root.addComponent<Rigidbody>()->setMass(0.02f);
        root.addComponent<Disableit>()->Timedelay = 2.0f;  // back to the gun's list
    });
}

}  // namespace

const engine::RenderTexturePtr& minimapTexture() {
    static const engine::RenderTexturePtr texture = std::make_shared<engine::RenderTexture>(256, 256);
    return texture;
}

void registerPlayerPrefabs() {
    registerShellPrefab();
    for (int i = 0; i < kPlayerCharacters; ++i) {
        Resources::registerPrefab("Players/MainPlayer" + std::to_string(i + 1),
                                  [i](GameObject& root) { buildPlayer(root, i); });
    }
}

}  // namespace kestrel::content
