/*
 * Edits a single line of UTF-8 text from the keyboard while the field has focus. A press on it
 * calls activate(), which takes focus from the other fields and switches text input on; Update()
 * then inserts typed text, applies and repeats the edit keys, and ends editing on Return, Escape
 * or a press elsewhere. The caret is a byte offset into text_ that must rest on a character
 * boundary, so each change goes through helpers that step over whole characters. Listeners run in
 * the middle of this and may take the focus away.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Core.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kestrel::engine {

namespace {

constexpr std::array kEditKeys{KeyCode::Backspace,  KeyCode::Delete, KeyCode::LeftArrow,
                               KeyCode::RightArrow, KeyCode::Home,   KeyCode::End};

// Bytes of the form 10xxxxxx belong to the character before them.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

// Steps back one byte, then on over continuation bytes. In "a" followed by U+00E9 (61 C3 A9),
// offset 3 goes to 1, not to 2.
std::size_t previousBoundary(const std::string& s, std::size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && continuation(s[at])) --at;
    return at;
}

std::size_t nextBoundary(const std::string& s, std::size_t at) {
    if (at >= s.size()) return s.size();
    ++at;
    while (at < s.size() && continuation(s[at])) ++at;
    return at;
}

std::size_t characters(std::string_view s) {
    return std::size_t(std::count_if(s.begin(), s.end(), [](char c) { return !continuation(c); }));
}

// Writes one codepoint in its shortest UTF-8 form: U+00E9 is below 0x800 and becomes C3 A9.
void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xc0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
        out.push_back(char(0xe0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3f)));
        out.push_back(char(0x80 | (c & 0x3f)));
    } else {
        out.push_back(char(0xf0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3f)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3f)));
        out.push_back(char(0x80 | (c & 0x3f)));
    }
}

/// The printable characters of `s`, at most `limit` of them (0: all), re-encoded, so that what
/// is stored is always well-formed UTF-8 on one line.
std::string clean(std::string_view s, std::size_t limit) {
    std::string out;
    std::size_t count = 0;
    for (char32_t c : decodeUtf8(s)) {
        bool control = c < 0x20 || (c >= 0x7f && c < 0xa0);
        // U+FFFD is what decodeUtf8() puts out for malformed bytes, so a real one in the input is
        // dropped as well. The decoder can still yield surrogates and values past 0x10FFFF, which
        // are caught here.
        bool invalid = c == U'\uFFFD' || (c >= 0xd800 && c < 0xe000) || c > 0x10ffff;
        if (control || invalid) continue;
        if (limit && count == limit) break;
        append(out, c);
        ++count;
    }
    return out;
}

}  // namespace

void InputField::set(std::string_view value, bool tell) {
    std::string cleaned = clean(value, std::size_t(std::max(characterLimit, 0)));
    // Compared after cleaning, so a value that differs only in dropped characters leaves the caret
    // alone and tells nobody.
    if (cleaned == text_) return;
    text_ = std::move(cleaned);
    // The new text may be shorter, or have another character's middle at the old offset, so the
    // caret is clamped and then moved back to a boundary.
    if (caret_ > text_.size()) caret_ = text_.size();
    while (caret_ > 0 && caret_ < text_.size() && continuation(text_[caret_])) --caret_;
    restartBlink();
    if (tell) notify(onValueChanged);
}

void InputField::notify(const std::vector<Listener>& listeners) {
    // A copy: a listener may rebind the lists or hide the field while they run.
    std::vector<Listener> copy = listeners;
    const std::string value = text_;
    for (const Listener& l : copy) {
        if (l) l(value);
    }
}

void InputField::setCaretPosition(std::size_t bytes) {
    caret_ = std::min(bytes, text_.size());
    while (caret_ > 0 && caret_ < text_.size() && continuation(text_[caret_])) --caret_;
    restartBlink();
}

void InputField::restartBlink() {
    // Text can be set before the core exists, when there is no clock to read.
    if (Core::exists()) blinkStartUs_ = Time::unscaledTimeUs();
}

bool InputField::caretVisible() const {
    if (!focused_) return false;
    // Counts the half periods since the last restart; even ones show the caret, so it is visible
    // right after typing or moving.
    return (Time::unscaledTimeUs() - blinkStartUs_) / kBlinkHalfPeriodUs % 2 == 0;
}

void InputField::activate() {
    if (focused_ || !interactable || !isActiveAndEnabled()) return;
    // One field at a time takes the keyboard.
    for (InputField* other : GameObject::findObjectsOfType<InputField>()) {
        // This has to come before text input is switched on below, because the other field's
        // stop() switches it off.
        if (other != this && other->focused_) other->deactivate();
    }
    focused_ = true;
    caret_ = text_.size();
    repeatKey_ = KeyCode::None;
    restartBlink();
    InputState::current().setTextInputActive(true);
}

// Gives up the keyboard without telling onEndEdit. Disabling the field ends here, while
// deactivate() adds the notification.
void InputField::stop() {
    if (!focused_) return;
    focused_ = false;
    repeatKey_ = KeyCode::None;
    InputState::current().setTextInputActive(false);
}

void InputField::deactivate() {
    if (!focused_) return;
    // Focus is dropped before the listeners run, so one that calls deactivate() again does nothing
    // and one that calls activate() keeps its new focus.
    stop();
    notify(onEndEdit);
}

void InputField::OnDisable() { stop(); }

void InputField::OnPointerDown(const PointerEventData& event) {
    activate();
    // activate() refuses a field that is not interactable. Without any stops to compare, the caret
    // stays where it was, which is the end of the text for a field just activated.
    if (!focused_ || caretStops_.empty()) return;
    // The caret goes to the drawn character boundary nearest the press, also in a field being
    // edited already.
    const CaretStop* nearest = &caretStops_.front();
    for (const CaretStop& stop : caretStops_) {
        if (std::fabs(stop.x - event.position.x) < std::fabs(nearest->x - event.position.x)) nearest = &stop;
    }
    setCaretPosition(nearest->byte);
    restartBlink();
}

// A press that reaches no handler at all counts as elsewhere too, since its target is null and not
// this object.
bool InputField::pressedElsewhere(const InputState& in) const {
    const EventSystem* events = EventSystem::current;
    if (!events) return false;  // without one, no press reaches any widget
    for (int i = 0; i < in.touchCount(); ++i) {
        Touch t = in.touch(i);
        // Asked of the event system rather than heard from it, so the answer does not depend on
        // whether it ran before this field in the frame.
        if (t.phase == TouchPhase::Began && events->pressTarget(t.position) != &gameObject()) return true;
    }
    return false;
}

void InputField::insert(std::string_view typed) {
    std::size_t room = std::string::npos;
    if (characterLimit > 0) {
        std::size_t have = characters(text_);
        room = have >= std::size_t(characterLimit) ? 0 : std::size_t(characterLimit) - have;
    }
    // Must return here, because clean() takes a limit of 0 as no limit. With a limit of 10 and 8
    // characters present, room is 2 and a typed "abc" adds "ab".
    if (room == 0) return;
    std::string piece = clean(typed, room == std::string::npos ? 0 : room);
    if (piece.empty()) return;
    text_.insert(caret_, piece);
    caret_ += piece.size();
    restartBlink();
    notify(onValueChanged);
}

void InputField::edit(KeyCode key) {
    // Backspace moves the caret first and erases from there up to this old place. With nothing to
    // delete, both deleting keys return early, so onValueChanged is not called.
    const std::size_t before = caret_;
    switch (key) {
        case KeyCode::Backspace:
            if (caret_ == 0) return;
            caret_ = previousBoundary(text_, caret_);
            text_.erase(caret_, before - caret_);
            break;
        case KeyCode::Delete:
            if (caret_ >= text_.size()) return;
            text_.erase(caret_, nextBoundary(text_, caret_) - caret_);
            break;
        case KeyCode::LeftArrow: caret_ = previousBoundary(text_, caret_); break;
        case KeyCode::RightArrow: caret_ = nextBoundary(text_, caret_); break;
        case KeyCode::Home: caret_ = 0; break;
        case KeyCode::End: caret_ = text_.size(); break;
        default: return;
    }
    restartBlink();
    if (key == KeyCode::Backspace || key == KeyCode::Delete) notify(onValueChanged);
}

void InputField::Update() {
    if (!focused_) return;
    const InputState& in = InputState::current();
    if (!interactable || pressedElsewhere(in)) {
        deactivate();
        return;
    }
    if (!in.inputString().empty()) insert(in.inputString());

    // A listener may end editing or hide the field: what is left of the frame is then not ours.
    const std::int64_t now = Time::unscaledTimeUs();
    // Fresh presses are applied at once, and the last one handled becomes the key that repeats.
    for (KeyCode k : kEditKeys) {
        if (!focused_) return;
        if (!in.keyDown(k)) continue;
        edit(k);
        repeatKey_ = k;
        repeatAtUs_ = now + kRepeatDelayUs;
    }
    if (!focused_) return;
    if (repeatKey_ != KeyCode::None && !in.key(repeatKey_)) repeatKey_ = KeyCode::None;
    // The keyDown test leaves out the frame of the press itself, which the loop above has already
    // handled.
    if (repeatKey_ != KeyCode::None && !in.keyDown(repeatKey_) && now >= repeatAtUs_) {
        edit(repeatKey_);
        // Counting on from the planned time rather than from now keeps the rate even when frames
        // are uneven.
        repeatAtUs_ += kRepeatIntervalUs;
        // After a stall it repeats once, not in a burst.
        if (repeatAtUs_ <= now) repeatAtUs_ = now + kRepeatIntervalUs;
    }
    // Checked last, so text typed in the same frame is already in when onEndEdit gets the value.
    // Escape keeps the text just as Return does.
    if (focused_ && (in.keyDown(KeyCode::Return) || in.keyDown(KeyCode::Escape))) deactivate();
}

}  // namespace kestrel::engine
