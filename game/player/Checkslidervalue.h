#pragma once
// The look-sensitivity slider of the settings page.
#include "engine/core/Component.h"

namespace kestrel {

class Checkslidervalue : public engine::Component {
public:
    /// Look-sensitivity index in use (into the follow camera's table).
    static inline int Sensitivityvalue = 5;
};

}  // namespace kestrel
