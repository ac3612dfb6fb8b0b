/*
 * Sets up the renderers in order, stopping at the first failure, and draws the UI after the world.
 */
#include "app/Presenter.h"

namespace kestrel::app {

bool Presenter::init(std::string& error) {
    if (!scene_.init(error) || !labels_.init(error) || !ui_.init(error)) return false;
    scene_.overlay = &labels_;
    return true;
}

void Presenter::draw(int width, int height) {
    scene_.render(width, height);
    ui_.render(width, height);
}

}  // namespace kestrel::app
