#pragma once
// The loading screen between the menu and the battle: a bar that runs with the scene load's
// progress (plus 0.1, at most 1), the percentage and the count of combatants rising to the
// mission's total. A load that cannot be done takes the player back to the menu with a message.
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/OneInstance.h"
#include "game/ProcessState.h"

#include <array>
#include <memory>
#include <string>

namespace kestrel {

class Loadinganim : public OneInstance<Loadinganim> {
public:
    /// Scene the loading screen loads next; empty loads nothing.
    static inline ProcessValue<std::string> Levelname;

    engine::Ref<engine::Image> _ProgressBarSlider;
    /// Progress in per cent.
    engine::Ref<engine::Text> _Loadingnumbertext;
    /// Combatants, "count/total".
    engine::Ref<engine::Text> __Loadingplayerstext;
    /// The headline ("STARTING TUTORIAL" before the tutorial).
    engine::Ref<engine::Text> _loadingtext;
    /// Combatants of missions 1, 2 and 3.
    std::array<int, 3> Totalplayers{25, 50, 100};

    /// The scene load in progress; none before.
    std::shared_ptr<engine::AsyncOperation> _async;

    void Awake() override;
    void Update() override;
    /// Shows the loading screen's texts and starts loading Levelname.
    void OnEnableMe();

    /// The bar's fill for a load progress.
    static float Fillfor(float progress);

private:
    engine::Routine Loadroutine();
    void Loadfailed(const std::string& why);
};

}  // namespace kestrel
