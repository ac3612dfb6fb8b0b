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
#include "game/flight/Playerflycontroller.h"
#include "game/flight/Trammovement.h"
#include "game/menus/Upgradepage.h"
#include "game/player/Playercontrol.h"
#include "game/services/AdManager.h"
#include "game/world/Tutorialscript.h"
#include "sdk/car/CarController.h"

#include <fmt/format.h>

#include <algorithm>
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

// The tutorial when it exists and waits at exactly this step; otherwise none, and the hook skips.
Tutorialscript* tutorialAt(int step) {
    Tutorialscript* tutorial = Tutorialscript::Obj;
    return tutorial && tutorial->count == step ? tutorial : nullptr;
}

// A tutorial operation as a timed call under its own name on the tutorial, so the tutorial can
// cancel it and it ends with the tutorial.
void later(Tutorialscript& tutorial, const char* name, float delay, void (Tutorialscript::*operation)()) {
    Tutorialscript* target = &tutorial;
    tutorial.invoke(name, delay, [target, operation] { (target->*operation)(); });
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
    // No car came into this battle (no such vehicle): nothing to call.
    if (!sdk::car::CarController::Obj) show(Getvehiclebutton, false);

    Totalhealthkitscollected = 0;
    UpdatePlayerHealthkitnow();
    Totalenemieskilledbyplayecount = 0;
    setText(Totalenemiesskilledbyplayer, std::to_string(Totalenemieskilledbyplayecount));

    Playername = Prefs::getString(Upgradepage::Playername);
    Setrefillpulse(false);

    // The transport counts down in the gliding set, and its end is the same jump as the button.
    if (Trammovement* transport = Trammovement::Obj) {
        if (!transport->Autodivetext) transport->Autodivetext = Autodivetext;
        Ref<UIcontrol> self(this);
        transport->onAutodive = [self] {
            if (UIcontrol* controller = self.get()) controller->Makeplayerjump();
        };
    }
}

void UIcontrol::LateUpdate() {
    // A held button hidden before its release (result page, vehicle, water) never hears the
    // release: its request would stay on into the next time the controls come back.
    const bool jumpShown = Jumpbutton && Jumpbutton->activeInHierarchy();
    const bool fireShown = Shootbutton && Shootbutton->activeInHierarchy();
    if (CheckJump && jumpShown_ && !jumpShown) DisableJumpe();
    if (Enableshoot && fireShown_ && !fireShown) Stopshootnow();
    jumpShown_ = jumpShown;
    fireShown_ = fireShown;

    if (IsgamePaused) return;
    // Summed in microseconds: a float sum of frame times drifts below whole seconds.
    survivedUs_ += Time::deltaUs();
    Totaltimesurvied = float(double(survivedUs_) * 1e-6);

    if (Helathfilltimervalue < HealthrefilltimerTargetvalue) {
        Helathfilltimervalue += Time::deltaTime();
        Showrefillmeter();
    }
    if (Helathfilltimervalue >= HealthrefilltimerTargetvalue && !Isanimating) Setrefillpulse(true);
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
    Input::setMouseCaptured(false);  // the page's buttons need the cursor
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
    Input::setMouseCaptured(false);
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
    Input::setMouseCaptured(false);
    Time::setTimeScale(0.0f);
    show(Pauseset, true);
    Showautodivetext(false);
}

void UIcontrol::Hidepauseset() {
    Time::setTimeScale(1.0f);
    show(Pauseset, false);
    Showautodivetext(true);
}

