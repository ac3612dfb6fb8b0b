/*
 * Turns this frame's touches into down, drag, up and click calls on UI objects. A hit test walks
 * the root canvases in drawing order and reverses the hits, and the topmost one is climbed to the
 * nearest object with a live handler. Update keeps one entry in pointers_ per held finger: press()
 * adds it, later phases look it up by id, and release() marks it for removal at the end of the
 * pass. The entry remembers the pressed object, so drags and the up go there wherever the finger
 * has moved.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace kestrel::engine {

EventSystem* EventSystem::current = nullptr;

namespace {

bool hasLayout(const GameObject& g) { return g.getComponent<RectTransform>() || g.getComponent<Canvas>(); }

/// A canvas with no layout above it; one nested in another canvas's tree draws as part of it.
/// Walks a canvas tree in drawing order, placing each element from its parent's frame, and
/// appends the raycast targets under the point.
void collect(GameObject& g, const RectFrame& parentFrame, bool root, Vec2 point, int sortOrder,
             std::vector<RaycastResult>& hits) {
    // Leaves out the whole subtree, and with it objects already waiting for destruction.
    if (!g.activeInHierarchy() || g.destroyPending()) return;
    RectFrame frame = parentFrame;
    if (hasLayout(g)) {
        const RectTransform* rt = g.getComponent<RectTransform>();
        // A root canvas, or a nested one without a RectTransform, covers the frame it is given;
        // other elements are placed inside it by their RectTransform. An object without either
        // passes its parent's frame on unchanged.
        if (root || !rt) {
            frame = RectFrame::cover(parentFrame, rt ? rt->pivot : Vec2(0.5f));
        } else {
            frame = RectFrame::place(parentFrame, *rt);
        }
        Rect r = frame.screen();
        if (r.contains(point)) {
            for (Graphic* graphic : g.getComponents<Graphic>()) {
                if (!graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
                hits.push_back({&g, graphic, r, sortOrder});
            }
        }
    }
    // Children are visited even when the point lies outside this element, since they may stick out
    // of it. Parents are appended before children and earlier siblings before later ones, the
    // order raycastAll() relies on when it reverses the list.
    for (Transform* child : g.transform().children()) {
        collect(child->gameObject(), frame, false, point, sortOrder, hits);
    }
}

/// The object that takes a press on this one: itself or its nearest ancestor with a live handler.
GameObject* handlerTarget(GameObject* g) {
    for (Transform* t = g ? &g->transform() : nullptr; t; t = t->parent()) {
        for (PointerHandler* h : t->gameObject().getComponents<PointerHandler>()) {
            auto* c = dynamic_cast<Component*>(h);
            if (c && c->isActiveAndEnabled()) return &t->gameObject();
        }
    }
    return nullptr;
}

enum class Hook { Down, Drag, Up, Click };

void send(GameObject* target, Hook hook, const PointerEventData& event) {
    if (!target || target->destroyPending()) return;
    // Handlers are gathered first: one may add, remove or hide components while the others run.
    std::vector<Ref<Component>> handlers;
    for (PointerHandler* h : target->getComponents<PointerHandler>()) {
        if (auto* c = dynamic_cast<Component*>(h)) handlers.emplace_back(c);
    }
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.get();
        // Checked again just before the call, because a handler that ran earlier in this loop may
        // have removed or disabled this one.
        if (!c || !c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        switch (hook) {
            case Hook::Down: h->OnPointerDown(event); break;
            case Hook::Drag: h->OnDrag(event); break;
            case Hook::Up: h->OnPointerUp(event); break;
            case Hook::Click: h->OnPointerClick(event); break;
        }
    }
}

}  // namespace

void EventSystem::OnDestroy() {
    if (current == this) current = nullptr;
}

std::vector<RaycastResult> EventSystem::raycastAll(Vec2 screenPoint) const {
    std::vector<Canvas*> canvases = Canvas::rootCanvases();
    // A canvas whose ray caster is switched off still draws but takes no presses.
    std::erase_if(canvases, [](const Canvas* c) {
        // A canvas with no caster at all still takes presses; only one that is present and
        // disabled shuts them out.
        auto* caster = c->gameObject().getComponent<GraphicRaycaster>();
        return caster && !caster->enabled();
    });
    const InputState& in = InputState::current();
    RectFrame screen = RectFrame::screenFrame(in.screenWidth(), in.screenHeight());
    std::vector<RaycastResult> hits;
    for (Canvas* c : canvases) collect(c->gameObject(), screen, true, screenPoint, c->sortOrder, hits);
    std::reverse(hits.begin(), hits.end());  // drawn last is topmost
    return hits;
}

// Fingers are looked up first and use their own position; the mouse position is used only when no
// touch carries the mouse's id. An unknown id is over nothing.
bool EventSystem::isPointerOverUi(int pointerId) const {
    const InputState& in = InputState::current();
    for (int i = 0; i < in.touchCount(); ++i) {
        Touch t = in.touch(i);
        if (t.fingerId == pointerId) return !raycastAll(t.position).empty();
    }
    if (pointerId == InputState::kMouseFingerId) return !raycastAll(in.mousePosition()).empty();
    return false;
}

GameObject* EventSystem::pressedObject(int pointerId) const {
    for (const Pointer& p : pointers_) {
        if (p.id == pointerId) return p.pressed.get();
    }
    return nullptr;
}

GameObject* EventSystem::pressTarget(Vec2 screenPoint) const {
    std::vector<RaycastResult> hits = raycastAll(screenPoint);
    // Only the topmost hit counts. If neither it nor an ancestor has a live handler the result is
    // null, even when a button lies beneath it.
    return hits.empty() ? nullptr : handlerTarget(hits.front().gameObject);
}

EventSystem::Pointer* EventSystem::find(int pointerId) {
    for (Pointer& p : pointers_) {
        // Released entries stay listed until the end of the pass, so skipping them lets a finger
        // id that ends and begins again within one frame get a fresh entry.
        if (p.id == pointerId && !p.released) return &p;
    }
    return nullptr;
}

void EventSystem::Update() {
    if (!current) current = this;  // the scene's own one takes over when the current one went
    if (current != this) return;

    const InputState& in = InputState::current();
    // Cleared first, so that after the touch loop an unseen entry means its finger is no longer
    // reported.
    for (Pointer& p : pointers_) p.seen = false;
    for (int i = 0; i < in.touchCount(); ++i) {
        Touch t = in.touch(i);
        if (t.phase == TouchPhase::Began) {
            press(t);
            continue;
        }
        Pointer* p = find(t.fingerId);
        if (!p) continue;  // a touch whose press this system never saw
        p->seen = true;
        switch (t.phase) {
            case TouchPhase::Moved: {
                p->position = t.position;
                PointerEventData e{t.fingerId, t.position, t.deltaPosition, p->pressPosition, p->pressed};
                send(p->pressed.get(), Hook::Drag, e);
                break;
            }
            case TouchPhase::Stationary: p->position = t.position; break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled: release(*p, t.position, t.deltaPosition, t.phase == TouchPhase::Ended); break;
            case TouchPhase::Began: break;
        }
    }
    // A pointer gone without an end is taken as cancelled; released ones leave the list.
    for (Pointer& p : pointers_) {
        if (!p.seen && !p.released) release(p, p.position, Vec2(0.0f), false);
    }
    std::erase_if(pointers_, [](const Pointer& p) { return p.released; });
}

void EventSystem::press(const Touch& touch) {
    // A press that begins while the same id is still held ends the old press first, with an up and
    // no click, so no object is left waiting for its up.
    if (Pointer* old = find(touch.fingerId)) {
        release(*old, old->position, Vec2(0.0f), false);
        std::erase_if(pointers_, [&](const Pointer& p) { return p.id == touch.fingerId; });
    }
    GameObject* target = pressTarget(touch.position);
    Pointer p;
    p.id = touch.fingerId;
    p.pressed = target;
    p.pressPosition = p.position = touch.position;
    p.seen = true;
    // Listed before the down call goes out, so a handler that asks pressedObject() already finds
    // this press.
    pointers_.push_back(p);
    PointerEventData e{touch.fingerId, touch.position, Vec2(0.0f), touch.position, p.pressed};
    send(target, Hook::Down, e);
}

void EventSystem::release(Pointer& pointer, Vec2 position, Vec2 delta, bool mayClick) {
    // Marked before the handlers run, so the sweep at the end of Update() does not send a second
    // up.
    pointer.released = true;
    pointer.position = position;
    GameObject* pressed = pointer.pressed.get();
    if (!pressed) return;
    PointerEventData e{pointer.id, position, delta, pointer.pressPosition, pointer.pressed};
    send(pressed, Hook::Up, e);
    if (!mayClick) return;
    // Tested after the up call, so a handler that hides the object there also stops its click.
    // Lifting over a child label still clicks the button, because the label's press climbs to that
    // same button.
    if (pressTarget(position) == pressed) send(pressed, Hook::Click, e);
}

}  // namespace kestrel::engine
