#pragma once
// The settings overlay's desktop controls, built into its box.
#include "engine/core/GameObject.h"

namespace kestrel::content::menus {

/// Widens the box, moves what is in it to the left half and fills the rest: invert look, master
/// volume and full screen under the sound and sensitivity, the keys on the right.
void buildSettingsExtras(engine::GameObject* box);

}  // namespace kestrel::content::menus
