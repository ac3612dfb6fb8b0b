#include "app/Presenter.h"

namespace kestrel::app {

bool Presenter::init(std::string& error) { return scene_.init(error) && ui_.init(error); }

void Presenter::draw(int width, int height) {
    scene_.render(width, height);
    ui_.render(width, height);
}

}  // namespace kestrel::app
