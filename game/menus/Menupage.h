#pragma once
// The main menu page.
#include "game/OneInstance.h"
#include "game/ProcessState.h"

namespace kestrel {

class Menupage : public OneInstance<Menupage> {
public:
    /// The main menu has been shown once in this run.
    static inline ProcessValue<bool> Isstarted{false};
    /// A mission was chosen in this run: entering the menu again opens the mission list.
    static inline ProcessValue<bool> IsFromChallengespage{false};

    /// Publishes the page and runs the first-launch initialisation of the saved keys, so every
    /// entry into the menu scene finds them.
    void Awake() override;
};

}  // namespace kestrel
