#pragma once
// Turns the pickups' models slowly and bobs them up and down, so a pickup reads as one from afar.
// One component moves every model, and only those some camera saw last frame: a pickup costs
// nothing per frame of its own, and one out of sight or taken costs a test.
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace kestrel {

class Floatingelements : public engine::Component {
public:
    /// Metres up and down from the model's rest height.
    float Bobheight = 0.12f;
    /// Bobs a second.
    float Bobrate = 0.6f;
    /// Degrees a second about the vertical.
    float Turnrate = 75.0f;

    /// Takes a model (a pickup's child, drawn by `look`) at its present local pose as its rest pose.
    void add(engine::Transform& model, engine::Renderer& look);

    void Update() override;

private:
    struct Model {
        engine::Ref<engine::Transform> model;
        engine::Ref<engine::Renderer> look;
        float restY;
        float phase;  // 0..1: neighbours do not bob in step
    };
    std::vector<Model> models_;
};

}  // namespace kestrel
