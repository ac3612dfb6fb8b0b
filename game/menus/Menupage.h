#pragma once
// The main menu page.
#include "game/OneInstance.h"

namespace kestrel {

class Menupage : public OneInstance<Menupage> {
public:
    /// The main menu has been shown once in this run.
    static inline bool Isstarted = false;
    /// A mission was chosen in this run: entering the menu again opens the mission list.
    static inline bool IsFromChallengespage = false;

    void Awake() override { publish(); }
};

}  // namespace kestrel
