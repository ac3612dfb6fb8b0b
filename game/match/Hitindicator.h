#pragma once
// The HUD's mark for a shot that hit the player: it sits on a circle round the crosshair in the
// direction the shot came from, seen from above with the view's heading as "up" (ahead at the
// top, behind at the bottom, left and right beside), and keeps pointing at that spot while the
// player turns. The bot that fires shows it and says where from; its look and how long it
// stays are the HUD's content.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace kestrel {

class Hitindicator : public engine::Component {
public:
    /// Canvas units from the crosshair to the mark's centre.
    float Radius = 130.0f;

    /// Where the last hit came from, in the world.
    engine::Vec3 Shooterposition{0.0f};
    bool Hasshooter = false;

    /// A shot from `shooter` hit the player: point there.
    void Shotfrom(engine::Vec3 shooter);
    /// Degrees from straight ahead of the view to the shooter, turning clockwise seen from above:
    /// 0 ahead, 90 right, -90 left, 180 behind. 0 without a shooter or a view.
    float Shooterangle() const;

    /// Follows the view as it turns.
    void LateUpdate() override;

private:
    void place();
};

}  // namespace kestrel
