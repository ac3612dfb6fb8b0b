/*
 * Dresses a rig in scaled unit cubes, one object per part, parented to the bones so that the pose
 * moves them. The character's boxes come back sorted into big and small ones, and the distance
 * levels are then built from those two lists plus one body-sized box. All boxes share a single
 * mesh, and those of equal colour share a material. Lengths from the style are multiplied by its
 * height scale here, as the bones themselves carry no scale.
 */
#include "content/characters/CharacterLook.h"

#include "engine/core/GameObject.h"
#include "engine/render/LODGroup.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace kestrel::content::characters {

using namespace engine;

namespace {

// Characters share materials by colour: every bot with the same shirt uses one.
MaterialPtr materialFor(const Vec4& color) {
    // The cache holds its materials until the program ends. Changing a returned material recolours
    // every part and gun of that colour, so a tint for one character needs a material of its own.
    static std::map<std::tuple<float, float, float, float>, MaterialPtr> cache;
    // The first lookup of a colour inserts an empty pointer, which the reference then fills in
    // place.
    MaterialPtr& m = cache[{color.r, color.g, color.b, color.a}];
    if (!m) {
        m = std::make_shared<Material>();
        m->color = color;
    }
    return m;
}

// One unit cube shared by every part; the part object's scale sizes it.
const MeshPtr& unitBox() {
    static const MeshPtr box = MeshBuilder::box(Vec3(1.0f));
    return box;
}

// Centre and size are in the bone's space, already scaled by the caller. A missing bone gives
// null, which the callers leave out of their lists.
MeshRenderer* part(Transform* bone, const char* name, const Vec3& centre, const Vec3& size, const Vec4& color,
                   int layer) {
    if (!bone) return nullptr;
    GameObject* g = GameObject::create(name, bone);
    g->setLayer(layer);
    g->transform().setLocalPosition(centre);
    g->transform().setLocalScale(size);
    auto* r = g->addComponent<MeshRenderer>();
    r->materials = {materialFor(color)};
    r->setMesh(unitBox());
    return r;
}

// A part hanging down its bone (limbs point down at rest): width across X, depth along Z.
MeshRenderer* limb(Transform* bone, const PartSize& p, float k, const Vec4& color, int layer) {
    // The box is centred half its length below the joint: a 0.30 upper arm at k = 1.04 is 0.312
    // long with its centre at -0.156.
    return part(bone, "Look", Vec3(0.0f, -0.5f * p.length * k, 0.0f), Vec3(p.width, p.length, p.depth) * k, color,
                layer);
}

}  // namespace

CharacterParts addCharacterLook(const Humanoid& rig, int layer) {
    CharacterParts parts;
    auto keep = [](std::vector<MeshRenderer*>& to, MeshRenderer* r) {
        if (r) to.push_back(r);
    };
    const HumanoidStyle& s = rig.style;
    const float k = s.heightScale;
    auto bone = [&](HumanBone b) { return rig.bone(b); };

    // The pelvis box starts level with the top of the hip drop and hangs from there: with the
    // default sizes it runs from 0.05 above the hips bone to 0.11 below it.
    keep(parts.major,
         part(bone(HumanBone::Hips), "Look", Vec3(0.0f, (s.hipJointDrop - 0.5f * s.pelvis.length) * k, 0.0f),
              Vec3(s.pelvis.width, s.pelvis.length, s.pelvis.depth) * k, s.trousers, layer));
    // The torso runs from the spine to the shoulders; the chest bone carries its upper part.
    const float lower = s.chestRise, upper = std::max(0.05f, s.torso.length - s.chestRise);
    // With a chest rise of 0.20 and a torso of 0.38 this box is 0.20 high and the one on the chest
    // 0.18. The factor 0.94 keeps its sides inside those of the upper box, so the faces don't
    // coincide.
    keep(parts.major, part(bone(HumanBone::Spine), "Look", Vec3(0.0f, 0.5f * lower * k, 0.0f),
                           Vec3(s.torso.width * 0.94f, lower, s.torso.depth * 0.94f) * k, s.shirt, layer));
    keep(parts.major, part(bone(HumanBone::Chest), "Look", Vec3(0.0f, 0.5f * upper * k, 0.0f),
                           Vec3(s.torso.width, upper, s.torso.depth) * k, s.vest, layer));
    keep(parts.minor, part(bone(HumanBone::Neck), "Look", Vec3(0.0f, 0.5f * s.neck.length * k, 0.0f),
                           Vec3(s.neck.width, s.neck.length, s.neck.depth) * k, s.skin, layer));
    // The skull starts below its bone and overlaps the neck: a head of 0.22 spans -0.04 to 0.18.
    // addDistanceLevels repeats this 0.04 in its height sum, so change both together.
    const float headBase = -0.04f;
    keep(parts.major, part(bone(HumanBone::Head), "Look", Vec3(0.0f, (headBase + 0.5f * s.head.length) * k, 0.0f),
                           Vec3(s.head.width, s.head.length, s.head.depth) * k, s.skin, layer));
    // The cap covers 0.12 to 0.19 on that head, 0.01 above the crown and 0.01 past each side; the
    // shift back puts its extra depth behind the head.
    keep(parts.minor,
         part(bone(HumanBone::Head), "Hair", Vec3(0.0f, (headBase + s.head.length - 0.025f) * k, -0.01f * k),
              Vec3(s.head.width + 0.02f, 0.07f, s.head.depth + 0.02f) * k, s.hair, layer));
    // Hair down the back of the head, so a camera behind the character sees no face.
    keep(parts.minor, part(bone(HumanBone::Head), "Hair",
                           Vec3(0.0f, (headBase + 0.6f * s.head.length) * k, -0.3f * s.head.depth * k),
                           Vec3(s.head.width + 0.02f, 0.6f * s.head.length, 0.5f * s.head.depth) * k, s.hair, layer));

    for (bool left : {true, false}) {
        keep(parts.major,
             limb(bone(left ? HumanBone::LeftUpperArm : HumanBone::RightUpperArm), s.upperArm, k, s.shirt, layer));
        keep(parts.minor,
             limb(bone(left ? HumanBone::LeftLowerArm : HumanBone::RightLowerArm), s.lowerArm, k, s.skin, layer));
        keep(parts.minor, limb(bone(left ? HumanBone::LeftHand : HumanBone::RightHand), s.hand, k, s.skin, layer));
        keep(parts.major,
             limb(bone(left ? HumanBone::LeftUpperLeg : HumanBone::RightUpperLeg), s.upperLeg, k, s.trousers, layer));
        keep(parts.major,
             limb(bone(left ? HumanBone::LeftLowerLeg : HumanBone::RightLowerLeg), s.lowerLeg, k, s.trousers, layer));
        // The foot lies on the ground, from just behind the ankle forwards.
        const PartSize& f = s.foot;
        // Length runs along Z here and depth is the height. The default foot spans -0.08 to 0 in
        // Y, with its sole on the ground, and -0.07 to 0.18 in Z.
        keep(parts.minor, part(bone(left ? HumanBone::LeftFoot : HumanBone::RightFoot), "Look",
                               Vec3(0.0f, -s.ankleHeight + 0.5f * f.depth, 0.5f * f.length - 0.07f) * k,
                               Vec3(f.width, f.depth, f.length) * k, s.boots, layer));
    }
    return parts;
}

