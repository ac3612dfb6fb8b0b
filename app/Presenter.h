#pragma once
// Draws a finished engine frame into the window: the world through its cameras, then the UI.
#include <string>

namespace kestrel::app {

class Presenter {
public:
    /// Needs the window's GL context to be current.
    bool init(std::string& error);
    void draw(int width, int height);
};

}  // namespace kestrel::app
