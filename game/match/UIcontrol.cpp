#include "game/match/UIcontrol.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Prefs.h"
#include "game/bots/AIplayerfirescript.h"
#include "game/bots/AIproperties.h"
#include "game/bots/Allitemscontainer.h"
#include "game/menus/Upgradepage.h"
#include "game/player/Playercontrol.h"
#include "game/services/AdManager.h"

#include <fmt/format.h>

#include <cmath>

namespace kestrel {

using namespace engine;

namespace {

void show(const Ref<GameObject>& panel, bool on) {
    if (GameObject* g = panel.get()) g->setActive(on);
}

void setText(const Ref<Text>& text, std::string value) {
    if (Text* t = text.get()) t->text = std::move(value);
}

void report(PageType page, int level, int score) {
    if (AdManager::instance) AdManager::instance->RunActions(page, level, score);
}

}  // namespace

std::string UIcontrol::Formattime(float seconds) {
    if (!(seconds > 0.0f)) seconds = 0.0f;
    int minutes = int(std::floor(seconds / 60.0f));
    int rest = int(std::floor(seconds - 60.0f * float(minutes)));
    if (rest > 59) rest = 59;  // float rounding just below a whole minute
    return fmt::format("{:02}:{:02}", minutes, rest);
}

// ---------------------------------------------------------------------------------------------
// Engine hooks

void UIcontrol::Awake() {
    publish();
    Noofenemieskilled = 0;
    Noofheadshots = 0;
    CheckCrouch = false;
    Enablezoom = false;
    Enableshoot = false;
    IsgamePaused = false;

    Allusernames.clear();
    std::size_t begin = 0;
    while (begin <= onlinePlayerNamesList.size() && !onlinePlayerNamesList.empty()) {
        std::size_t end = onlinePlayerNamesList.find('\n', begin);
        if (end == std::string::npos) end = onlinePlayerNamesList.size();
        Allusernames.push_back(onlinePlayerNamesList.substr(begin, end - begin));
        begin = end + 1;
    }

    Time::setTargetFrameRate(60);
    ++Nooftimesexistedinplayarea;
}

void UIcontrol::Start() {
    if (Image* scope = Sniperscope.get()) {
        int gun = Upgradepage::Gunindexvalue;
        if (gun >= 0 && std::size_t(gun) < Allsniperscopes.size()) {
            scope->sprite = Allsniperscopes[std::size_t(gun)];
            scope->setNativeSize();
        }
    }
    if (AudioSource* ambience = Ambiencesource.get()) ambience->play();
    show(Chopperalertmessageobj, false);
    Showavailablegrenadesnow();

    if (Levelselected >= 0 && std::size_t(Levelselected) < AllLevelTimervalues.size()) {
        LevelTimervalue = float(AllLevelTimervalues[std::size_t(Levelselected)]);
    } else {
        Log::error("UIcontrol: no time allowance for mission {}", Levelselected);
    }
    report(PageType::InGame, Levelselected, 0);

    show(Getinbutton, false);
    show(Getoutbutton, false);
    show(Rccsetup, false);
    show(Playervehiclecontrolset, false);

    Totalhealthkitscollected = 0;
    UpdatePlayerHealthkitnow();
    Totalenemieskilledbyplayecount = 0;
    setText(Totalenemiesskilledbyplayer, std::to_string(Totalenemieskilledbyplayecount));

    Playername = Prefs::getString(Upgradepage::Playername);
    Isanimating = false;
    if (Animator* pulse = Healthbarfillanimator.get()) pulse->setEnabled(false);
}

void UIcontrol::LateUpdate() {
    if (IsgamePaused) return;
    // Summed in microseconds: a float sum of frame times drifts below whole seconds.
    survivedUs_ += Time::deltaUs();
    Totaltimesurvied = float(double(survivedUs_) * 1e-6);

    if (Helathfilltimervalue < HealthrefilltimerTargetvalue) {
        Helathfilltimervalue += Time::deltaTime();
        if (Image* meter = Helathfilltimerimage.get()) meter->setFillAmount(Helathfilltimervalue / HealthrefilltimerTargetvalue);
    }
    if (Helathfilltimervalue >= HealthrefilltimerTargetvalue && !Isanimating) {
        Isanimating = true;
        if (Animator* pulse = Healthbarfillanimator.get()) pulse->setEnabled(true);
    }
}

void UIcontrol::FixedUpdate() {
    if (Isresumepageopened) {
        timervalue -= Time::deltaTime();
        if (Image* ring = Resumefillimg.get()) ring->setFillAmount(timervalue / kReviveCountdown);
        if (timervalue <= 0.0f) {
            timervalue = kReviveCountdown;
            HideResumepage();
            ShowLevelFail();
        }
    }
    if (Devshortcuts && Input::getKeyDown(KeyCode::LeftControl)) ShowLevelComplete();
}

// ---------------------------------------------------------------------------------------------
// Result pages

void UIcontrol::Showresultpage(const char* title, const char* nextLabel, int kills) {
    IsgamePaused = true;
    Time::setTimeScale(1.0f);
    show(Pauseset, false);

    setText(Levelstatstext, title);
    show(Allcontrols, false);
    show(Levelcompleteset, true);
    setText(Nextbuttontext, nextLabel);

    setText(Totalkills, std::to_string(kills));
    setText(Totalheadshots, std::to_string(Noofheadshots));
    setText(Totalcashcollectedtext, std::to_string(Totalcashcollected));

    displayMinutes = int(std::floor(Totaltimesurvied / 60.0f));
    displaySeconds = int(std::floor(Totaltimesurvied - 60.0f * float(displayMinutes)));
    setText(Totaltiemsurvivedtext, Formattime(Totaltimesurvied));
}

void UIcontrol::ShowLevelComplete() {
    Showresultpage("YOU WON", "NEXT", Totalenemieskilledbyplayecount);
    int shown = Totalcashcollected + kRewardPerPlayerKill * Totalenemieskilledbyplayecount;
    setText(Totalreward, std::to_string(shown));
    // The mission bonus is paid but not part of the shown reward.
    Upgradepage::Addcash(shown + kRewardPerMission * Levelselected);

    Playothersoundsource(2);
    if (AudioSource* ambience = Ambiencesource.get()) ambience->stop();
    CheckCash();
    report(PageType::LC, Nooftimesexistedinplayarea, Upgradepage::CheckCash());
    StopallAIsounds();
}

void UIcontrol::ShowLevelFail() {
    Showresultpage("YOU LOST", "RETRY", Noofenemieskilled);
    setText(Totalreward, "0");  // the cash picked up is lost

    Playothersoundsource(3);
    if (AudioSource* ambience = Ambiencesource.get()) ambience->stop();
    CheckCash();
    report(PageType::LF, Nooftimesexistedinplayarea, 0);
    StopallAIsounds();
}

// ---------------------------------------------------------------------------------------------
// Revive offer

void UIcontrol::ShowResuemPage() {
    IsgamePaused = true;
    timervalue = kReviveCountdown;
    show(Resumepageset, true);
    Isresumepageopened = true;
    Playothersoundsource(4);
    report(PageType::PreLF, Levelselected, 0);
}

void UIcontrol::Watchvideobuttonclicked() {
    if (!AdManager::instance) return;
    Ref<UIcontrol> self(this);
    AdManager::instance->ShowRewardVideoWithCallback([self](bool rewarded) {
        UIcontrol* controller = self.get();
        if (!controller || !rewarded) return;
        // A reward that arrives after the countdown ran out would revive a player whose loss
        // page is already up; the offer is over by then.
        if (!controller->Isresumepageopened) {
            Log::info("Revive reward arrived after the offer ended; ignored");
            return;
        }
        controller->Resumegame();
    });
}

void UIcontrol::Resumegame() {
    HideResumepage();
    IsgamePaused = false;
    if (LevelTimervalue <= 0.0f) {
        LevelTimervalue = 60.0f;
    } else if (Playercontrol* player = Playercontrol::Obj) {
        player->Isdead = false;
        player->Health = kReviveHealth;
    }
    CheckHealth();
}

void UIcontrol::HideResumepage() {
    show(Resumepageset, false);
    Isresumepageopened = false;
}

// ---------------------------------------------------------------------------------------------
// Pause and the way home

void UIcontrol::Showpauseset() {
    Time::setTimeScale(0.0f);
    show(Pauseset, true);
}

void UIcontrol::Hidepauseset() {
    Time::setTimeScale(1.0f);
    show(Pauseset, false);
}

void UIcontrol::Gotohomenow() {
    if (!RandomLoadingtexts.empty()) {
        setText(Loadingtext, RandomLoadingtexts[std::size_t(Random::range(0, int(RandomLoadingtexts.size())))]);
    }
    show(Loadingset, true);
    // The time scale is engine-wide: a battle left from the pause panel would freeze the menu.
    Time::setTimeScale(1.0f);
    SceneManager::loadSceneAsync("Menu");
}

// ---------------------------------------------------------------------------------------------
// Texts, sounds, bots

void UIcontrol::CheckCash() { setText(Totalcoinstext, std::to_string(Upgradepage::CheckCash())); }

void UIcontrol::Playothersoundsource(int indexvalue) {
    AudioSource* source = Othersoundsource.get();
    if (!source || indexvalue < 0 || std::size_t(indexvalue) >= Othersoundclips.size()) return;
    source->clip = Othersoundclips[std::size_t(indexvalue)];
    source->play();  // one clip at a time: the newest replaces the one in progress
}

void UIcontrol::Showeliminatedtextnow(const std::string& playerwhokilled, const std::string& Playerwhodied,
                                      int Checkisplayer) {
    std::string line = Checkisplayer == 1 ? "You have eliminated " + Playerwhodied
                                          : playerwhokilled + " has eliminated " + Playerwhodied;
    setText(Eliminatedtext, std::move(line));
    show(Killedtextonscreen, true);
}

void UIcontrol::StopallAIsounds() {
    Allitemscontainer* registry = Allitemscontainer::Obj;
    if (!registry) return;
    for (const Ref<GameObject>& entry : registry->Allenemies) {
        GameObject* bot = entry.get();
        if (!bot) continue;
        if (auto* gun = bot->getComponent<AIplayerfirescript>(); gun && gun->Muzzleflareobj) {
            gun->Muzzleflareobj->setActive(false);
        }
    }
}

void UIcontrol::Setenemiestargetplayer() {
    // Keeps a few agents on the player: when at most two are walking to a target, the first
    // three registered are sent after the player.
    auto properties = [](const Ref<Component>& entry) { return dynamic_cast<AIproperties*>(entry.get()); };
    int walkingToTarget = 0;
    for (const Ref<Component>& entry : AllAIagents) {
        AIproperties* agent = properties(entry);
        sdk::squad::BehaviourController* behaviour = agent ? agent->Behaviourref.get() : nullptr;
        if (behaviour && behaviour->idleBehaviour() == sdk::squad::IdleBehaviour::MoveToTarget) ++walkingToTarget;
    }
    if (walkingToTarget > 2 || AllAIagents.size() < 3) return;
    for (std::size_t i = 0; i < 3; ++i) {
        if (AIproperties* agent = properties(AllAIagents[i])) agent->SetPlayerbehaviournow();
    }
}

void UIcontrol::UpdateGrandesnow() { setText(Avalialbegrenadestext, std::to_string(Totalgrenadescollected)); }

void UIcontrol::Showavailablegrenadesnow() { UpdateGrandesnow(); }

void UIcontrol::UpdatePlayerHealthkitnow() {
    setText(Totalhealthkitscollectedtext, std::to_string(Totalhealthkitscollected));
}

void UIcontrol::ReviveHealth() {
    Playercontrol* player = Playercontrol::Obj;
    if (!player) return;
    if (Image* bar = Healthvalue.get()) bar->setFillAmount(player->Health / 100.0f);
}

void UIcontrol::CheckHealth() {
    Playercontrol* player = Playercontrol::Obj;
    if (player && !player->Isplayerinvehicle) ReviveHealth();
    show(Hiteffect, true);
}

}  // namespace kestrel
