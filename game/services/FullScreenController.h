#pragma once
// The first launch switches full screen off and, a second later, on, and remembers that it did
// ("EnableFullScreen" = 1); later launches leave the window as it is.
#include "engine/core/Component.h"

namespace kestrel {

class FullScreenController : public engine::Component {
public:
    static constexpr const char* kKey = "EnableFullScreen";
    void Awake() override;
};

}  // namespace kestrel
