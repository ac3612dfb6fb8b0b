#include "content/player/CarPrefabs.h"

#include "content/Pictures.h"
#include "content/world/Island.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/Layers.h"
#include "game/bots/AIplayerfirescript.h"
#include "game/bots/AIplayertargetscript.h"
#include "game/match/Createplayernow.h"
#include "game/player/Checkvehiclehealth.h"
#include "game/player/Checkvehicletrigger.h"
#include "game/player/Navigatetowardsplayervehicle.h"
#include "game/player/Vehiclepositionatstation.h"
#include "sdk/car/Car.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kestrel::content {

using namespace engine;

namespace {

// What the car's camera draws: everything but the minimap's icons, as the follow camera.

struct CarModel {
    sdk::car::CarSettings settings;
    int health;
};

// Car1 is everybody's first car; the others are quicker and tougher, and heavier for it.
CarModel model(int index) {
    CarModel m;
    m.settings.layer = layers::kVehicle;
    m.settings.cameraCullingMask = layermasks::kPlayerView;
    switch (index) {
        case 2:
            m.settings.colour = {0.12f, 0.3f, 0.72f, 1.0f};
            m.settings.maxSpeed = 28.0f;
            m.settings.engineForce = 9000.0f;
            m.settings.mass = 1300.0f;
            m.health = 150;
            break;
        case 3:
            m.settings.colour = {0.95f, 0.72f, 0.1f, 1.0f};
            m.settings.maxSpeed = 32.0f;
            m.settings.engineForce = 11500.0f;
            m.settings.mass = 1400.0f;
            m.health = 200;
            break;
        default:
            m.settings.colour = {0.78f, 0.12f, 0.1f, 1.0f};
            m.settings.maxSpeed = 25.0f;
            m.settings.engineForce = 7500.0f;
            m.settings.mass = 1200.0f;
            m.health = 100;
            break;
    }
    return m;
}

GameObject* child(GameObject& parent, const std::string& name, const Vec3& local, int layer) {
    GameObject* g = GameObject::create(name, &parent.transform());
    g->transform().setLocalPosition(local);
    g->setLayer(layer);
    return g;
}

void buildPlayerCarPrefab(GameObject& root, int index) {
    const CarModel m = model(index);
    const sdk::car::CarParts parts = sdk::car::buildCar(root, m.settings);
    // Squad agents' shots know the car by its body's tag.
    root.setTag("Playercar");

    // Inside the body, where only bots' shots and sight reach (their masks pass the body's layer,
    // the player's gun stops at the body): quiet triggers, which never pair with the ground.
    GameObject* shell = child(root, "Hitshell", Vec3(0.0f), AIplayerfirescript::kVehicleTargetLayer);
    shell->setTag("Player");
    const Vec3 inset(0.3f, 0.1f, 0.3f);
    for (const BoxCollider* part : {parts.body, parts.cabin}) {
        auto* box = shell->addComponent<BoxCollider>(part->size() - inset);
        box->setCenter(part->center());
        box->setTrigger(true);
        box->setStaticTriggerEvents(false);
    }

    // What bots aim at while the player drives: the middle of the shell.
    GameObject* target = child(root, "Cartarget", Vec3(0.0f, 0.7f, -0.1f), layers::kDefault);
    auto* tracker = target->addComponent<AIplayertargetscript>();
    tracker->IsVehicle = true;
    tracker->eyeTransform = &target->transform();
    tracker->Targetobj = &target->transform();

    // The boarding trigger: its box round the whole car 1.6 m out and down below the wheels, so
    // it meets the player walking up and the water the car drives into. A body of its own, so its
    // touches are not the car's (bots beside it are not run over), on the car's layer, which
    // bots' sight and shots pass. Its origin is where the driver sits, placed low enough that the
    // player's own tracker and aim point (0.9 and about 1.25 over the feet) lie in the shell: bots
    // that pick the player over the car shoot the car.
    const Vec3 seat = parts.seat->transform().localPosition();
    GameObject* trigger = child(root, "Vehicletrigger", Vec3(seat.x, -0.35f, seat.z), layers::kVehicle);
    auto* holder = trigger->addComponent<Rigidbody>();
    holder->setKinematic(true);
    holder->setUseGravity(false);
    auto* around = trigger->addComponent<BoxCollider>(Vec3(5.0f, 1.9f, 7.4f));
    around->setCenter(Vec3(0.0f, 0.75f, 0.0f) - trigger->transform().localPosition());
    around->setTrigger(true);
    trigger->addComponent<Checkvehicletrigger>();

    // Its mark on the minimap.
    GameObject* icon = child(root, "Caricon", Vec3(0.0f, 3.0f, 0.0f), layers::kMinimapIcon);
    icon->addComponent<MeshRenderer>()->setMesh(MeshBuilder::box(Vec3(2.4f, 0.1f, 4.6f), m.settings.colour));

    auto* health = root.addComponent<Checkvehiclehealth>();
    health->Healthvalue = m.health;
    health->Triggerobj = trigger;
    health->_AIplayertargetscript = tracker;
    health->Parkedatstart = true;
}

// A station spot near `want`: dry, level over a car's length, clear of buildings and props.
bool suitable(const Vec3& p) {
    const float h = island::terrainHeight(p.x, p.z);
    if (h < 1.5f) return false;
    for (float dx : {-4.0f, 0.0f, 4.0f}) {
        for (float dz : {-4.0f, 0.0f, 4.0f}) {
            if (std::abs(island::terrainHeight(p.x + dx, p.z + dz) - h) > 0.6f) return false;
        }
    }
    for (const auto* list : {&island::buildings(), &island::props()}) {
        for (const island::Box& b : *list) {
            if (math::horizontalDistance(b.centre, p) < 0.5f * std::max(b.size.x, b.size.z) + 7.0f) return false;
        }
    }
    return true;
}

std::vector<Vec3> placeStations() {
    std::vector<Vec3> wanted;
    // One by the landing clearing, then a grid over the island.
    wanted.push_back(island::openGround() + Vec3(14.0f, 0.0f, 6.0f));
    for (float z : {220.0f, 500.0f, 780.0f}) {
        for (float x : {-330.0f, -110.0f, 110.0f, 330.0f}) wanted.emplace_back(x, 0.0f, z);
    }
    std::vector<Vec3> out;
    for (const Vec3& w : wanted) {
        // Rings outward from the wanted place, 5 m apart, until a spot suits.
        bool found = false;
        for (float r = 0.0f; r <= 80.0f && !found; r += 5.0f) {
            const int steps = r > 0.0f ? int(r * 1.2f) : 1;
            for (int i = 0; i < steps && !found; ++i) {
                const float a = 6.2831853f * float(i) / float(steps);
                Vec3 p = w + Vec3(std::cos(a), 0.0f, std::sin(a)) * r;
                if (!suitable(p)) continue;
                p.y = island::terrainHeight(p.x, p.z);
                out.push_back(p);
                found = true;
            }
        }
        if (!found) Log::warning("No place for a vehicle station near ({}, {})", w.x, w.z);
    }
    return out;
}

void buildStations() {
    GameObject* stations = GameObject::create("Vehiclestations");
    const Vec3 middle = island::openGround();
    int n = 0;
    for (const Vec3& p : vehicleStations()) {
        GameObject* s = GameObject::create("Vehiclestation" + std::to_string(++n), &stations->transform());
        // Facing across the island's middle, so the car sets off inland.
        const Vec3 in = middle - p;
        const float yaw = std::abs(in.x) + std::abs(in.z) > 1.0f ? std::atan2(in.x, in.z) * math::kRad2Deg : 0.0f;
        s->transform().setPositionAndRotation(p, math::euler(0.0f, yaw, 0.0f));
        s->addComponent<Vehiclepositionatstation>();
    }
}

void buildGuide() {
    GameObject* guide = GameObject::create("Vehicleguide");
    guide->setLayer(layers::kDefault);  // drawn in the world and on the minimap
    auto* walker = guide->addComponent<NavMeshAgent>();
    walker->speed = 12.0f;
    walker->acceleration = 40.0f;
    walker->radius = 0.2f;
    walker->height = 1.0f;
    walker->baseOffset = 0.25f;  // the trail just over the ground
    walker->autoTraverseOffMeshLink = true;
    auto* trail = guide->addComponent<TrailRenderer>();
    trail->time = 600.0f;  // the whole way stays while the player follows it
    trail->startWidth = trail->endWidth = 1.1f;
    trail->startColor = trail->endColor = Vec4(1.0f, 0.82f, 0.25f, 0.9f);
    trail->minVertexDistance = 0.5f;
    trail->blend = EffectBlend::Alpha;
    trail->alignment = TrailAlignment::Flat;
    auto look = std::make_shared<Material>();
    look->texture = pictures::trailArrow();
    trail->material = look;
    // Last: it hides the object as it wakes, before the walker joins the crowd.
    auto* way = guide->addComponent<Navigatetowardsplayervehicle>();
    way->Thisagent = walker;
    way->Thistrail = trail;
}

}  // namespace

CarFigures carFigures(int index) {
    const CarModel m = model(index);
    return {m.settings.colour, m.settings.maxSpeed, m.settings.engineForce, m.settings.mass, m.health};
}

void registerCarPrefabs() {
    for (int i = 1; i <= kPlayerCars; ++i) {
        Resources::registerPrefab("Vehicles/Car" + std::to_string(i),
                                  [i](GameObject& root) { buildPlayerCarPrefab(root, i); });
    }
}

const std::vector<Vec3>& vehicleStations() {
    static const std::vector<Vec3> all = placeStations();
    return all;
}

void buildPlayerCar() {
    buildStations();
    GameObject* spawner = GameObject::create("Carspawner");
    if (!vehicleStations().empty()) spawner->transform().setPosition(vehicleStations().front());
    spawner->addComponent<Createplayernow>()->Currneobjecttype = Objecttype::Vehicle;
    buildGuide();
}

}  // namespace kestrel::content
