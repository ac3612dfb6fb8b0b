/*
 * Runs the drop flight on two clocks: a repeating call releases one falling body at a time, while
 * LateUpdate carries the waiting player, counts down to the forced jump and moves the transport.
 * Start places it and sets the bot counters; a pass ends when its quota is reached or no bots
 * remain, and Createplayersagain begins another. Falling and landed bots sit in separate pools
 * that share the same lookup and creation helpers.
 */
#include "game/flight/Trammovement.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "game/bots/AIplayerhealthscript.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Upgradepage.h"
#include "game/player/Playercontrol.h"
#include "game/world/Tutorialscript.h"

#include <cmath>

namespace kestrel {

using namespace engine;

namespace {

// The timer's name: starting and cancelling must use the same one.
constexpr const char* kReleaseCall = "CreateAIplayers";

// Any mission other than 1 or 2 gets 100 bots.
int botsForMission(int mission) { return mission == 1 ? 25 : mission == 2 ? 50 : 100; }

}  // namespace

void Trammovement::Start() {
    if (Tutorialmode::Runs()) {
        Vec3 e = transform().eulerAngles();
        transform().setPositionAndRotation(Vec3(200.0f, 100.0f, 300.0f), math::euler(e.x, -90.0f, e.z));
    } else {
        Vec3 p = transform().position();
        p.z = float(Random::range(100, 1000));
        transform().setPosition(p);
    }
    Totalplayerstocreate = Totalplayersalive = botsForMission(UIcontrol::Levelselected);
    if (Playercontrol* player = Playercontrol::Obj) {
        Mainplayerobj = player->Mainpalyerobj ? player->Mainpalyerobj : Ref<GameObject>(&player->gameObject());
    }
    if (UIcontrol* hud = UIcontrol::Obj) {
        if (hud->Playerflycontrols) hud->Playerflycontrols->setActive(true);
        if (hud->Playerjumpbutton) hud->Playerjumpbutton->setActive(true);
        if (hud->FlyJoystickref) hud->FlyJoystickref->gameObject().setActive(false);
        if (hud->Totalplayersalive) hud->Totalplayersalive->text = std::to_string(Totalplayerstocreate);
    }
    // Taken after the placement above, so a later pass starts from the same point.
    Initialpos = transform().position();
    // When this is false, no body is released until Createplayersagain starts the timer.
    if (Tutorialmode::Realmatchnow()) startReleases();
    Playerslimit = 14;
    if (auto* engineSound = gameObject().getComponent<AudioSource>()) engineSound->play();
}

void Trammovement::startReleases() {
    // With releases at 2, 5, 8 seconds and so on, the fifteenth comes 44 seconds after the start.
    invokeRepeating(kReleaseCall, kFirstRelease, kReleaseEvery, [this] { CreateAIplayers(); });
}

void Trammovement::LateUpdate() {
    // Without a player the countdown and the flight both stand still.
    if (!Mainplayerobj) return;
    if (!Dontfollowplayernow) {
        if (Playerpos) Mainplayerobj->transform().setPosition(Playerpos->transform().position());
        Autodivetimervalue -= Time::deltaTime();
        // Written when the shown second changes, not every frame (a new string each time).
        const int seconds = int(std::ceil(Autodivetimervalue));
        // Rounded up, 14.2 seconds left shows as 15; an emptied text is written again even within
        // the same second.
        if (Autodivetext && (seconds != shownAutodiveSeconds_ || Autodivetext->text.empty())) {
            shownAutodiveSeconds_ = seconds;
            Autodivetext->text = "AUTO DIVE IN " + std::to_string(seconds) + " SECONDS ";
        }
        if (Autodivetimervalue <= 0.0f) {
            if (onAutodive) onAutodive();
            // Set even when no handler is hooked, so the countdown ends once and the player is no
            // longer held.
            Dontfollowplayernow = true;
        }
    }
    // The step is per frame, but only per frame of game time: frame steps go on at time scale 0
    // (the pause panel), and the match must not fly on under it.
    if (!Dontmove && Time::deltaUs() > 0) transform().translate(Vec3(0.0f, 0.0f, kStepPerFrame));
}

void Trammovement::CreateAIplayers() {
    // The last bot is out: only the timer stops, and the transport keeps flying.
    if (Totalplayerstocreate == 0) {
        cancelInvoke(kReleaseCall);
        return;
    }
    const Transform& drop = Playerpos ? Playerpos->transform() : transform();
    rotation = drop.eulerAngles();
    rotation.y += float(Random::range(0, 360));
    // The name is both the template to load and the key for finding an idle body in the pool.
    playertocreate = "Initialplayer" + std::to_string(Random::range(1, kFallingBodyTemplates + 1));
    const Quat facing = math::euler(rotation);
    GameObject* body = findInactive(Allplayers, playertocreate);
    Playerfound = body != nullptr;
    if (body) {
        body->transform().setPositionAndRotation(drop.position(), facing);
        body->setActive(true);
    } else {
        createPooled(Allplayers, playertocreate, drop.position(), facing);
    }
    // Both counters move even if the template was missing, so a failed release still uses up its
    // turn.
    ++count;
    --Totalplayerstocreate;
    // True at the fifteenth release, since 15 > 14. Of 25 bots, 10 are then left for the next
    // pass.
    if (count > Playerslimit) {
        cancelInvoke(kReleaseCall);
        Dontmove = true;
        gameObject().setActive(false);
    }
}

// Resets the pass count but not the bots still to release, so a new pass carries on where the last
// one stopped. The player hold is left as it was.
void Trammovement::Createplayersagain() {
    gameObject().setActive(true);
    count = 0;
    startReleases();
    transform().setPosition(Initialpos);
    Dontmove = false;
}

void Trammovement::placedBots(int alive) {
    // A release timer still running finds zero at its next call and cancels itself. Call this
    // after Start, which sets both counters anew.
    Totalplayerstocreate = 0;
    Totalplayersalive = alive;
    UIcontrol* hud = UIcontrol::Obj;
    if (!hud) return;
    if (hud->Totalplayersalive) hud->Totalplayersalive->text = std::to_string(Totalplayersalive);
    if (Totalplayersalive == 0) {
        invoke("ShowLevelComplete", AIplayerhealthscript::kWinDelay, [] {
            if (UIcontrol* controller = UIcontrol::Obj) controller->ShowLevelComplete();
        });
    }
}

GameObject* Trammovement::CreateAIplayernow(const std::string& Nameofplayer, const Transform& AIplayerpos) {
    return CreateAIplayernow(Nameofplayer, AIplayerpos.position(), AIplayerpos.rotation());
}

GameObject* Trammovement::CreateAIplayernow(const std::string& Nameofplayer, const Vec3& position,
                                            const Quat& rotation) {
    GameObject* bot = findInactive(Allcreateplayes, Nameofplayer);
    AIplayerfound = bot != nullptr;
    if (bot) {
        bot->transform().setPositionAndRotation(position, rotation);
        bot->setActive(true);
        // Only a reused bot needs this: it still carries the state of its previous life.
        if (auto* brain = bot->getComponent<AIplayermovementcontroller>()) brain->Resetplayernow();
        return bot;
    }
    return createPooled(Allcreateplayes, Nameofplayer, position, rotation);
}

GameObject* Trammovement::createPooled(std::vector<Ref<GameObject>>& pool, const std::string& name,
                                       const Vec3& position, const Quat& rotation) {
    GameObject* made = Resources::instantiate(name, position, rotation);
    if (!made) {
        Log::error("No template at '{}': nothing released", name);
        return nullptr;
    }
    // findInactive compares whole names, so the object must bear exactly the requested one to be
    // reused.
    made->setName(name);
    pool.emplace_back(made);
    return made;
}

GameObject* Trammovement::findInactive(const std::vector<Ref<GameObject>>& pool, const std::string& name) {
    for (const Ref<GameObject>& g : pool) {
        // An active object is still in use, and a reference that yields no object is skipped.
        if (GameObject* o = g.get(); o && !o->activeSelf() && o->name() == name) return o;
    }
    return nullptr;
}

}  // namespace kestrel
