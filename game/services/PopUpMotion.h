#pragma once
// The entrance shared by the services pop-ups: the panel is put at its place and slides in from
// 1000 units below over 0.4 s with a spring; a close button grows from nothing over 0.5 s after
// 2.5 s. They run on real time, so a pop-up over a paused game still comes in.
#include "engine/core/GameObject.h"

namespace kestrel {

void popUpEntrance(engine::GameObject* popUp);
void growCloseButton(engine::GameObject* button);

}  // namespace kestrel
