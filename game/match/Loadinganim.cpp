/*
 * Runs an asynchronous scene load and mirrors its progress in a bar and two texts. OnEnableMe
 * prepares the texts and starts Loadroutine, which puts the operation in _async; Update reads it
 * from there and does nothing while it is empty. An unknown scene and a failed load both end in
 * Loadfailed, which hides the screen and goes back to a menu page.
 */
#include "game/match/Loadinganim.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Toast.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Menupage.h"
#include "game/menus/Missionselectionpage.h"
#include "game/menus/Upgradepage.h"

#include <algorithm>
#include <cmath>

namespace kestrel {

using namespace engine;

namespace {

void show(Text* t, bool on) {
    if (t) t->gameObject().setActive(on);
}

}  // namespace

// The lead of 0.1 starts the bar at a tenth and fills it from progress 0.9 on.
float Loadinganim::Fillfor(float progress) { return std::min(1.0f, progress + 0.1f); }

void Loadinganim::Awake() {
    publish();
    show(_loadingtext.get(), false);
    show(__Loadingplayerstext.get(), false);
}

void Loadinganim::OnEnableMe() {
    if (Image* bar = _ProgressBarSlider.get()) bar->setFillAmount(0.0f);
    if (Prefs::getString(Upgradepage::Tutorialshown) == "false") {
        if (Text* headline = _loadingtext.get()) {
            headline->text = "STARTING TUTORIAL";
            show(headline, true);
        }
        show(_Loadingnumbertext.get(), false);
    } else {
        show(__Loadingplayerstext.get(), true);
        if (Text* headline = _loadingtext.get()) headline->text = " ";
    }
    startRoutine(Loadroutine());
}

Routine Loadinganim::Loadroutine() {
    const std::string scene = Levelname;
    if (scene.empty()) co_return;
    _async = SceneManager::loadSceneAsync(scene);
    if (!_async) {
        Loadfailed("The scene '" + scene + "' does not exist");
        co_return;
    }
    // The routine holds its own share of the operation, so error() can still be read after the
    // wait even if _async has been reset or replaced.
    std::shared_ptr<AsyncOperation> operation = _async;
    co_await wait::forOperation(operation);
    // A load that succeeds switches scenes and ends this routine with its scene; one that failed
    // leaves this scene running.
    if (!operation->error().empty()) Loadfailed(operation->error());
}

void Loadinganim::Loadfailed(const std::string& why) {
    // Update returns early on an empty _async, so the bar stops following the failed load.
    _async.reset();
    Log::error("Loading screen: {}", why);
    Toast::show("Could not start the match. Please try again.", 4.0f);
    // Back to where the player can try again; nothing saved has been touched.
    gameObject().setActive(false);
    if (Menupage::IsFromChallengespage && Missionselectionpage::Obj) {
        Missionselectionpage::Obj->Missionselectionup();
    } else if (Menupage* menu = Menupage::Obj) {
        menu->Menupageup();
    }
}

void Loadinganim::Update() {
    const AsyncOperation* operation = _async.get();
    if (!operation) return;
    const float fill = Fillfor(operation->progress());
    if (Image* bar = _ProgressBarSlider.get()) bar->setFillAmount(fill);
    if (Text* percent = _Loadingnumbertext.get()) percent->text = std::to_string(int(std::floor(fill * 100.0f)));
    // The clamp keeps the index into Totalplayers within 0 to 2: a selected level of 0 uses the
    // first total, 7 the last.
    const int mission = std::clamp(int(UIcontrol::Levelselected), 1, 3);
    const int total = Totalplayers[std::size_t(mission - 1)];
    // At progress 0.4 the fill is 0.5, so a total of 25 gives floor(12.5) and shows "12/25".
    if (Text* count = __Loadingplayerstext.get())
        count->text = std::to_string(int(std::floor(fill * float(total)))) + "/" + std::to_string(total);
}

}  // namespace kestrel
