/*
 * Gives each bot its target and takes it away again. Enabling a tracker that belongs to neither
 * the player nor a vehicle puts its object in the shared registry, and a repeating look then casts
 * lines from the eye towards the registered combatants. The first sighting hands over to a
 * nearest-of-all search, which does not depend on who was seen. That search and Settarget write
 * the same three fields of the movement controller (aim point, engaged flag, target tracker), and
 * Removetarget clears them. The search also enters the bot in the chosen tracker's attackers list,
 * which the registry reads when a bot dies.
 */
#include "game/bots/AIplayertargetscript.h"

#include "engine/core/Routine.h"
#include "engine/physics/Physics.h"
#include "game/bots/AIplayerhealthscript.h"
#include "game/bots/AIplayerhitbox.h"
#include "game/bots/AIplayermovementcontroller.h"
#include "game/bots/Allitemscontainer.h"
#include "game/match/UIcontrol.h"
#include "game/player/Playercontrol.h"

#include <algorithm>
#include <limits>

namespace kestrel {

using namespace engine;

// Searches from the player's body when there is one and from the player's own object otherwise, so
// callers must expect null both without a player and without a tracker below that object.
AIplayertargetscript* playerTracker() {
    Playercontrol* player = Playercontrol::Obj;
    if (!player) return nullptr;
    GameObject& root = player->Mainpalyerobj ? *player->Mainpalyerobj : player->gameObject();
    return root.getComponentInChildren<AIplayertargetscript>(true);
}

void AIplayertargetscript::Setplayersnow() {
    if (IsVehicle) return;
    // Room for the usual crowd of attackers up front, so that being chosen mid-fight allocates
    // nothing.
    _Alloccupiedplayers.reserve(kUsualAttackers);
    if (!Isplayer) Addplayertoallenemieslist();
    // Set before the loop starts, so that each look filters its line casts with the bot sight
    // mask, whatever value the scene stored.
    layerMask = layermasks::kBotSight;
    startRoutine(sightLoop());
}

void AIplayertargetscript::Addplayertoallenemieslist() {
    if (Allitemscontainer* registry = Allitemscontainer::Obj) registry->Allenemies.emplace_back(&gameObject());
}

void AIplayertargetscript::Removethisfromallplayerslist() {
    if (Allitemscontainer* registry = Allitemscontainer::Obj)
        Allitemscontainer::removeFrom(registry->Allenemies, gameObject());
}

// The look comes before the wait, so a new bot does not spend its first interval blind. Looks that
// return early, as during a pause, do not end the loop; sight resumes at the next interval.
Routine AIplayertargetscript::sightLoop() {
    for (;;) {
        CheckForLOSAwareness();
        co_await wait::seconds(kSightInterval);
    }
}

void AIplayertargetscript::CheckForLOSAwareness() {
    if (Isplayer || IsVehicle || UIcontrol::IsgamePaused) return;
    AIplayermovementcontroller* bot = _AIplayermovementcontrollerref.get();
    Allitemscontainer* registry = Allitemscontainer::Obj;
    if (!bot || bot->IsDead || !registry) return;
    const Transform* eye = eyeTransform.get();
    if (!eye) return;
    const Vec3 eyePos = eye->position();
    const Vec3 eyeForward = eye->forward();
    // A sighting re-targets the bot to the nearest combatant of all, whoever was seen, so later
    // entries could not change the outcome: the first sighting ends the look.
    for (std::size_t i = 0; i < registry->Allenemies.size(); ++i) {
        GameObject* entry = registry->Allenemies[i].get();
        if (!entry || entry == &gameObject()) continue;
        const Vec3 to = entry->transform().position() - eyePos;
        if (math::angle(eyeForward, to) == 0.0f) continue;
        if (math::length(to) >= kSightRange) continue;
        // The line stops at the first object in the mask, which need not be the entry aimed at:
        // another combatant in between counts as a sighting too, while a wall in the mask hides
        // the entry. The hit is only read after a successful cast.
        if (!Physics::linecast(eyePos, entry->transform().position(), hit, layerMask)) continue;
        if (sees(*hit.gameObject())) {
            GetNearestEnemy();
            return;
        }
    }
}

bool AIplayertargetscript::sees(const GameObject& first) {
    if (first.compareTag("Player")) return true;
    if (!first.compareTag("HitBox")) return false;
    const AIplayerhitbox* box = first.getComponent<AIplayerhitbox>();
    if (!box) return false;
    const AIplayermovementcontroller* owner = box->bot();
    // The cast may strike one of the bot's own hit boxes, and that must not count as seeing
    // somebody.
    return owner != _AIplayermovementcontrollerref.get();
}

void AIplayertargetscript::GetNearestEnemy() {
    Allitemscontainer* registry = Allitemscontainer::Obj;
    AIplayermovementcontroller* bot = _AIplayermovementcontrollerref.get();
    if (!registry || !eyeTransform) return;
    const Vec3 eyePos = eyeTransform->position();
    float best = std::numeric_limits<float>::infinity();
    AIplayertargetscript* chosen = nullptr;
    int chosenIndex = -1;
    for (std::size_t i = 0; i < registry->Allenemies.size(); ++i) {
        GameObject* entry = registry->Allenemies[i].get();
        if (!entry) continue;
        // Squared lengths keep the same order as lengths and save the root: entries 3 and 4 away
        // compare as 9 and 16. The bot's own entry is given 0, which the test for more than 0 then
        // rejects.
        const float d = entry == &gameObject() ? 0.0f : math::sqrLength(entry->transform().position() - eyePos);
        if (d > 0.0f && d < best) {
            auto* tracker = entry->getComponent<AIplayertargetscript>();
            // Skipped before the best distance is lowered, so that an entry without a tracker
            // cannot shut out a farther one that has it.
            if (!tracker) continue;
            best = d;
            chosen = tracker;
            chosenIndex = int(i);
        }
    }
    if (!bot) return;
    if (chosen) {
        Indexvalue = chosenIndex;
        bot->AimTargetobj = chosen->Targetobj;
        bot->IsEngaged = true;
        bot->Targetaiplayerscript = chosen;
        auto& list = chosen->_Alloccupiedplayers;
        // The same enemy is usually chosen again look after look. The bot must appear in the list
        // once only, because RemoveMeasTarget erases a single entry when it dies.
        if (std::find(list.begin(), list.end(), Ref<AIplayermovementcontroller>(bot)) == list.end()) {
            list.emplace_back(bot);
        }
    } else {
        // Nobody else is registered, so the fight ends here. Unlike Removetarget, this leaves the
        // idle state as it was.
        bot->AimTargetobj.reset();
        bot->Targetaiplayerscript.reset();
        bot->IsEngaged = false;
        bot->SetNormalmode();
    }
}

void AIplayertargetscript::Settarget(AIplayertargetscript* AttackedEnemy) {
    AIplayermovementcontroller* bot = _AIplayermovementcontrollerref.get();
    // A hit never pulls an engaged bot off its target: if A hits first and then B, A stays the
    // target. The sight search has no such test and may still switch to somebody nearer.
    if (!bot || bot->IsEngaged || !AttackedEnemy) return;
    bot->AimTargetobj = AttackedEnemy->Targetobj;
    bot->IsEngaged = true;
    bot->Targetaiplayerscript = AttackedEnemy;
}

void AIplayertargetscript::Removetarget() {
    AIplayermovementcontroller* bot = _AIplayermovementcontrollerref.get();
    if (!bot) return;
    bot->AimTargetobj.reset();
    bot->Targetaiplayerscript.reset();
    bot->IsEngaged = false;
    bot->_AIplayerIdlestate = AIplayerIdlestate::SetPlayerAsTarget;
    bot->SetNormalmode();
}

}  // namespace kestrel
