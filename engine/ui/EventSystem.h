#pragma once
// Routes pointer input to UI elements. One per scene; the newest one is `current` and is the
// only one that routes.
//
// Every frame (in its Update, which runs at time scale 0 too) it reads this frame's touches,
// the mouse standing in as touch 0 when no finger is down:
// - Began: the press goes to the topmost active raycast-target graphic under the pointer, to its
//   object or the nearest ancestor with an active PointerHandler (buttons and sliders are ones).
//   Graphics draw canvas by canvas in sort order, and within a canvas in hierarchy order (later
//   siblings and children on top), so the last drawn is the topmost. A graphic without a handler
//   above it still takes the press: presses never fall through to what is drawn below.
// - Moved: OnDrag to the pressed object, wherever the pointer is now.
// - Ended: OnPointerUp to the pressed object, then OnPointerClick if the pointer lifted over it.
// - Canceled, or the pointer vanished (multi-touch switched off, a finger replacing the mouse):
//   OnPointerUp without a click.
// Each pointer keeps its own pressed object, so a stick finger, a look finger and button taps
// run side by side.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/ui/Layout.h"

#include <vector>

namespace kestrel::engine {

class GameObject;
class Graphic;

struct RaycastResult {
    /// Valid for the rest of the frame (destruction waits for the frame's end).
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Rect screenRect;
    /// The sort order of the graphic's canvas.
    int sortOrder = 0;
};

class EventSystem final : public Component {
public:
    static EventSystem* current;

    void Awake() override { current = this; }
    void Update() override;
    void OnDestroy() override;

    /// Every active raycast-target graphic under the screen point, topmost first.
    std::vector<RaycastResult> raycastAll(Vec2 screenPoint) const;
    /// The pointer (a finger id, or the mouse) is over a raycast-target graphic this frame.
    bool isPointerOverUi(int pointerId = InputState::kMouseFingerId) const;
    /// The object the pointer's press went to, or nullptr.
    GameObject* pressedObject(int pointerId) const;
    /// The object a press at the screen point would go to (see above), or nullptr.
    GameObject* pressTarget(Vec2 screenPoint) const;

private:
    struct Pointer {
        int id = 0;
        Ref<GameObject> pressed;
        Vec2 pressPosition{0.0f, 0.0f};
        Vec2 position{0.0f, 0.0f};
        bool seen = false;      // reported this frame
        bool released = false;  // up sent; leaves the list at the end of the frame's pass
    };

    void press(const Touch& touch);
    void release(Pointer& pointer, Vec2 position, Vec2 delta, bool mayClick);
    Pointer* find(int pointerId);

    std::vector<Pointer> pointers_;
};

}  // namespace kestrel::engine
