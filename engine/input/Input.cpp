#include "engine/input/Input.h"

#include "engine/core/Core.h"

#include <algorithm>
#include <cmath>

namespace kestrel::engine {

// Plays the queued events in order and derives the edges by comparing with the state before. For a
// button that is up, a queue of press, release, press takes three frames: down in the first, up in
// the second, down again in the third.
template <std::size_t N>
void InputState::Buttons<N>::apply() {
    std::array<bool, N> previous = held;
    std::array<bool, N> changed{};
    std::vector<std::pair<std::size_t, bool>> later;
    for (const auto& [i, on] : queue) {
        // One change per button and frame: the rest waits, so both edges of a tap are seen.
        if (changed[i]) {
            later.emplace_back(i, on);
            continue;
        }
        // An event that repeats the current state is dropped without using up the frame's one
        // change, so repeated presses do not delay the release.
        if (held[i] != on) {
            held[i] = on;
            changed[i] = true;
        }
    }
    queue = std::move(later);
    for (std::size_t i = 0; i < N; ++i) {
        down[i] = held[i] && !previous[i];
        up[i] = !held[i] && previous[i];
    }
}

namespace {

bool finished(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

}  // namespace

void InputState::beginFrame() {
    keys_.apply();
    mouse_.apply();
    pad_.apply();
    // Copied rather than moved: an axis keeps its last value until a new one is set.
    axes_ = axesNext_;
    mousePrevious_ = mousePosition_;
    mousePosition_ = mouseNext_;
    screenWidth_ = screenWidthNext_;
    screenHeight_ = screenHeightNext_;
    multiTouch_ = multiTouchNext_;
    inputString_ = std::move(textNext_);
    // A moved-from string has unspecified content, so it is emptied before more text is appended.
    textNext_.clear();

    // Escape always frees a captured mouse: a hidden cursor with no way out is a trap.
    if (keys_.down[index(KeyCode::Escape)]) mouseCaptured_ = false;
    lookDelta_ = mouseCaptured_ || mouse_.held[1] ? lookNext_ : Vec2(0.0f);
    // Cleared even when the motion was not used, so movement made with a free cursor does not turn
    // the view once looking starts.
    lookNext_ = Vec2(0.0f);

    applyTouches();
    applyMouseTouch();

    reported_.clear();
    for (const TrackedTouch& t : touches_) {
        // With multi-touch off, a finger that landed while another was tracked stays hidden for
        // its whole life. If finger 1 lifts while finger 2 is still down, finger 2 does not take
        // over.
        if (!multiTouch_ && (t.secondary || !reported_.empty())) continue;
        reported_.push_back(t.touch);
    }
    // The mouse counts as a touch only while no finger is tracked.
    if (touches_.empty() && mouseTouchLive_) reported_.push_back(mouseTouch_.touch);
}

InputState::TrackedTouch* InputState::findTouch(int fingerId) {
    for (TrackedTouch& t : touches_) {
        if (t.touch.fingerId == fingerId) return &t;
    }
    return nullptr;
}

// Advances the tracked touches by one frame: drops the finished ones, plays the queue, then works
// out movement. A Down and Up queued together show as Began in this frame and Ended in the next,
// and the touch is gone in the one after.
void InputState::applyTouches() {
    // A touch that ended was reported with that phase for one frame; now it goes.
    std::erase_if(touches_, [](const TrackedTouch& t) { return finished(t.touch.phase); });
    for (TrackedTouch& t : touches_) {
        // Saved before the events run, so the delta below covers the whole frame.
        t.previous = t.touch.position;
        t.touch.phase = TouchPhase::Stationary;  // refined below once this frame's events are in
    }

    std::vector<QueuedTouch> later;
    std::vector<int> waiting;  // fingers with an event held back: their later events wait too
    auto defer = [&](const QueuedTouch& e) {
        later.push_back(e);
        if (std::find(waiting.begin(), waiting.end(), e.fingerId) == waiting.end()) waiting.push_back(e.fingerId);
    };
    for (const QueuedTouch& e : touchQueue_) {
        // Keeps each finger's events in order once one is held back, while other fingers carry on.
        if (std::find(waiting.begin(), waiting.end(), e.fingerId) != waiting.end()) {
            later.push_back(e);
            continue;
        }
        TrackedTouch* t = findTouch(e.fingerId);
        switch (e.event) {
            case TouchEvent::Down:
                if (!t) {
                    TrackedTouch fresh;
                    fresh.touch = Touch{e.fingerId, TouchPhase::Began, e.position, Vec2(0.0f)};
                    fresh.previous = e.position;
                    // Decided before the push, so the new touch does not count itself. One that
                    // ended in this same frame is still in the list and does count.
                    fresh.secondary = !touches_.empty();
                    touches_.push_back(fresh);
                } else if (finished(t->touch.phase)) {
                    defer(e);  // the same finger again: after its Ended frame
                } else {
                    // A second Down for a finger already on the screen only moves it.
                    t->touch.position = e.position;
                }
                break;
            case TouchEvent::Move:
                if (t && !finished(t->touch.phase)) t->touch.position = e.position;
                break;
            case TouchEvent::Up:
            case TouchEvent::Cancel:
                // An end for a finger that is not tracked, or has already ended, has nothing to
                // act on.
                if (!t || finished(t->touch.phase)) break;
                if (t->touch.phase == TouchPhase::Began) {
                    defer(e);  // every touch shows Began for a frame before it ends
                    break;
                }
                // touchCancel queues a zero position, so a canceled touch keeps its last real one.
                if (e.event == TouchEvent::Up) t->touch.position = e.position;
                t->touch.phase = e.event == TouchEvent::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                break;
        }
    }
    // The held-back events open the next frame's queue, ahead of whatever arrives until then.
    touchQueue_ = std::move(later);

    for (TrackedTouch& t : touches_) {
        if (t.touch.phase == TouchPhase::Began) {
            // Moves queued with the Down already shift the position, but the first frame reports
            // no movement.
            t.touch.deltaPosition = Vec2(0.0f);
            continue;
        }
        // Several moves in a frame add up to one delta: from x = 10 through 12 to 15 gives 5.
        t.touch.deltaPosition = t.touch.position - t.previous;
        // Only Stationary turns into Moved; a touch that ended while moving keeps its end phase
        // along with its delta.
        if (t.touch.phase == TouchPhase::Stationary && t.touch.deltaPosition != Vec2(0.0f)) {
            t.touch.phase = TouchPhase::Moved;
        }
    }
}

void InputState::applyMouseTouch() {
    // The ended touch was reported in the last frame, so it goes now, before a new press may start
    // another.
    if (mouseTouchLive_ && finished(mouseTouch_.touch.phase)) mouseTouchLive_ = false;
    Touch& t = mouseTouch_.touch;
    // A captured mouse has no cursor to press with: its buttons are the game's shortcuts then.
    if (mouse_.down[0] && !mouseCaptured_) {
        // Returning at once cannot miss a release: a button changes once per frame, so its up edge
        // comes in a later one.
        mouseTouchLive_ = true;
        t = Touch{kMouseFingerId, TouchPhase::Began, mousePosition_, Vec2(0.0f)};
        return;
    }
    if (!mouseTouchLive_) return;
    // t.position still holds the last frame's value here, so the subtraction must precede the
    // assignment.
    t.deltaPosition = mousePosition_ - t.position;
    t.position = mousePosition_;
    if (mouse_.up[0]) {
        t.phase = TouchPhase::Ended;
    } else {
        t.phase = t.deltaPosition != Vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
    }
}

void InputState::pressKey(KeyCode key) { keys_.feed(index(key), true); }
void InputState::releaseKey(KeyCode key) { keys_.feed(index(key), false); }

// Both edges are fed at once; Buttons::apply spreads them, so a key that was up reads as down in
// one frame and up in the next.
void InputState::tapKey(KeyCode key) {
    keys_.feed(index(key), true);
    keys_.feed(index(key), false);
}

void InputState::queueTouch(TouchEvent event, int fingerId, Vec2 position) {
    if (fingerId < 0) return;  // negative ids would collide with the mouse's stand-in
    touchQueue_.push_back({event, fingerId, position});
}

void InputState::touchDown(int fingerId, Vec2 position) { queueTouch(TouchEvent::Down, fingerId, position); }
void InputState::touchMove(int fingerId, Vec2 position) { queueTouch(TouchEvent::Move, fingerId, position); }
void InputState::touchUp(int fingerId, Vec2 position) { queueTouch(TouchEvent::Up, fingerId, position); }
void InputState::touchCancel(int fingerId) { queueTouch(TouchEvent::Cancel, fingerId, Vec2(0.0f)); }

void InputState::mouseMove(Vec2 position) { mouseNext_ = position; }

void InputState::mouseButton(int index, bool down) {
    if (validMouse(index)) mouse_.feed(std::size_t(index), down);
}

void InputState::mouseLook(Vec2 delta) {
    // Deltas add up until beginFrame, and a single NaN or infinity would spoil the whole sum.
    if (std::isfinite(delta.x) && std::isfinite(delta.y)) lookNext_ += delta;
}

void InputState::typeText(std::string_view utf8) { textNext_.append(utf8); }

void InputState::setGamepadAxis(GamepadAxis axis, float value) {
    // std::clamp lets NaN through, so it is refused here; the axis then keeps its earlier value.
    if (axis >= GamepadAxis::Count || !std::isfinite(value)) return;
    bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    // Triggers run from 0 to 1 and the other axes from -1 to 1: -0.5 becomes 0 on a trigger and
    // stays -0.5 on a stick.
    axesNext_[std::size_t(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void InputState::setGamepadButton(GamepadButton button, bool down) {
    if (button < GamepadButton::Count) pad_.feed(std::size_t(button), down);
}

void InputState::setScreenSize(int width, int height) {
    // A reported size of 0 is stored as 1, so the screen size is always positive.
    screenWidthNext_ = std::max(width, 1);
    screenHeightNext_ = std::max(height, 1);
}

Touch InputState::touch(int index) const {
    // Out of range gives a default Touch rather than an error.
    if (index < 0 || index >= touchCount()) return Touch{};
    return reported_[std::size_t(index)];
}

float InputState::axis(std::string_view name) const {
    auto combine = [this](KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2, GamepadAxis stick) {
        float keys = 0.0f;
        if (key(pos1) || key(pos2)) keys += 1.0f;
        if (key(neg1) || key(neg2)) keys -= 1.0f;
        float pad = gamepadAxis(stick);
        // The stronger input wins, and keys win a tie. D with the stick at 0.4 gives 1; A and D
        // together cancel to 0, so the stick's 0.4 counts.
        return std::clamp(std::abs(pad) > std::abs(keys) ? pad : keys, -1.0f, 1.0f);
    };
    if (name == "Horizontal") {
        return combine(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow, GamepadAxis::LeftX);
    }
    if (name == "Vertical") {
        return combine(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow, GamepadAxis::LeftY);
    }
    return 0.0f;
}

bool InputState::button(std::string_view name) const {
    if (name == "Jump") return key(KeyCode::Space) || gamepadButton(GamepadButton::South);
    return false;
}

bool InputState::buttonDown(std::string_view name) const {
    // Down when the button as a whole goes down, not when a second input joins one already held.
    return button(name) && !buttonHeldLastFrame(name);
}

// Releasing Space while the pad's South button is still held is not an up; the last of the two to
// go makes it.
bool InputState::buttonUp(std::string_view name) const { return !button(name) && buttonHeldLastFrame(name); }

bool InputState::buttonHeldLastFrame(std::string_view name) const {
    // Last frame's state is worked out from this frame's edges: held now without having just gone
    // down, or just released.
    auto keyBefore = [this](KeyCode k) { return (key(k) && !keyDown(k)) || keyUp(k); };
    auto padBefore = [this](GamepadButton b) {
        return (gamepadButton(b) && !gamepadButtonDown(b)) || gamepadButtonUp(b);
    };
    if (name == "Jump") return keyBefore(KeyCode::Space) || padBefore(GamepadButton::South);
    return false;
}

InputState& InputState::current() { return subsystem<InputState>(); }

namespace {
// Looked up on each call rather than kept, so the functions below hold no state of their own.
InputState& state() { return InputState::current(); }
}  // namespace

bool Input::getKey(KeyCode key) { return state().key(key); }
bool Input::getKeyDown(KeyCode key) { return state().keyDown(key); }
bool Input::getKeyUp(KeyCode key) { return state().keyUp(key); }
float Input::getAxis(std::string_view name) { return state().axis(name); }
bool Input::getButton(std::string_view name) { return state().button(name); }
bool Input::getButtonDown(std::string_view name) { return state().buttonDown(name); }
bool Input::getButtonUp(std::string_view name) { return state().buttonUp(name); }
bool Input::backKeyDown() { return state().backKeyDown(); }

int Input::touchCount() { return state().touchCount(); }
// Valid indices run from 0 to touchCount() - 1, and an index may mean a different finger in the
// next frame; fingerId is what identifies one.
Touch Input::getTouch(int index) { return state().touch(index); }
bool Input::multiTouchEnabled() { return state().multiTouchEnabled(); }
void Input::setMultiTouchEnabled(bool on) { state().setMultiTouchEnabled(on); }

Vec2 Input::mousePosition() { return state().mousePosition(); }
bool Input::getMouseButton(int index) { return state().mouseButtonHeld(index); }
bool Input::getMouseButtonDown(int index) { return state().mouseButtonDown(index); }
bool Input::getMouseButtonUp(int index) { return state().mouseButtonUp(index); }
Vec2 Input::lookDelta() { return state().lookDelta(); }
bool Input::mouseCaptured() { return state().mouseCaptured(); }
void Input::setMouseCaptured(bool on) { state().setMouseCaptured(on); }
bool Input::fullscreen() { return state().fullscreen(); }
void Input::setFullscreen(bool on) { state().setFullscreen(on); }

const std::string& Input::inputString() { return state().inputString(); }
bool Input::textInputActive() { return state().textInputActive(); }
void Input::setTextInputActive(bool on) { state().setTextInputActive(on); }

float Input::getGamepadAxis(GamepadAxis axis) { return state().gamepadAxis(axis); }
bool Input::getGamepadButton(GamepadButton button) { return state().gamepadButton(button); }
bool Input::getGamepadButtonDown(GamepadButton button) { return state().gamepadButtonDown(button); }

int Input::screenWidth() { return state().screenWidth(); }
int Input::screenHeight() { return state().screenHeight(); }

}  // namespace kestrel::engine
