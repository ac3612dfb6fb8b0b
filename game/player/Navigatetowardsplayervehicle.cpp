/*
 * Leads the player on foot to the car by a trail, and gives the car up when the player strays too
 * far. Each showing runs OnEnable, then setpositionnow after a short delay, while LateUpdate
 * measures the distance until the guide is hidden.
 */
#include "game/player/Navigatetowardsplayervehicle.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"
#include "sdk/car/CarController.h"

namespace kestrel {

using namespace engine;

namespace {
constexpr const char* kStartWalk = "setpositionnow";
}  // namespace

void Navigatetowardsplayervehicle::Awake() {
    // Published before hiding, so the guide can be found through Obj while it is inactive.
    publish();
    gameObject().setActive(false);
}

void Navigatetowardsplayervehicle::OnEnable() {
    if (!Mainplayerobj) {
        if (Playercontrol* player = Playercontrol::Obj) {
            Mainplayerobj = player->Mainpalyerobj ? player->Mainpalyerobj : Ref<GameObject>(&player->gameObject());
            Playercontrolref = player;
        }
    }
    if (!Playervehicleobj) {
        if (sdk::car::CarController* car = sdk::car::CarController::Obj) Playervehicleobj = &car->gameObject();
    }
    // The agent is off while the guide is moved by hand; setpositionnow turns it on again at the
    // new place.
    if (NavMeshAgent* walker = Thisagent.get()) walker->setEnabled(false);
    if (GameObject* player = Mainplayerobj.get()) transform().setPosition(player->transform().position());
    // Cleared after the move, or the trail could draw a streak from the previous place to the
    // player.
    if (TrailRenderer* trail = Thistrail.get()) trail->clear();
    cancelInvoke(kStartWalk);
    invoke(kStartWalk, kStartDelay, [this] { setpositionnow(); });
}

void Navigatetowardsplayervehicle::OnDisable() {
    // A walk that has not started by now belongs to a showing that is over.
    cancelInvoke(kStartWalk);
}

void Navigatetowardsplayervehicle::setpositionnow() {
    NavMeshAgent* walker = Thisagent.get();
    const GameObject* car = Playervehicleobj.get();
    const GameObject* player = Mainplayerobj.get();
    if (!walker || !car) {
        Log::debug("Vehicle guide: no walker or no car to walk to");
        return;
    }
    walker->setEnabled(true);
    if (!walker->setDestination(car->transform().position())) {
        Log::debug("Vehicle guide: no way over the navigation mesh to the car");
    }
    if (player) dist = math::distance(player->transform().position(), car->transform().position());
    // A distance of 120 units repeats the picture 120 times along the trail.
    if (TrailRenderer* trail = Thistrail.get(); trail && trail->material)
        trail->material->textureScale = Vec2(dist, 1.0f);
}

void Navigatetowardsplayervehicle::LateUpdate() {
    const Playercontrol* player = Playercontrolref.get();
    if (player && player->Isplayerinvehicle) return;
    const float now = Time::time();
    if (now < nextTime) return;
    nextTime += sendRate;
    // After a long pause, such as a drive, the schedule starts again from now instead of running
    // one check a frame to catch up: due at 10.0 and reached at 25.0, the next is at 25.1.
    if (nextTime <= now) nextTime = now + sendRate;
    const GameObject* car = Playervehicleobj.get();
    const GameObject* me = Mainplayerobj.get();
    if (!car || !me) return;
    dist = math::distance(me->transform().position(), car->transform().position());
    if (dist <= kStrayDistance) return;
    if (UIcontrol* hud = UIcontrol::Obj) hud->Disablevehicle();
    gameObject().setActive(false);
}

}  // namespace kestrel
