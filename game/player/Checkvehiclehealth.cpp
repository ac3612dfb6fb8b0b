/*
 * Wears the car's health down, turns its speed into damage for bots it touches, and watches its
 * pose on every physics step. FixedUpdate keeps three things in step: the time spent overturned,
 * the last good place, and the time spent at rest. The first two lead to Recovervehicle, which
 * needs the last good place or, without one, a station from the registry. OnEnable clears all
 * three, so a car shown somewhere new is never sent back to its former place.
 */
#include "game/player/Checkvehiclehealth.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/bots/AIplayerhealthscript.h"
#include "game/bots/AIplayerhitbox.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/AIplayertargetscript.h"
#include "game/bots/Allitemscontainer.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "sdk/car/CarController.h"

#include <cmath>
#include <limits>

namespace kestrel {

using namespace engine;

namespace {

// Heading in degrees around the vertical: a forward of (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
// Pointing straight up or down leaves no heading to measure, so 0 is returned.
float yawOf(const Transform& t) {
    const Vec3 f = t.forward();
    return std::abs(f.x) + std::abs(f.z) > 1e-4f ? std::atan2(f.x, f.z) * math::kRad2Deg : 0.0f;
}

bool driving() {
    const Playercontrol* player = Playercontrol::Obj;
    return player && player->Isplayerinvehicle;
}

}  // namespace

void Checkvehiclehealth::Awake() {
    publish();
    _Vehiclebody = gameObject().getComponent<Rigidbody>();
    car_ = gameObject().getComponent<sdk::car::CarController>();
    Initialhealthvalue = Healthvalue;
    // Hidden last, once the references and the starting health have been taken.
    if (Parkedatstart) gameObject().setActive(false);
}

void Checkvehiclehealth::OnEnable() {
    // Shown somewhere new: where it stands now is the place to come back to, and it settles there.
    haveGood_ = false;
    overturned_ = 0.0f;
    resting_ = 0.0f;
    // A body left kinematic by the rest timer would hang where it was placed instead of dropping
    // onto its wheels.
    if (Rigidbody* body = _Vehiclebody.get()) body->setKinematic(false);
}

void Checkvehiclehealth::CheckPlayervehiclehealth(int damage) {
    if (IsDead) return;
    Healthvalue -= damage;
    UIcontrol* hud = UIcontrol::Obj;
    if (hud) {
        // Refreshed before the death check, so the fatal hit shows too. Health is not clamped: 10
        // left and a hit of 25 gives -15.
        hud->CheckVehiclehealth();
        if (GameObject* flash = hud->Hiteffect.get()) flash->setActive(true);
    }
    if (Healthvalue > 0) return;
    IsDead = true;
    if (GameObject* trigger = Triggerobj.get()) trigger->setActive(false);
    // Out of the wreck, which is parked for good: the call button stays hidden from now on.
    if (hud && driving()) hud->Getoutofvehicle();
}

void Checkvehiclehealth::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("HitBox")) return;
    auto* box = other.gameObject().getComponent<AIplayerhitbox>();
    const AIplayermovementcontroller* bot = box ? box->bot() : nullptr;
    if (!bot || bot->IsDead) return;
    const Rigidbody* body = _Vehiclebody.get();
    const float speed = body ? math::length(body->velocity()) : 0.0f;
    // A car moving at 7.2 units per second deals 8, one standing still deals 0.
    box->Applydamage(int(std::ceil(speed)), true, false, playerTracker());
}

void Checkvehiclehealth::FixedUpdate() {
    const Transform& t = transform();
    const float tilt = math::angle(t.up(), math::kUp);
    const sdk::car::CarController* car = car_.get();
    const RaycastVehicle* wheels = car ? car->vehicle() : nullptr;
    // One wheel may hang in the air: a four-wheeled car passes with three on the ground. With no
    // wheel data the car counts as standing.
    const bool onWheels = !wheels || wheels->groundedWheels() >= wheels->wheelCount() - 1;
    // Any step at or below the limit starts the count again, so the two seconds must be unbroken.
    overturned_ = tilt > kOverturnedAngle ? overturned_ + Time::deltaTime() : 0.0f;
    // Fallen first: the wheels may still report the ground they last stood on.
    const bool fallen = haveGood_ && t.position().y < lastGood_.y - kFallenBelow;
    if (overturned_ >= kOverturnedSeconds || fallen) {
        Recovervehicle();
        return;
    }
    // Reached only when no recovery was due, so a fallen pose can't become the place to return to.
    if (tilt < kUprightAngle && onWheels) {
        lastGood_ = t.position();
        lastGoodYaw_ = yawOf(t);
        haveGood_ = true;
    }
    // Parked and settled: held still, solid to the player on foot.
    Rigidbody* body = _Vehiclebody.get();
    // Driving keeps the count at zero, so a car just left waits the full half second before it is
    // held.
    if (!body || body->isKinematic() || driving()) {
        resting_ = 0.0f;
        return;
    }
    const bool still =
        math::length(body->velocity()) < kRestSpeed && math::length(body->angularVelocity()) < kRestSpeed;
    resting_ = still && onWheels ? resting_ + Time::deltaTime() : 0.0f;
    if (resting_ >= kRestSeconds) body->setKinematic(true);
}

void Checkvehiclehealth::Recovervehicle() {
    sdk::car::CarController* car = car_.get();
    if (!car) return;
    overturned_ = 0.0f;
    if (haveGood_) {
        Log::debug("Car '{}' put back on its wheels where it last stood", gameObject().name());
        car->placeUpright(lastGood_, lastGoodYaw_);
        return;
    }
    // Never stood well since it was shown: the station nearest to it.
    const Allitemscontainer* registry = Allitemscontainer::Obj;
    const GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    if (registry) {
        for (const Ref<GameObject>& entry : registry->Allvehiclestationpositions) {
            const GameObject* station = entry.get();
            if (!station) continue;
            const float d = math::distance(station->transform().position(), transform().position());
            // Any station beats the infinite start value, and of two equally near the first in the
            // list stays.
            if (d < best) {
                best = d;
                nearest = station;
            }
        }
    }
    // The overturned time is already back at zero, so the next try comes after another two seconds
    // on its side.
    if (!nearest) {
        Log::debug("Car '{}' is off its wheels and there is no station to put it back at", gameObject().name());
        return;
    }
    Log::debug("Car '{}' put back on its wheels at the nearest station", gameObject().name());
    car->placeUpright(nearest->transform().position(), yawOf(nearest->transform()));
}

}  // namespace kestrel
