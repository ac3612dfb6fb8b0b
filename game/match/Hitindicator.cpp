/*
 * Turns the stored position of the latest shooter into an angle relative to the view, and that
 * angle into a point on a circle. Shotfrom places the mark at once, and LateUpdate places it again
 * as the view turns.
 */
#include "game/match/Hitindicator.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/player/Playercontrol.h"

#include <cmath>

namespace kestrel {

using namespace engine;

void Hitindicator::Shotfrom(Vec3 shooter) {
    Shooterposition = shooter;
    Hasshooter = true;
    place();
}

float Hitindicator::Shooterangle() const {
    const Camera* view = Camera::main();
    if (!Hasshooter || !view) return 0.0f;
    // From the player when there is one: the view may sit beside or behind the body.
    Vec3 from = view->transform().position();
    if (Playercontrol* player = Playercontrol::Obj) from = player->transform().position();
    Vec3 ahead = view->transform().forward();
    Vec3 to = Shooterposition - from;
    ahead.y = to.y = 0.0f;
    if (math::length(ahead) < 1e-4f || math::length(to) < 1e-4f) return 0.0f;
    // The heading turned a quarter clockwise: looking along +z, right is +x, so a shooter at +x
    // gives atan2(1, 0), 90 degrees, and place() puts the mark at (Radius, 0).
    const Vec3 right(ahead.z, 0.0f, -ahead.x);
    return math::kRad2Deg * std::atan2(math::dot(to, right), math::dot(to, ahead));
}

void Hitindicator::LateUpdate() { place(); }

void Hitindicator::place() {
    auto* rect = gameObject().getComponent<RectTransform>();
    if (!rect || !Hasshooter) return;
    const float a = math::kDeg2Rad * Shooterangle();
    rect->anchoredPosition = Radius * Vec2(std::sin(a), std::cos(a));
}

}  // namespace kestrel
