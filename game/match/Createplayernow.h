#pragma once
// Puts the chosen character (or car) into the battle scene at the spawner's position.
#include "engine/core/Component.h"

namespace kestrel {

enum class Objecttype { Player = 0, Vehicle = 1 };

class Createplayernow : public engine::Component {
public:
    Objecttype Currneobjecttype = Objecttype::Player;

    void Awake() override;
};

}  // namespace kestrel
