/*
 * Builds the three rooms seen behind the shop's pages, with stands and guns put together from
 * boxes and cylinders and sounds computed sample by sample. Each room function creates its
 * objects, places item i by its index and returns the pointers a page needs to move, show or play
 * them; the `shown` argument decides which item starts in view. Spacing and positions come from
 * the page classes' own constants, so that the pages and the rooms agree on where an item is. The
 * weapon room stays active with its guns and camera switched off, while the other two rooms are
 * switched off as a whole.
 */
#include "content/menus/Showrooms.h"

#include "content/Weapons.h"
#include "content/characters/CharacterLook.h"
#include "content/characters/Humanoid.h"
#include "content/characters/PlayerPose.h"
#include "content/player/CarPrefabs.h"
#include "content/player/PlayerPrefab.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/menus/Characterupgrade.h"
#include "game/menus/CheckUpgradecharacteranims.h"
#include "game/menus/Upgradepage.h"
#include "game/menus/Vehicleupgradepage.h"
#include "sdk/car/CarBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

namespace kestrel::content::showrooms {

using namespace engine;

namespace {

// Page cameras draw over any other camera the menu has; each room's walls fill its view.
constexpr float kCameraDepth = 10.0f;
constexpr float kCameraFar = 120.0f;
constexpr int kSoundRate = 22050;

// Turns its object about its own up axis, steadily, as a display stand does.
class Turntable final : public Component {
public:
    float degreesPerSecond = 20.0f;
    void Update() override {
        // Multiplying on the right applies the turn in the object's own frame, keeping whatever
        // tilt it has. The frame time makes the speed independent of the frame rate: at 30 degrees
        // a second a full turn takes 12 seconds.
        transform().setLocalRotation(transform().localRotation() *
                                     math::angleAxis(degreesPerSecond * Time::deltaTime(), math::kUp));
    }
};

GameObject* child(GameObject* parent, const std::string& name, Vec3 local = Vec3(0.0f)) {
    // A null parent makes an object at the top of the scene, and the position then counts from the
    // world's origin.
    GameObject* g = GameObject::create(name, parent ? &parent->transform() : nullptr);
    g->transform().setLocalPosition(local);
    return g;
}

void meshOn(GameObject* g, const MeshPtr& mesh) { g->addComponent<MeshRenderer>()->setMesh(mesh); }

Mat4 at(Vec3 p, Quat r = math::kIdentity) { return math::trs(p, r, math::kOne); }

// A studio: a dark floor with a lighter disc round the stand, a back wall and two side walls
// angled in, big enough to fill a page camera's whole view from `eye` side.
MeshPtr studioMesh(float width, Vec4 floor, Vec4 wall, Vec4 accent) {
    MeshBuilder b;
    // The slab is 0.2 thick and centred at -0.1, so its upper face is at y = 0, the height the
    // stands are built from.
    b.addBox(Vec3(width, 0.2f, 80.0f), floor, at(Vec3(0.0f, -0.1f, 20.0f)));
    // Its front face is at z = 13.8. The strips below reach from 13.7 to 13.8, so they stand out
    // from the wall instead of lying in the same plane, where they would flicker.
    b.addBox(Vec3(width, 40.0f, 0.4f), wall, at(Vec3(0.0f, 20.0f, 14.0f)));
    // A glowing strip along the wall's foot and one higher up: the room's lines.
    b.addBox(Vec3(width, 0.08f, 0.1f), accent, at(Vec3(0.0f, 0.35f, 13.75f)));
    b.addBox(Vec3(width, 0.05f, 0.1f), Vec4(Vec3(accent) * 0.6f, 1.0f), at(Vec3(0.0f, 5.5f, 13.75f)));
    // Ceiling, so a camera looking up a little still meets the room.
    b.addBox(Vec3(width, 0.4f, 80.0f), wall, at(Vec3(0.0f, 14.0f, 20.0f)));
    return b.build();
}

// A round stand: a dark plinth, a bright rim and a lighter top.
MeshPtr standMesh(float radius, Vec4 rim) {
    MeshBuilder b;
    // The layers stack from the floor: plinth 0 to 0.18, rim 0.18 to 0.22, top disc 0.21 to 0.25.
    // The rim is slightly wider than the plinth and the top slightly narrower, so a bright ring
    // stays visible from above.
    b.addCylinder(radius, 0.18f, {0.16f, 0.17f, 0.2f, 1.0f}, at(Vec3(0.0f, 0.09f, 0.0f)), 40);
    b.addCylinder(radius * 1.02f, 0.04f, rim, at(Vec3(0.0f, 0.2f, 0.0f)), 40);
    b.addCylinder(radius * 0.96f, 0.04f, {0.3f, 0.32f, 0.36f, 1.0f}, at(Vec3(0.0f, 0.23f, 0.0f)), 40);
    return b.build();
}
// Upper face of standMesh: the last disc's centre at 0.23 plus half its 0.04. It has to follow
// changes there, or the figures and cars would sink in or float.
constexpr float kStandTop = 0.25f;

// Gives the three room cameras the same depth and clipping range; only the field of view differs.
Camera* pageCamera(GameObject* g, float fieldOfView) {
    auto* c = g->addComponent<Camera>();
    c->fieldOfView = fieldOfView;
    c->depth = kCameraDepth;
    c->nearClipPlane = 0.05f;
    c->farClipPlane = kCameraFar;
    return c;
}

// ---- Guns ------------------------------------------------------------------------------------

// A gun seen in the shop, in metres, muzzle along +Z, the grip's foot at the origin's height
// minus a little: receiver, barrel, stock, grip and magazine by its class, a sight, and the
// weapon's own finish on the body with an accent colour. `length` gets its length front to back.
MeshPtr gunMesh(const GunInfo& gun, int index, float& length) {
    static const Vec4 finishes[] = {
        {0.36f, 0.38f, 0.42f, 1.0f}, {0.42f, 0.45f, 0.28f, 1.0f}, {0.58f, 0.5f, 0.36f, 1.0f},
        {0.3f, 0.32f, 0.36f, 1.0f},  {0.3f, 0.4f, 0.52f, 1.0f},
    };
    static const Vec4 accents[] = {
        {0.95f, 0.6f, 0.1f, 1.0f},  {0.2f, 0.75f, 0.95f, 1.0f},  {0.9f, 0.2f, 0.2f, 1.0f},
        {0.3f, 0.85f, 0.35f, 1.0f}, {0.85f, 0.75f, 0.25f, 1.0f},
    };
    // Bodies change with every gun, accents with every second one: index 3 takes finish 3 and
    // accent 1, index 7 finish 2 and accent 3. From index 12 on the accent is gold, while the body
    // goes on cycling.
    const Vec4 body = finishes[index % 5];
    const Vec4 accent = index >= 12 ? Vec4(0.95f, 0.78f, 0.2f, 1.0f) : accents[(index / 2) % 5];  // Mk2: gold
    const Vec4 metal{0.2f, 0.2f, 0.22f, 1.0f};
    const Vec4 grip{0.14f, 0.13f, 0.13f, 1.0f};
    const Quat along = math::angleAxis(90.0f, math::kRight);  // a cylinder's Y onto Z

    // These defaults are the rifle's proportions. A class below names just what differs from them,
    // and a length of 0 leaves the part out.
    float receiver = 0.32f, barrel = 0.35f, bore = 0.022f, stock = 0.28f, mag = 0.2f, height = 0.11f;
    bool scope = false, tube = false, limbs = false, tank = false, coils = false, pump = false;
    switch (gun.gunClass) {
        case GunClass::Pistol: receiver = 0.2f, barrel = 0.02f, stock = 0.0f, mag = 0.0f, height = 0.09f; break;
        case GunClass::Smg: receiver = 0.28f, barrel = 0.14f, stock = 0.18f, mag = 0.26f; break;
        case GunClass::Rifle: break;
        case GunClass::Shotgun: barrel = 0.45f, bore = 0.03f, mag = 0.0f, pump = true; break;
        case GunClass::Sniper: receiver = 0.36f, barrel = 0.62f, stock = 0.34f, mag = 0.12f, scope = true; break;
        case GunClass::Launcher: receiver = 0.3f, barrel = 0.3f, bore = 0.07f, mag = 0.0f, tube = true; break;
        case GunClass::Special:
            // The class alone does not settle the shape, so the model's name does. A null name is
            // tested first, since making a std::string from it would be undefined; a gun that
            // matches neither word gets coils.
            limbs = gun.model && std::string(gun.model).find("Crossbow") != std::string::npos;
            tank = gun.model && std::string(gun.model).find("Flame") != std::string::npos;
            coils = !limbs && !tank;
            break;
    }
    // Sum of the parts along Z: a rifle has 0.32 + 0.35 + 0.28 = 0.95, a pistol 0.22, a sniper
    // rifle 1.32. The caller derives the display scale from it.
    length = receiver + barrel + stock + (limbs ? 0.1f : 0.0f);
    MeshBuilder b;
    const float top = 0.16f;  // the receiver's middle height above the grip's foot
    b.addBox(Vec3(0.06f, height, receiver), body, at(Vec3(0.0f, top, 0.0f)));
    b.addBox(Vec3(0.062f, 0.025f, receiver * 0.8f), accent, at(Vec3(0.0f, top + height * 0.2f, 0.0f)));
    // The receiver is centred on z = 0, so this is its front face; barrel, handguard, coils and
    // limbs are all placed from here.
    const float front = receiver * 0.5f;
    if (barrel > 0.0f) {
        b.addCylinder(bore, barrel, metal, at(Vec3(0.0f, top + 0.02f, front + barrel * 0.5f), along), 12);
        // A thicker ring over the last 0.05 of the barrel, ending flush with the muzzle.
        b.addCylinder(bore * 1.6f, 0.05f, metal, at(Vec3(0.0f, top + 0.02f, front + barrel - 0.025f), along), 12);
        // Handguard under the barrel's first half.
        if (gun.gunClass != GunClass::Pistol) {
            b.addBox(Vec3(0.055f, 0.06f, barrel * 0.55f), body, at(Vec3(0.0f, top - 0.01f, front + barrel * 0.28f)));
        }
    }
    if (stock > 0.0f) {
        // Runs back from the receiver's rear face, with the butt plate centred on its far end.
        b.addBox(Vec3(0.05f, 0.07f, stock), body, at(Vec3(0.0f, top - 0.02f, -receiver * 0.5f - stock * 0.5f)));
        b.addBox(Vec3(0.055f, 0.13f, 0.04f), grip, at(Vec3(0.0f, top - 0.03f, -receiver * 0.5f - stock)));
    }
    // Pistol grip, tilted back.
    b.addBox(Vec3(0.045f, 0.14f, 0.05f), grip,
             at(Vec3(0.0f, top - height * 0.5f - 0.06f, -receiver * 0.2f), math::angleAxis(-15.0f, math::kRight)));
    if (mag > 0.0f) {
        // Half the receiver's height and half its own length below the middle, so the upper end
        // meets the receiver's underside whatever length the class gave it.
        b.addBox(
            Vec3(0.04f, mag, 0.06f), metal,
            at(Vec3(0.0f, top - height * 0.5f - mag * 0.5f, receiver * 0.22f), math::angleAxis(8.0f, math::kRight)));
    }
    if (scope) {
        b.addCylinder(0.03f, 0.3f, metal, at(Vec3(0.0f, top + height * 0.5f + 0.05f, 0.0f), along), 14);
        b.addCylinder(0.038f, 0.04f, accent, at(Vec3(0.0f, top + height * 0.5f + 0.05f, 0.15f), along), 14);
    } else {
        b.addBox(Vec3(0.02f, 0.03f, 0.05f), metal, at(Vec3(0.0f, top + height * 0.5f + 0.015f, front - 0.04f)));
    }
    if (pump) b.addBox(Vec3(0.07f, 0.06f, 0.14f), grip, at(Vec3(0.0f, top - 0.03f, front + 0.18f)));
    if (tube) b.addCylinder(0.085f, 0.5f, body, at(Vec3(0.0f, top + 0.05f, front * 0.4f), along), 16);
    if (limbs) {
        // The bow lies across the muzzle, and the thin box 0.12 behind it is the string.
        b.addBox(Vec3(0.7f, 0.03f, 0.05f), accent, at(Vec3(0.0f, top + 0.02f, front + barrel)));
        b.addBox(Vec3(0.7f, 0.005f, 0.005f), {0.85f, 0.85f, 0.8f, 1.0f},
                 at(Vec3(0.0f, top + 0.02f, front + barrel - 0.12f)));
    }
    if (tank) b.addCylinder(0.07f, 0.3f, accent, at(Vec3(0.0f, top - 0.05f, -0.05f)), 16);
    if (coils) {
        for (int i = 0; i < 3; ++i) {
            // Three rings round the barrel at 0.06, 0.14 and 0.22 ahead of the receiver.
            b.addCylinder(0.045f, 0.025f, accent, at(Vec3(0.0f, top + 0.02f, front + 0.06f + 0.08f * float(i)), along),
                          14);
        }
    }
    return b.build();
}

// ---- Characters ------------------------------------------------------------------------------

// The shop's pose: the player's idle (breathing, arms at the sides) and, on the switch's trigger,
// a full turn of the whole body in the switch's half second.
Animator::PoseDriver shopPose() {
    // The lambda keeps its own idle pose and turn progress, so each figure needs its own driver. A
    // `turn` of -1 means no turn is running; otherwise it goes from 0 to 1.
    return [idle = characters::makePlayerPose(), turn = -1.0f](Animator& anim, float dt) mutable {
        // A trigger that comes during a turn starts it again from the beginning.
        if (anim.consumeTrigger(CheckUpgradecharacteranims::kTurnTrigger)) turn = 0.0f;
        // Taken before the idle pose runs, so that it does not see them; nothing in the shop
        // answers these triggers.
        for (int n = 1; n <= 7; ++n) anim.consumeTrigger("New Trigger " + std::to_string(n));  // idles
        idle(anim, dt);
        float yaw = 0.0f;
        if (turn >= 0.0f) {
            turn += dt / Characterupgrade::kSwitchSeconds;
            const float t = std::min(turn, 1.0f);
            // Eases in and out: a quarter of the way through the yaw is 56 degrees, halfway 180.
            // It ends at 360, which is the same facing as 0, so dropping back to -1 shows no jump.
            yaw = 360.0f * t * t * (3.0f - 2.0f * t);
            if (turn >= 1.0f) turn = -1.0f;
        }
        // Written every frame and after the idle pose, so this yaw replaces any rotation the pose
        // gave the same transform.
        anim.transform().setLocalRotation(math::angleAxis(yaw, math::kUp));
    };
}

// At 14 a second and at most 2.5 seconds of life about 35 are alive at once, below the limit of
// 60, so the stream does not stall.
ParticleSystem* motes(GameObject* g, Vec4 colour) {
    auto* s = g->addComponent<ParticleSystem>();
    s->looping = true;
    s->duration = 2.0f;
    s->rateOverTime = 14.0f;
    s->maxParticles = 60;
    s->simulationSpace = SimulationSpace::World;
    s->shapeRadius = 0.9f;
    s->direction = math::kUp;
    s->spreadAngle = 10.0f;
    s->startSpeed = {0.3f, 0.8f};
    s->startLifetime = {1.5f, 2.5f};
    s->startSize = {0.03f, 0.07f};
    s->startColor = {colour, Vec4(1.0f, 1.0f, 1.0f, colour.a)};
    s->colorOverLifetimeEnd = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    s->blend = EffectBlend::Additive;
    return s;
}

AudioClipPtr whooshClip() {
    // Computed on the first call and shared afterwards.
    static const AudioClipPtr clip = [] {
        std::vector<float> s(std::size_t(0.45f * kSoundRate));
        std::uint32_t noise = 12345u;
        float low = 0.0f;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const float t = float(i) / float(s.size());
            // Unsigned arithmetic wraps by definition, and the seed is fixed, so the sound comes
            // out the same on every run. The next line maps the upper 24 bits to the range from -1
            // to 1.
            noise = noise * 1664525u + 1013904223u;
            const float n = float(noise >> 8) / float(1u << 24) * 2.0f - 1.0f;
            // A low-pass filter that opens as the sound goes on: its factor climbs from 0.05 to
            // 0.35, so the noise starts dull and grows brighter.
            low += (0.05f + 0.3f * t) * (n - low);
            // Half a sine wave as the volume, silent at both ends, so the clip starts and stops
            // without a click.
            s[i] = 0.7f * low * std::sin(std::numbers::pi_v<float> * t);
        }
        return std::make_shared<AudioClip>("Characterwhoosh", std::move(s), kSoundRate);
    }();
    return clip;
}

// A slide: a band of noise whose pitch rises (forward) or falls (back).
AudioClipPtr slideClip(const char* name, bool rising) {
    std::vector<float> s(std::size_t(0.6f * kSoundRate));
    float phase = 0.0f;
    std::uint32_t noise = rising ? 777u : 999u;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / float(s.size());
        const float f = rising ? 90.0f + 260.0f * t : 350.0f - 260.0f * t;
        // The phase is added up step by step because the frequency changes, from 90 to 350 Hz or
        // back. Taking the sine of frequency times time instead would make the pitch sweep too
        // far.
        phase += 2.0f * std::numbers::pi_v<float> * f / kSoundRate;
        noise = noise * 1664525u + 1013904223u;
        const float n = float(noise >> 8) / float(1u << 24) * 2.0f - 1.0f;
        // Tone and noise together stay within 0.37, so the sum cannot clip.
        s[i] = (0.25f * std::sin(phase) + 0.12f * n) * std::sin(std::numbers::pi_v<float> * t);
    }
    return std::make_shared<AudioClip>(name, std::move(s), kSoundRate);
}

}  // namespace

