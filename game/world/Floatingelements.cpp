/*
 * Works out each pose afresh from the clock and the stored rest height and phase, so skipped
 * frames add no drift and a model coming back into view rejoins its cycle where it should be.
 */
#include "game/world/Floatingelements.h"

#include "engine/core/Time.h"

#include <cmath>

namespace kestrel {

using namespace engine;

void Floatingelements::add(Transform& model, Renderer& look) {
    // Golden-ratio steps spread the phases evenly whatever the count.
    const float phase = std::fmod(0.618034f * float(models_.size()), 1.0f);
    // The size before the push serves as the index: the first three models get phases 0, 0.618 and
    // 0.236.
    models_.push_back({&model, &look, model.localPosition().y, phase});
}

void Floatingelements::Update() {
    const float t = Time::time();
    for (const Model& m : models_) {
        const Renderer* look = m.look.get();
        if (!look || !look->isVisible() || !look->isActiveAndEnabled()) continue;
        Transform* model = m.model.get();
        if (!model) continue;
        const float cycle = Bobrate * t + m.phase;
        Vec3 p = model->localPosition();
        p.y = m.restY + Bobheight * std::sin(6.2831853f * (cycle - std::floor(cycle)));
        const float yaw = std::fmod(Turnrate * t + 360.0f * m.phase, 360.0f);
        model->setLocalPosition(p);
        model->setLocalRotation(math::euler(0.0f, yaw, 0.0f));
    }
}

}  // namespace kestrel
