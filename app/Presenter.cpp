#include "app/Presenter.h"

#include <epoxy/gl.h>

namespace kestrel::app {

bool Presenter::init(std::string& /*error*/) { return true; }

void Presenter::draw(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.55f, 0.72f, 0.88f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace kestrel::app