AudioClipPtr weaponClick() {
    // A metallic double click: a bolt worked back and forth.
    static const AudioClipPtr clip = [] {
        std::vector<float> s(std::size_t(0.16f * kSoundRate));
        for (std::size_t i = 0; i < s.size(); ++i) {
            const float t = float(i) / kSoundRate;
            float v = 0.0f;
            // Two strikes, 0.07 seconds apart. By the second the first has decayed to about 0.2
            // percent, so they are heard separately.
            for (float start : {0.0f, 0.07f}) {
                const float u = t - start;
                // Before its strike a click must add nothing: with a negative u the exponential
                // would grow instead of fade.
                if (u >= 0.0f) v += std::exp(-u * 90.0f) * std::sin(2.0f * std::numbers::pi_v<float> * 2300.0f * u);
            }
            s[i] = 0.5f * v;
        }
        return std::make_shared<AudioClip>("Weaponclick", std::move(s), kSoundRate);
    }();
    return clip;
}

void buildMenuLight() {
    GameObject* g = GameObject::create("Menulight");
    // From above the cameras' right shoulder, down onto the stands.
    g->transform().setRotation(math::lookRotation(Vec3(-0.45f, -0.75f, 0.5f), math::kUp));
    auto* light = g->addComponent<Light>();
    light->color = {0.95f, 0.9f, 0.82f};
    light->skyAmbient = {0.42f, 0.46f, 0.56f};
    light->groundAmbient = {0.2f, 0.2f, 0.24f};
}

