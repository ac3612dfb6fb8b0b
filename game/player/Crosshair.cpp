/*
 * Eases the spread towards its target on each frame and places every crosshair image at that
 * distance along its own direction.
 */
#include "game/player/Crosshair.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <numbers>

namespace kestrel {

using namespace engine;

void Crosshair::Start() {
    currentSpread = defaultSpread;
    defaultRotation = transform().rotation();
    if (allowSpread) {
        targetSpread = defaultSpread;
        spreadT = 0.0f;
        isSpreadWorking = true;
    }
}

void Crosshair::Update() {
    if (!isSpreadWorking) return;
    // Progress is a share of spreadSpeed: a frame of 0.02 s adds 0.1 at the default 0.2 s.
    spreadT += Time::deltaTime() / spreadSpeed;
    const float start = currentSpread, end = targetSpread;
    // The cosine maps progress 0 to 0, 0.5 to 0.5 and 1 to 1, with a slow start and end.
    float v = start + (end - start) * (0.5f + 0.5f * std::cos((spreadT + 1.0f) * std::numbers::pi_v<float>));
    if (spreadT > 1.0f) {
        v = targetSpread;
        spreadT = 0.0f;
        isSpreadWorking = false;
    } else if (allowSpread) {
        // Every frame starts a new approach to the rest spread from where the last one reached.
        targetSpread = defaultSpread;
        spreadT = 0.0f;
    }
    currentSpread = v;
    for (const Part& part : parts) {
        if (Image* image = part.image.get()) image->rect().anchoredPosition = part.up * currentSpread;
    }
}

}  // namespace kestrel
