/*
 * Keeps one shared list of enabled canvases and hands out the roots among them, sorted for
 * drawing. Each canvas joins the list when enabled and leaves it when disabled or destroyed;
 * listed_ guards both ways, so a repeated call neither lists it twice nor searches in vain.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace kestrel::engine {

namespace {

std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> all;
    return all;
}

// Checks the whole chain up, so plain objects in between do not make a nested canvas a root.
bool isRoot(const Canvas& canvas) {
    for (const Transform* t = canvas.transform().parent(); t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (g.getComponent<RectTransform>() || g.getComponent<Canvas>()) return false;
    }
    return true;
}

}  // namespace

Canvas::~Canvas() { unlist(); }

void Canvas::OnEnable() {
    if (listed_) return;
    listed_ = true;
    registry().push_back(this);
}

void Canvas::OnDisable() { unlist(); }

void Canvas::unlist() {
    if (!listed_) return;
    listed_ = false;
    std::erase(registry(), this);
}

std::vector<Canvas*> Canvas::rootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : registry()) {
        if (c->isActiveAndEnabled() && isRoot(*c)) out.push_back(c);
    }
    // The list is in enabling order, so equal sort orders need the hierarchy as a tie-break.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return GameObject::precedesInHierarchy(a->gameObject(), b->gameObject());
    });
    return out;
}

}  // namespace kestrel::engine
