#include "engine/input/Input.h"

#include "engine/core/Engine.h"

namespace kestrel::engine {

void InputState::beginFrame() {
    for (KeyCode k : releaseNext_) nextHeld_[index(k)] = false;
    releaseNext_.clear();
    for (std::size_t i = 0; i < kKeys; ++i) {
        down_[i] = nextHeld_[i] && !held_[i];
        up_[i] = !nextHeld_[i] && held_[i];
        held_[i] = nextHeld_[i];
    }
    releaseNext_ = std::move(tapped_);
    tapped_.clear();
}

void InputState::pressKey(KeyCode key) { nextHeld_[index(key)] = true; }
void InputState::releaseKey(KeyCode key) { nextHeld_[index(key)] = false; }

void InputState::tapKey(KeyCode key) {
    nextHeld_[index(key)] = true;
    tapped_.push_back(key);
}

float InputState::axis(std::string_view name) const {
    auto pair = [this](KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
        float v = 0.0f;
        if (key(pos1) || key(pos2)) v += 1.0f;
        if (key(neg1) || key(neg2)) v -= 1.0f;
        return v;
    };
    if (name == "Horizontal") return pair(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
    if (name == "Vertical") return pair(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
    return 0.0f;
}

bool InputState::button(std::string_view name) const {
    if (name == "Jump") return key(KeyCode::Space);
    return false;
}

bool Input::getKey(KeyCode key) { return Engine::current().input().key(key); }
bool Input::getKeyDown(KeyCode key) { return Engine::current().input().keyDown(key); }
bool Input::getKeyUp(KeyCode key) { return Engine::current().input().keyUp(key); }
float Input::getAxis(std::string_view name) { return Engine::current().input().axis(name); }
bool Input::getButton(std::string_view name) { return Engine::current().input().button(name); }

}  // namespace kestrel::engine