// Call it once per character, after addCharacterLook: each call adds another silhouette and
// another group. The silhouette isn't added to the part lists, so code that walks them won't reach
// it.
void addDistanceLevels(GameObject& holder, const Humanoid& rig, const CharacterParts& parts, int layer) {
    const HumanoidStyle& s = rig.style;
    const float k = s.heightScale;
    // The hips bone stands this high over the soles, and the top of the head this far above it.
    const float below = (s.ankleHeight + s.lowerLegLength + s.upperLegLength + s.hipJointDrop) * k;
    const float above = (s.spineRise + s.chestRise + s.neckRise + s.headRise + s.head.length - 0.04f) * k;
    // With default sizes below is 0.96 and above 0.84, so the box is 1.80 high and centred 0.06
    // under the hips bone. Being tied to the hips, it sinks with a crouch but shows no limbs.
    MeshRenderer* silhouette = part(rig.bone(HumanBone::Hips), "Silhouette", Vec3(0.0f, 0.5f * (above - below), 0.0f),
                                    Vec3(s.torso.width * k, above + below, s.torso.depth * k), s.shirt, layer);
    auto* group = holder.addComponent<LODGroup>();
    // Thresholds fall from the nearest level to the farthest. The big parts are listed in the
    // first two, since they stay visible across that change.
    LOD all{0.04f, {}}, big{0.012f, {}}, far{0.0f, {}};
    for (MeshRenderer* r : parts.major) {
        all.renderers.emplace_back(r);
        big.renderers.emplace_back(r);
    }
    for (MeshRenderer* r : parts.minor) all.renderers.emplace_back(r);
    if (silhouette) far.renderers.emplace_back(silhouette);
    // A 1.8 m body: every part inside about 40 m in a 60-degree view, the big ones to about 130 m.
    group->lods = {std::move(all), std::move(big), std::move(far)};
}

// The sizes are in metres and ignore the holder's height scale. A class without a case keeps the
// starting length and thickness.
void addGunLook(GameObject& mesh, const GunInfo& gun, int layer) {
    float length = 0.6f, thick = 0.07f;
    switch (gun.gunClass) {
        case GunClass::Pistol: length = 0.22f; break;
        case GunClass::Smg: length = 0.42f; break;
        case GunClass::Rifle: length = 0.70f; break;
        case GunClass::Shotgun:
            length = 0.75f;
            thick = 0.08f;
            break;
        case GunClass::Sniper: length = 0.95f; break;
        case GunClass::Launcher:
            length = 0.85f;
            thick = 0.14f;
            break;
        case GunClass::Special:
            length = 0.55f;
            thick = 0.10f;
            break;
    }
    GameObject* g = GameObject::create("Look", &mesh.transform());
    g->setLayer(layer);
    // The box reaches 0.1 behind the slot whatever its length: a 0.70 rifle is centred at 0.25 and
    // runs from -0.10 to 0.60.
    g->transform().setLocalPosition(Vec3(0.0f, 0.03f, 0.5f * length - 0.1f));
    g->transform().setLocalScale(Vec3(thick, thick * 1.6f, length));
    auto* r = g->addComponent<MeshRenderer>();
    r->materials = {materialFor(Vec4(0.12f, 0.12f, 0.13f, 1.0f))};
    r->setMesh(unitBox());
}

}  // namespace kestrel::content::characters