WeaponRoom buildWeaponRoom(int shown) {
    const std::vector<GunInfo> all(guns().begin(), guns().end());
    const float spacing = Upgradepage::kModelSpacing;
    // One spacing per gun, so half a spacing is left over beyond the first and the last stand.
    const float length = spacing * float(all.size());
    WeaponRoom room;
    GameObject* root = GameObject::create("Weaponshowroom");
    root->transform().setPosition(kWeaponRoom);
    // The row runs from x = 0 towards -X, so its middle is half the length back, less half a
    // spacing. Four guns at a spacing of 3 stand from 0 to -9, and the studio is centred at -4.5.
    GameObject* studio = child(root, "Studio", Vec3(-0.5f * length + spacing * 0.5f, 0.0f, 0.0f));
    meshOn(studio, studioMesh(length + 40.0f, {0.08f, 0.09f, 0.11f, 1.0f}, {0.11f, 0.12f, 0.15f, 1.0f},
                              {0.95f, 0.55f, 0.12f, 1.0f}));
    room.allweapons = child(root, "Allweapons");
    const MeshPtr stand = standMesh(0.6f, {0.95f, 0.55f, 0.12f, 1.0f});
    for (std::size_t i = 0; i < all.size(); ++i) {
        GameObject* place = child(room.allweapons, std::string("Weaponstand") + std::to_string(i + 1),
                                  Vec3(-spacing * float(i), 0.0f, 0.0f));
        meshOn(place, stand);
        GameObject* gun = child(place, all[i].name, Vec3(0.0f, 0.72f, 0.0f));
        // The stands stay visible and only the guns start hidden; the page gets them in `guns`, in
        // index order.
        gun->setActive(false);
        auto* spin = gun->addComponent<Turntable>();
        spin->degreesPerSecond = 30.0f;
        gun->transform().setLocalRotation(math::angleAxis(90.0f, math::kUp));  // side on to start with
        float length = 1.0f;
        // The scale below brings the gun to a length of 1.5 within limits. A rifle of 0.95 gets
        // 1.58; a pistol of 0.22 would need 6.8 and stops at 2.6; a sniper rifle of 1.32 would
        // need 1.14 and is held at 1.4.
        const MeshPtr mesh = gunMesh(all[i], int(i), length);
        // Every gun about as long on screen: a pistol is blown up, a sniper rifle shrunk.
        const float scale = std::clamp(1.5f / length, 1.4f, 2.6f);
        // 0.16 is the height of the receiver's middle in gunMesh. Lowering the model by it, scaled
        // alike, makes the gun turn about its receiver and not about the foot of its grip.
        GameObject* model = child(gun, "Model", Vec3(0.0f, -0.16f * scale, -0.05f * scale));
        model->transform().setLocalScale(Vec3(scale));
        meshOn(model, mesh);
        room.guns.push_back(gun);
    }
    // Stands at the shown gun's x, so moving this holder by one spacing brings the next gun into
    // the same view while the camera keeps its offset.
    room.cameraobj = child(root, "Cameraobj", Vec3(-spacing * float(shown), 0.0f, 0.0f));
    room.camera = child(room.cameraobj, "Upgradecam", Vec3(0.15f, 1.1f, -2.7f));
    room.camera->transform().setLocalRotation(math::lookRotation(Vec3(-0.06f, -0.1f, 1.0f), math::kUp));
    pageCamera(room.camera, 40.0f);
    // The room itself is active, and this camera draws over the menu's others, so it must stay off
    // until the weapon page is open.
    room.camera->setActive(false);
    return room;
}

