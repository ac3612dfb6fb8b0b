/*
 * Turns the stick's two axes into a level velocity each frame, replacing whatever velocity the
 * body had, vertical included.
 */
#include "game/world/Rigidbodymove.h"

namespace kestrel {

void Rigidbodymove::Update() {
    Virtualjoystick* stick = _controller.get();
    engine::Rigidbody* body = _playerobj.get();
    if (!stick || !body) return;
    horizontal = stick->Horizontal();
    Vertical = stick->Vertical();
    Dir = engine::Vec3(horizontal, 0.0f, Vertical);
    body->setVelocity(Dir * kSpeed);
}

}  // namespace kestrel
