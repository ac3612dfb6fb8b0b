#include "content/Ui.h"

#include "engine/ui/Canvas.h"

namespace kestrel::content::ui {

using namespace engine;

namespace {

RectTransform* layout(GameObject* g, Vec2 anchor, Vec2 size, Vec2 position) {
    auto* r = g->getComponent<RectTransform>();
    if (!r) r = g->addComponent<RectTransform>();
    r->place(anchor, size, position);
    return r;
}

GameObject* child(GameObject* parent, const std::string& name) {
    return GameObject::create(name, parent ? &parent->transform() : nullptr);
}

}  // namespace

GameObject* canvas(const std::string& name, int sortOrder) {
    GameObject* g = GameObject::create(name);
    g->addComponent<Canvas>()->sortOrder = sortOrder;
    g->addComponent<RectTransform>()->stretch();
    return g;
}

GameObject* group(GameObject* parent, const std::string& name) {
    GameObject* g = child(parent, name);
    g->addComponent<RectTransform>()->stretch();
    return g;
}

GameObject* panel(GameObject* parent, const std::string& name, Vec4 color, Vec2 anchor, Vec2 size, Vec2 position,
                  bool stretchOver) {
    GameObject* g = child(parent, name);
    auto* r = layout(g, anchor, size, position);
    if (stretchOver) r->stretch();
    g->addComponent<Image>()->color = color;
    return g;
}

Text* text(GameObject* parent, const std::string& name, const std::string& value, Vec2 anchor, Vec2 size,
           Vec2 position, float fontSize, Vec4 color) {
    GameObject* g = child(parent, name);
    layout(g, anchor, size, position);
    auto* t = g->addComponent<Text>();
    t->text = value;
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

Image* image(GameObject* parent, const std::string& name, Vec4 color, Vec2 anchor, Vec2 size, Vec2 position) {
    GameObject* g = child(parent, name);
    layout(g, anchor, size, position);
    auto* i = g->addComponent<Image>();
    i->color = color;
    return i;
}

Button* button(GameObject* parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 size,
               Vec2 position, std::function<void()> onClick, Vec4 color) {
    GameObject* g = child(parent, name);
    layout(g, anchor, size, position);
    g->addComponent<Image>()->color = color;
    auto* b = g->addComponent<Button>();
    if (onClick) b->onClick.push_back(std::move(onClick));
    if (!label.empty()) text(g, name + "Label", label, kCenter, size, {0, 0}, size.y * 0.45f);
    return b;
}

GameObject* joystick(GameObject* parent, const std::string& name, Vec2 anchor, float size, Vec2 centre) {
    GameObject* background = child(parent, name);
    RectTransform* r = layout(background, anchor, {size, size}, centre + Vec2(size / 2.0f, -size / 2.0f));
    r->pivot = {1.0f, 0.0f};
    background->addComponent<Image>()->color = {1.0f, 1.0f, 1.0f, 0.18f};
    GameObject* knob = child(background, name + "Knob");
    RectTransform* k = layout(knob, {0.5f, 0.5f}, {size * 0.42f, size * 0.42f}, {0, 0});
    k->pivot = {0.5f, 0.5f};
    Image* knobImage = knob->addComponent<Image>();
    knobImage->color = {1.0f, 1.0f, 1.0f, 0.6f};
    knobImage->raycastTarget = false;
    return background;
}

}  // namespace kestrel::content::ui