CharacterRoom buildCharacterRoom(int shown) {
    CharacterRoom room;
    room.set = GameObject::create("Characterupgradeset");
    // Hides the whole room, its camera included, until the set is switched on.
    room.set->setActive(false);
    GameObject* studio = child(room.set, "Studio", kCharacterRoom + Vec3(Characterupgrade::kShownX, 0.0f, 0.0f));
    meshOn(studio,
           studioMesh(60.0f, {0.08f, 0.09f, 0.12f, 1.0f}, {0.1f, 0.12f, 0.17f, 1.0f}, {0.2f, 0.7f, 1.0f, 1.0f}));
    GameObject* stand = child(room.set, "Characterstand", kCharacterRoom + Vec3(Characterupgrade::kShownX, 0.0f, 0.0f));
    meshOn(stand, standMesh(1.0f, {0.2f, 0.7f, 1.0f, 1.0f}));
    for (int i = 0; i < kPlayerCharacters; ++i) {
        // One figure is on the stand; the others wait together at the parked place.
        const float x = i == shown ? Characterupgrade::kShownX : Characterupgrade::kParkedX;
        GameObject* model =
            child(room.set, "Showcharacter" + std::to_string(i + 1), Vec3(x, kStandTop, kCharacterRoom.z));
        model->transform().setRotation(math::angleAxis(200.0f, math::kUp));  // a three-quarter view
        model->addComponent<Turntable>()->degreesPerSecond = 12.0f;
        // The rig sits on a child because two turns are at work: the Turntable adds to the outer
        // object's rotation, while shopPose sets the rotation of its own transform outright.
        GameObject* body = child(model, "Body");
        characters::Humanoid rig = characters::buildHumanoid(*body, characters::humanoidStyle(i));
        characters::addCharacterLook(rig, 0);
        // Called once per figure, so that no two share turn progress.
        rig.animator->poseDriver = shopPose();
        auto* anims = model->addComponent<CheckUpgradecharacteranims>();
        anims->Playernaim = rig.animator;
        anims->animationclipnumbe = 1;
        room.models.push_back(anims);
    }
    // The middle of the stand's upper face; light, burst, sound and camera are all placed from it.
    const Vec3 standTop = kCharacterRoom + Vec3(Characterupgrade::kShownX, kStandTop, 0.0f);
    room.lightparticle = child(room.set, "Lightparticle", standTop);
    motes(room.lightparticle, {0.35f, 0.8f, 1.0f, 0.8f});
    room.effect = child(room.set, "Effectobj", standTop + Vec3(0.0f, 0.9f, 0.0f));
    room.effect->setActive(false);
    auto* burst = room.effect->addComponent<ParticleSystem>();
    burst->looping = false;
    burst->duration = 0.6f;
    // Nothing flows steadily: all 40 particles come at time 0, which is also the limit. None lives
    // longer than 0.6 seconds, the length of the effect.
    burst->rateOverTime = 0.0f;
    burst->bursts = {{0.0f, 40}};
    burst->maxParticles = 40;
    burst->simulationSpace = SimulationSpace::World;
    burst->shapeRadius = 0.4f;
    burst->spreadAngle = 180.0f;
    burst->startSpeed = {1.5f, 3.5f};
    burst->startLifetime = {0.3f, 0.6f};
    burst->startSize = {0.05f, 0.12f};
    burst->startColor = {Vec4(0.4f, 0.85f, 1.0f, 1.0f), Vec4(1.0f, 1.0f, 1.0f, 1.0f)};
    burst->colorOverLifetimeEnd = Vec4(1.0f, 1.0f, 1.0f, 0.0f);
    burst->drag = 2.0f;
    burst->blend = EffectBlend::Additive;
    burst->velocityStretch = 0.05f;
    GameObject* sound = child(room.set, "Rotateeffectsource", standTop);
    room.whoosh = sound->addComponent<AudioSource>();
    room.whoosh->clip = whooshClip();
    // Set back along -Z at 5.3 and looking towards +Z, slightly down.
    GameObject* camera = child(room.set, "Charactercamera", standTop + Vec3(-0.2f, 1.05f, -5.3f));
    camera->transform().setRotation(math::lookRotation(Vec3(0.04f, -0.06f, 1.0f), math::kUp));
    pageCamera(camera, 36.0f);
    return room;
}

