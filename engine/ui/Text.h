/*
 * Plain data for a label, centred and not bold unless changed; construction turns raycastTarget
 * off.
 */
#pragma once
// A UI text.
#include "engine/ui/Graphic.h"

#include <string>

namespace kestrel::engine {

class Text : public Graphic {
public:
    enum class Align { Left, Center, Right };

    std::string text;
    float fontSize = 28.0f;
    bool bold = false;
    Align alignment = Align::Center;

    Text() { raycastTarget = false; }
};

}  // namespace kestrel::engine