void UIcontrol::Showautodivetext(bool on) {
    // Aboard only: the jump hides the countdown for good.
    if (Hasjumped) return;
    Trammovement* transport = Trammovement::Obj;
    Text* countdown = transport ? transport->Autodivetext.get() : Autodivetext.get();
    if (countdown) countdown->gameObject().setActive(on);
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
    // Written into the label's own string, which keeps its room from one line to the next.
    if (Text* t = Eliminatedtext.get()) {
        std::string& line = t->text;
        if (Checkisplayer == 1) {
            line.assign("You have eliminated ");
        } else {
            line.assign(playerwhokilled);
            line.append(" has eliminated ");
        }
        line.append(Playerwhodied);
    }
    // Shown afresh, so a panel that hides itself gives each new line its full time.
    show(Killedtextonscreen, false);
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

// ---------------------------------------------------------------------------------------------
// HUD buttons

void UIcontrol::Makeplayerjump() {
    // Once out, there is no transport to leave: a late countdown or a second press does nothing.
    if (Hasjumped) return;
    Hasjumped = true;
    show(Playerjumpbutton, false);
    if (Virtualjoystick* stick = FlyJoystickref.get()) stick->gameObject().setActive(true);
    if (Playerflycontroller* flight = Playerflycontroller::Obj) flight->Makeplayerjumpnow();
    if (Trammovement* transport = Trammovement::Obj) {
        transport->Dontfollowplayernow = true;
        if (Text* countdown = transport->Autodivetext.get()) countdown->gameObject().setActive(false);
    }
    if (Tutorialscript* tutorial = Tutorialscript::Obj) {
        show(tutorial->FlyJumpbtnhelp, false);
        show(tutorial->Screenrotatehelp, false);
        show(tutorial->FlyJoystickhelp, true);
        later(*tutorial, "HideFlycontrolset", 2.0f, &Tutorialscript::HideFlycontrolset);
    }
}

void UIcontrol::CheckChangemodenow() {
    if (Playercontrol* player = Playercontrol::Obj) player->Changemodenow();
    if (Tutorialscript* tutorial = tutorialAt(1)) {
        tutorial->count = 2;
        tutorial->ShowShootbuttonhelp();
    }
}

void UIcontrol::Shootnow() {
    Enableshoot = true;
    if (Playercontrol* player = Playercontrol::Obj) player->Firenow();
}

void UIcontrol::Stopshootnow() {
    Enableshoot = false;
    if (Playercontrol* player = Playercontrol::Obj) player->Stopfire();
}

void UIcontrol::CheckZoomstatus() {
    Playercontrol* player = Playercontrol::Obj;
    if (player && !player->IsEquippedweapon) return;  // nothing to look through with the gun on the back
    // Reloads, throws and holstering end the zoom without this button: the toggle follows the
    // player's zoom, so the sound and the tutorial hear what actually happens.
    if (player) Enablezoom = player->IsZoom;
    Enablezoom = !Enablezoom;
    if (Enablezoom) {
        Playothersoundsource(1);
        if (Tutorialscript* tutorial = tutorialAt(3)) {
            tutorial->count = 4;
            tutorial->Zoominbuttonclicked();
        }
    } else {
        Playothersoundsource(0);
        if (Tutorialscript* tutorial = tutorialAt(4)) {
            tutorial->count = 5;
            tutorial->Zoomoutbuttonclicked();
        }
    }
    if (player) player->Zoombuttonclicked();
}

void UIcontrol::CheckCrouchStatus() {
    Playercontrol* player = Playercontrol::Obj;
    if (CheckCrouch) {
        if (Tutorialscript* tutorial = tutorialAt(9)) {
            // The tutorial's "stand up" step: the toggle stays set.
            tutorial->count = 10;
            if (player) {
                player->Idlenow();
                player->Previousplayerstate = Normal;
            }
            later(*tutorial, "ShowJumphelp", 1.0f, &Tutorialscript::ShowJumphelp);
            later(*tutorial, "Showmaphelp", 2.0f, &Tutorialscript::Showmaphelp);
            return;
        }
        CheckCrouch = false;
        CheckIdlefun();
        return;
    }
    if (player) player->Crouchnow();
    CheckCrouch = true;
    if (Tutorialscript* tutorial = tutorialAt(7)) {
        tutorial->count = 8;
        later(*tutorial, "ShowPronebuttonhelp", 1.0f, &Tutorialscript::ShowPronebuttonhelp);
    }
}

void UIcontrol::CheckProneStatus() {
    if (CheckProne) {
        CheckProne = false;
        CheckIdlefun();
        return;
    }
    if (Playercontrol* player = Playercontrol::Obj) player->Pronenow();
    CheckProne = true;
    if (Tutorialscript* tutorial = tutorialAt(8)) {
        tutorial->count = 9;
        later(*tutorial, "Showidlebuttonhelp", 1.0f, &Tutorialscript::Showidlebuttonhelp);
    }
}

void UIcontrol::CheckIdlefun() {
    if (Playercontrol* player = Playercontrol::Obj) player->CheckIdlefunc();
}

void UIcontrol::CheckJumpfunc() {
    Playercontrol* player = Playercontrol::Obj;
    if (player && player->Currentplayerstate != Normal) {
        player->Previousplayerstate = Normal;
        player->CheckIdlefunc();
        CheckCrouch = false;
        CheckProne = false;
    } else {
        CheckJump = true;
    }
    if (Tutorialscript* tutorial = tutorialAt(10)) {
        tutorial->count = 11;
        later(*tutorial, "ShowGetcarhelp", 1.0f, &Tutorialscript::ShowGetcarhelp);
    }
}

void UIcontrol::DisableJumpe() { CheckJump = false; }

void UIcontrol::CheckGrenadefunc() {
    Playercontrol* player = Playercontrol::Obj;
    if (player && Totalgrenadescollected > 0) {
        player->Throwgrenade();
    } else if (player) {
        Log::debug("No grenades left: the throw is ignored");
    }
    if (Tutorialscript* tutorial = tutorialAt(5)) {
        tutorial->count = 6;
        later(*tutorial, "ShowMedikitbuttonhelp", 1.0f, &Tutorialscript::ShowMedikitbuttonhelp);
    }
}

void UIcontrol::Usehealthkitnow() {
    Playercontrol* player = Playercontrol::Obj;
    if (Totalhealthkitscollected < 1 || !player || !(player->Health > 0.0f && player->Health < 100.0f)) return;
    player->Health = std::min(100.0f, player->Health + kHealthkitHealth);
    --Totalhealthkitscollected;
    UpdatePlayerHealthkitnow();
    ReviveHealth();
    if (Tutorialscript* tutorial = tutorialAt(6)) {
        tutorial->count = 7;
        later(*tutorial, "ShowCrouchbuttonhelp", 1.0f, &Tutorialscript::ShowCrouchbuttonhelp);
    }
}

void UIcontrol::Healthrefilltimerfunc() {
    Playercontrol* player = Playercontrol::Obj;
    if (!player || !(player->Health < 100.0f)) return;
    // A dead player waits for the revive or the loss page; the meter must not raise him.
    if (player->Isdead || player->Health <= 0.0f) return;
    float fill = HealthrefilltimerTargetvalue > 0.0f
                     ? std::clamp(Helathfilltimervalue / HealthrefilltimerTargetvalue, 0.0f, 1.0f)
                     : 1.0f;
    Helathfilltimervalue -= fill * HealthrefilltimerTargetvalue;
    player->Health = std::min(100.0f, player->Health + fill * 100.0f);
    ReviveHealth();
    Setrefillpulse(false);
    Showrefillmeter();
}

void UIcontrol::Setrefillpulse(bool on) {
    Isanimating = on;
    Animator* pulse = Healthbarfillanimator.get();
    if (!pulse) return;
    pulse->setEnabled(on);
    // A stopped pulse leaves the meter as it last drew it: back to its rest size.
    if (!on) pulse->transform().setLocalScale(Vec3(1.0f));
}

void UIcontrol::Showrefillmeter() {
    Image* meter = Helathfilltimerimage.get();
    if (!meter) return;
    meter->setFillAmount(HealthrefilltimerTargetvalue > 0.0f ? Helathfilltimervalue / HealthrefilltimerTargetvalue
                                                             : 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Counters and the health bar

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
