#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"

namespace kestrel::engine {
namespace {

template <typename Map, typename V>
V valueOr(const Map& map, std::string_view name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

bool Animator::getBool(std::string_view name) const { return valueOr(bools_, name, false); }
float Animator::getFloat(std::string_view name) const { return valueOr(floats_, name, 0.0f); }
int Animator::getInteger(std::string_view name) const { return valueOr(ints_, name, 0); }
bool Animator::isTriggerSet(std::string_view name) const { return valueOr(triggers_, name, false); }

bool Animator::consumeTrigger(std::string_view name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end() || !it->second) return false;
    it->second = false;
    return true;
}

void Animator::setLayerWeight(int layer, float weight) {
    if (layer < 0) return;
    if (std::size_t(layer) >= layerWeights_.size()) layerWeights_.resize(std::size_t(layer) + 1, 0.0f);
    layerWeights_[std::size_t(layer)] = weight < 0 ? 0 : (weight > 1 ? 1 : weight);
}

float Animator::layerWeight(int layer) const {
    if (layer < 0 || std::size_t(layer) >= layerWeights_.size()) return 0.0f;
    return layerWeights_[std::size_t(layer)];
}

void Animator::evaluate(float /*dt*/) {}

void Animator::OnEnable() { Engine::current().animation().add(*this); }
void Animator::OnDisable() { Engine::current().animation().remove(*this); }

}  // namespace kestrel::engine
