#pragma once
// Routes pointer input to UI elements. One per scene.
#include "engine/core/Component.h"

namespace kestrel::engine {

class EventSystem final : public Component {
public:
    static EventSystem* current;
    void Awake() override { current = this; }
    void OnDestroy() override {
        if (current == this) current = nullptr;
    }
};

}  // namespace kestrel::engine