VehicleRoom buildVehicleRoom(int shown) {
    VehicleRoom room;
    room.set = GameObject::create("Vehicleupgradeset");
    // Off from the start, camera and sound source included.
    room.set->setActive(false);
    GameObject* studio = child(room.set, "Studio", kVehicleRoom);
    meshOn(studio,
           studioMesh(80.0f, {0.09f, 0.09f, 0.1f, 1.0f}, {0.13f, 0.12f, 0.13f, 1.0f}, {0.95f, 0.25f, 0.2f, 1.0f}));
    // Here the row moves and the camera stays, unlike in the weapon room. Car i stands at -spacing
    // x i within the row, so shifting the row by +spacing x shown brings that car to the room's
    // middle: with a spacing of 10 and car 2 shown, 20 - 20 = 0.
    room.row =
        child(room.set, "Allcars", kVehicleRoom + Vec3(Vehicleupgradepage::kRowSpacing * float(shown), 0.0f, 0.0f));
    const MeshPtr stand = standMesh(3.1f, {0.95f, 0.25f, 0.2f, 1.0f});
    for (int i = 0; i < kPlayerCars; ++i) {
        GameObject* place = child(room.row, "Vehiclestand" + std::to_string(i + 1),
                                  Vec3(-Vehicleupgradepage::kRowSpacing * float(i), 0.0f, 0.0f));
        meshOn(place, stand);
        // Child of its stand, raised to the stand's upper face, so the two move and hide together.
        GameObject* car = child(place, "Showcar" + std::to_string(i + 1), Vec3(0.0f, kStandTop, 0.0f));
        car->transform().setLocalRotation(math::angleAxis(215.0f, math::kUp));
        car->addComponent<Turntable>()->degreesPerSecond = 14.0f;
        sdk::car::buildCarLook(*car, carFigures(i + 1).paint);
        // Only the first car is shown at the start; the page shows the others as they are reached.
        if (i != 0 && i != shown) place->setActive(false);
        // The list holds the stands, hidden ones too, so its indices match the car table. With car
        // 2 shown, stands 0 and 2 are active and stand 1 is off.
        room.vehicles.push_back(place);
    }
    // Made before the camera, whose rotation below is worked out from both positions: the camera
    // looks along (-1.8, -1.5, 7.6) at a point 0.9 above the floor.
    room.camlook = child(room.set, "Camlookobj", kVehicleRoom + Vec3(0.0f, 0.9f, 0.0f));
    room.camobj = child(room.set, "Camobj", kVehicleRoom + Vec3(1.8f, 2.4f, -7.6f));
    room.camobj->transform().setRotation(
        math::lookRotation(room.camlook->transform().position() - room.camobj->transform().position(), math::kUp));
    pageCamera(room.camobj, 42.0f);
    GameObject* sound = child(room.set, "Sideeffectsoundsource", kVehicleRoom);
    room.slideSource = sound->addComponent<AudioSource>();
    // Rising for one direction and falling for the other; the page gets both clips with the one
    // source that plays them.
    room.slide = slideClip("Slidesound", true);
    room.reverseSlide = slideClip("Reverseslidesound", false);
    return room;
}

}  // namespace kestrel::content::showrooms
