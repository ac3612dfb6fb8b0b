/*
 * Keeps one on-screen message box, built on the first message and then reused. show goes through
 * find, which returns the living instance or builds the canvas, box and label, and display then
 * fills in the text, width and time. Update counts that time down and switches off the box alone,
 * so the component on the root object keeps its own updates.
 */
#include "engine/ui/Toast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace kestrel::engine {

namespace {

constexpr float kFontSize = 26.0f;
constexpr float kHeight = 56.0f;
constexpr float kMaxWidth = 1100.0f;

}  // namespace

Toast* Toast::find() {
    if (instance_) return instance_;
    GameObject* root = GameObject::create("Toastcanvas");
    root->keepAlive();
    root->addComponent<Canvas>()->sortOrder = kSortOrder;
    root->addComponent<RectTransform>()->stretch();
    auto* toast = root->addComponent<Toast>();

    GameObject* box = GameObject::create("Toast", &root->transform());
    box->addComponent<RectTransform>()->place({0.5f, 0.0f}, {400.0f, kHeight}, {0.0f, 110.0f});
    auto* back = box->addComponent<Image>();
    back->color = {0.05f, 0.05f, 0.07f, 0.85f};
    back->raycastTarget = false;
    GameObject* label = GameObject::create("Toasttext", &box->transform());
    label->addComponent<RectTransform>()->stretch();
    auto* text = label->addComponent<Text>();
    text->fontSize = kFontSize;
    text->color = {1.0f, 1.0f, 1.0f, 1.0f};
    box->setActive(false);

    toast->box_ = box;
    toast->text_ = text;
    // Set only once the box and label are stored, so later calls skip the building above.
    instance_ = toast;
    return toast;
}

void Toast::show(std::string_view message, float seconds) { find()->display(message, seconds); }

std::string Toast::shown() {
    if (!instance_ || instance_->remaining_ <= 0.0f) return {};
    Text* text = instance_->text_.get();
    return text ? text->text : std::string{};
}

void Toast::display(std::string_view message, float seconds) {
    // The message is recorded and logged before the box is checked, so both happen even when there
    // is nothing to draw on.
    last_ = std::string(message);
    Log::info("toast: {}", message);
    GameObject* box = box_.get();
    Text* text = text_.get();
    if (!box || !text) return;
    text->text = last_;
    // Wide enough for the text at about half an em a character, with a margin.
    const float width = std::min(kMaxWidth, 60.0f + 0.55f * kFontSize * static_cast<float>(message.size()));
    // A 20-byte message gives 60 + 0.55 * 26 * 20 = 346 units; the cap of 1100 takes over from 73
    // bytes.
    box->getComponent<RectTransform>()->sizeDelta = {width, kHeight};
    box->setActive(true);
    remaining_ = seconds;
}

void Toast::Update() {
    if (remaining_ <= 0.0f) return;
    remaining_ -= Time::unscaledDeltaTime();
    if (remaining_ > 0.0f) return;
    if (GameObject* box = box_.get()) box->setActive(false);
}

void Toast::OnDestroy() {
    // Clearing the pointer lets the next show build a new toast instead of using a destroyed one.
    if (instance_ == this) instance_ = nullptr;
}

}  // namespace kestrel::engine
