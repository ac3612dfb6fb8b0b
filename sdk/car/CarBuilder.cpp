/*
 * Puts a car together from one set of measurements: buildCar adds physics, controller, model,
 * camera and sounds to a root, while buildCarLook gives just the model and wheels in the same
 * proportions. Wheel order ties the parts together: the vehicle's wheels, the controller's
 * wheelMeshes and parts.wheels are filled front axle first, -x before +x, so one index means the
 * same wheel in each. Brakes, downforce and suspension limits scale with the mass in the settings;
 * drive and reverse come from engineForce.
 */
#include "sdk/car/CarBuilder.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "sdk/car/CarAudio.h"
#include "sdk/car/CarCamera.h"
#include "sdk/car/CarController.h"

#include <string>

namespace kestrel::sdk::car {

using namespace engine;

namespace {

// The build, metres from the root (on the ground under the car's middle).
constexpr float kWheelRadius = 0.36f;
constexpr float kRestLength = 0.45f;
constexpr float kStiffness = 25.0f;  // a sag of g / (4 k) = 0.1 m under the car's weight
constexpr float kTrack = 0.8f;       // wheel mounts left and right of the middle
constexpr float kFrontAxle = 1.35f;
constexpr float kRearAxle = -1.3f;
// Set so that the sagged spring leaves the hub one radius up: 0.36 + 0.45 - 0.098 = 0.712, and the
// loaded spring of 0.352 brings the hub back to 0.36. A car whose root is on the ground is then
// already at its resting height, and this follows when radius, rest length or stiffness change.
constexpr float kMountHeight = kWheelRadius + kRestLength - 9.81f / (4.0f * kStiffness);
const Vec3 kBodySize{1.76f, 0.55f, 4.2f};
const Vec3 kBodyCentre{0.0f, 0.7f, 0.0f};  // 0.42 m clear of the ground: kerbs pass under
const Vec3 kCabinSize{1.5f, 0.5f, 2.1f};
// The cabin box begins at 1.22 - 0.25 = 0.97, just under the body's top at 0.975, so the two
// colliders leave no gap.
const Vec3 kCabinCentre{0.0f, 1.22f, -0.2f};
const Vec3 kCentreOfMass{0.0f, 0.45f, 0.05f};

Mat4 at(const Vec3& p) {
    return math::trs(p, math::kIdentity, math::kOne);
}

Vec4 shade(const Vec4& c, float f) {
    return Vec4(Vec3(c) * f, c.a);
}

MeshPtr bodyMesh(const Vec4& paint) {
    const Vec4 glass{0.12f, 0.16f, 0.2f, 1.0f}, trim{0.1f, 0.1f, 0.11f, 1.0f};
    MeshBuilder b;
    b.addBox(Vec3(1.7f, 0.5f, 4.15f), paint, at(kBodyCentre + Vec3(0.0f, 0.02f, 0.0f)));
    b.addBox(Vec3(1.44f, 0.46f, 1.96f), glass, at(kCabinCentre + Vec3(0.0f, -0.02f, 0.0f)));
    b.addBox(Vec3(1.48f, 0.07f, 1.86f), shade(paint, 0.9f), at(kCabinCentre + Vec3(0.0f, 0.24f, -0.05f)));
    // Pillars between the windows, so the cabin reads as one.
    for (float z : {0.95f, -0.95f}) {
        for (float x : {0.7f, -0.7f}) {
            // A pillar reaches 0.7 + 0.04 = 0.74 from the middle and the glass 0.72, so it stands
            // 2 cm proud and their faces do not flicker against each other.
            b.addBox(Vec3(0.08f, 0.46f, 0.1f), shade(paint, 0.9f), at(kCabinCentre + Vec3(x, 0.0f, z)));
        }
    }
    for (float z : {2.1f, -2.1f}) b.addBox(Vec3(1.78f, 0.2f, 0.14f), trim, at(Vec3(0.0f, 0.5f, z)));
    for (float x : {0.58f, -0.58f}) {
        b.addBox(Vec3(0.34f, 0.12f, 0.04f), {1.0f, 0.95f, 0.7f, 1.0f}, at(Vec3(x, 0.8f, 2.09f)));
        b.addBox(Vec3(0.34f, 0.12f, 0.04f), {0.8f, 0.05f, 0.05f, 1.0f}, at(Vec3(x, 0.8f, -2.09f)));
    }
    return b.build();
}

// A tyre with a hub and two spokes across it, so its turning shows; its axle along X.
MeshPtr wheelMesh() {
    // Built at the first call and shared by all wheels made here, on every car, so a change to
    // this mesh would show on all of them.
    static const MeshPtr mesh = [] {
        const Quat sideways = math::angleAxis(90.0f, math::kForward);  // the cylinder's Y onto X
        MeshBuilder b;
        b.addCylinder(kWheelRadius, 0.26f, {0.07f, 0.07f, 0.08f, 1.0f},
                      math::trs(Vec3(0.0f), sideways, math::kOne), 18);
        b.addCylinder(0.2f, 0.28f, {0.62f, 0.64f, 0.66f, 1.0f}, math::trs(Vec3(0.0f), sideways, math::kOne),
                      12);
        b.addBox(Vec3(0.3f, 0.07f, 0.36f), {0.45f, 0.46f, 0.48f, 1.0f});
        b.addBox(Vec3(0.3f, 0.36f, 0.07f), {0.45f, 0.46f, 0.48f, 1.0f});
        return b.build();
    }();
    return mesh;
}

GameObject* child(GameObject& parent, const std::string& name, const Vec3& local) {
    GameObject* g = GameObject::create(name, &parent.transform());
    g->transform().setLocalPosition(local);
    return g;
}

AudioSource* loop(GameObject& root, const std::string& name) {
    // This point and the camera's built place are about 7.9 m apart (1.7 up, 7.7 back), against a
    // minDistance of 8; moving either further off would lose the full volume.
    auto* s = child(root, name, Vec3(0.0f, 0.6f, 1.2f))->addComponent<AudioSource>();
    s->loop = true;
    s->spatialBlend = 1.0f;
    s->minDistance = 8.0f;  // the chase camera sits within it: full volume while driving
    s->maxDistance = 120.0f;
    s->dopplerLevel = 0.0f;
    return s;
}

}  // namespace

CarParts buildCar(GameObject& root, const CarSettings& settings) {
    CarParts parts;
    root.setLayer(settings.layer);

    auto* rb = root.addComponent<Rigidbody>();
    rb->setMass(settings.mass);
    rb->setCenterOfMass(kCentreOfMass);
    rb->setAngularDrag(0.1f);
    parts.body = root.addComponent<BoxCollider>(kBodySize);
    parts.body->setCenter(kBodyCentre);
    parts.cabin = root.addComponent<BoxCollider>(kCabinSize);
    parts.cabin->setCenter(kCabinCentre);

    auto* vehicle = root.addComponent<RaycastVehicle>();
    for (float z : {kFrontAxle, kRearAxle}) {
        for (float x : {-kTrack, kTrack}) {
            WheelSettings w;
            w.mount = Vec3(x, kMountHeight, z);
            w.radius = kWheelRadius;
            w.restLength = kRestLength;
            w.travel = 0.22f;
            w.stiffness = kStiffness;
            w.compressionDamping = 2.2f;
            w.reboundDamping = 3.2f;
            w.friction = 1.9f;
            w.rollInfluence = 0.15f;
            // For each wheel, four times the weight of the whole car: 39,240 N at 1000 kg, which
            // leaves room for hard landings.
            w.maxSuspensionForce = settings.mass * 9.81f * 4.0f;
            vehicle->addWheel(w);
        }
    }
    // Each bar joins the two wheels of one axle, so these indices depend on the order of the
    // addWheel loop above.
    vehicle->addAntiRollBar(0, 1, settings.mass * 20.0f);
    vehicle->addAntiRollBar(2, 3, settings.mass * 20.0f);

    auto* controller = root.addComponent<CarController>();
    controller->maxSpeed = settings.maxSpeed;
    controller->engineForce = settings.engineForce;
    controller->reverseForce = settings.engineForce * 0.6f;
    controller->brakeForce = settings.mass * 10.5f;  // about 1 g
    controller->handbrakeForce = settings.mass * 7.0f;
    controller->coastBrake = settings.mass * 1.2f;  // engine braking of about 0.12 g
    controller->downforce = settings.mass * 0.0025f;
    parts.controller = controller;

    GameObject* model = child(root, "Model", Vec3(0.0f));
    model->addComponent<MeshRenderer>()->setMesh(bodyMesh(settings.colour));
    parts.model = model;
    for (int i = 0; i < 4; ++i) {
        // The hub starts a full rest length under its mount, at 0.262 m, lower than its loaded
        // height of 0.36.
        GameObject* wheel = child(root, "Wheel" + std::to_string(i),
                                  vehicle->settings(i).mount - Vec3(0.0f, kRestLength, 0.0f));
        wheel->addComponent<MeshRenderer>()->setMesh(wheelMesh());
        controller->wheelMeshes.push_back(&wheel->transform());
        parts.wheels[std::size_t(i)] = wheel;
    }
    parts.seat = child(root, "Seat", Vec3(-0.38f, 0.75f, -0.15f));

    GameObject* view = child(root, "CarCamera", Vec3(0.0f, 2.3f, -6.5f));
    view->setTag("MainCamera");
    auto* camera = view->addComponent<Camera>();
    camera->farClipPlane = 400.0f;
    camera->cullingMask = settings.cameraCullingMask;
    parts.camera = view->addComponent<CarCamera>();
    parts.camera->car = controller;

    parts.audio = root.addComponent<CarAudio>();
    parts.audio->car = controller;
    parts.audio->engineSource = loop(root, "Enginesound");
    parts.audio->skidSource = loop(root, "Skidsound");
    return parts;
}

// The wheels hang from root beside the returned model, so moving or hiding the model alone leaves
// them behind. With no suspension here, the hubs go straight to one radius above the ground.
GameObject* buildCarLook(GameObject& root, const Vec4& colour) {
    GameObject* model = child(root, "Model", Vec3(0.0f));
    model->addComponent<MeshRenderer>()->setMesh(bodyMesh(colour));
    int i = 0;
    for (float z : {kFrontAxle, kRearAxle}) {
        for (float x : {-kTrack, kTrack}) {
            GameObject* wheel = child(root, "Wheel" + std::to_string(i++), Vec3(x, kWheelRadius, z));
            wheel->addComponent<MeshRenderer>()->setMesh(wheelMesh());
        }
    }
    return model;
}

}  // namespace kestrel::sdk::car
