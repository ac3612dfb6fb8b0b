#pragma once
// Animation parameters of an animated object: booleans, floats, integers and triggers, layer
// weights and the enabled flag. Content turns the parameters into a procedural pose.
#include "engine/core/Component.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::engine {

class Animator final : public Component {
public:
    enum class UpdateMode { Normal, AnimatePhysics };
    UpdateMode updateMode = UpdateMode::Normal;

    /// Makes the pose from the parameters (content supplies it), then runs the IK pass.
    void evaluate(float dt);
    void OnEnable() override;
    void OnDisable() override;

    void setBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value) { ints_[std::string(name)] = value; }
    int getInteger(std::string_view name) const;
    /// A trigger stays set until a transition consumes it or it is reset.
    void setTrigger(std::string_view name) { triggers_[std::string(name)] = true; }
    void resetTrigger(std::string_view name) { triggers_[std::string(name)] = false; }
    bool isTriggerSet(std::string_view name) const;
    /// Consumes a set trigger: true once.
    bool consumeTrigger(std::string_view name);

    /// Layer weight, 0..1. The base layer 0 always counts as 1 when the pose is made.
    void setLayerWeight(int layer, float weight);
    float layerWeight(int layer) const;

private:
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, bool, std::less<>> triggers_;
    std::vector<float> layerWeights_{1.0f};
};

}  // namespace kestrel::engine
