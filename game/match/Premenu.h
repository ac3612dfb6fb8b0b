#pragma once
// The pre-menu between the name entry and the tutorial: while the tutorial has not been shown,
// each time it is shown it starts loading the battle 2 s later. It hides itself when created.
#include "engine/core/GameObject.h"

namespace kestrel {

class Premenu : public engine::Component {
public:
    /// Seconds between the pre-menu showing and the tutorial starting to load.
    static constexpr float kLoadDelay = 2.0f;

    /// Shown while the name is entered.
    engine::Ref<engine::GameObject> Menuset;
    /// Hidden while the name is entered (the menu's 3D characters).
    engine::Ref<engine::GameObject> Allcharaceters;
    /// The loading screen panel.
    engine::Ref<engine::GameObject> Loadingset;

    void Awake() override;
    void OnEnable() override;
    /// Hides the main menu page for the name entry.
    void Disablemenu();
    /// Shows the loading screen and starts loading the battle scene.
    void Loadscenenow();

private:
    bool created_ = false;
};

}  // namespace kestrel
