#pragma once
// The tutorial's help panels, its way to the main game and its target boards, in the battle HUD.
#include "engine/core/GameObject.h"

namespace kestrel::content {

/// Builds the tutorial under the HUD's canvas, after the HUD's controls (it looks their buttons up
/// by name). The tutorial switches itself off in a battle that is not the tutorial.
void buildTutorial(engine::GameObject* canvas);

}  // namespace kestrel::content
