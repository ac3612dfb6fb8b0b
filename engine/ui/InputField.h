#pragma once
// A one-line text box the player types into (a name, a code). A press on it starts editing. While
// it is being edited, each frame:
//
//   a press that goes elsewhere        ends editing, and the frame's keys are left alone
//   the typed text (inputString)       goes in at the caret, up to the character limit
//   Backspace / Delete                 removes the character before / after the caret
//   Left / Right                       moves the caret one character
//   Home / End                         moves it to the start / end
//   Enter or Escape                    ends editing
//
// A held editing key repeats after kRepeatDelayUs, then every kRepeatIntervalUs. The caret shows
// for kBlinkHalfPeriodUs, hides as long, and so on, counted from when editing began or the text
// or caret last changed. Both run on the unscaled clock, so the field works in a paused menu.
//
// Text is UTF-8 and handled by whole characters: the caret never sits inside one and the limit
// counts characters, not bytes. Control characters and malformed bytes never get in.
//
// The field draws its own text in its colour: left-aligned, cut at its rect less the padding and
// scrolled to keep the caret in sight; while empty and not being edited, the placeholder instead.
// An Image on the same object, added before the field, is its background. While a field is
// being edited the engine's input asks the window for text (InputState::setTextInputActive).
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::engine {

class InputField final : public Graphic, public PointerHandler {
public:
    using Listener = std::function<void(const std::string&)>;

    static constexpr std::int64_t kBlinkHalfPeriodUs = 500000;
    static constexpr std::int64_t kRepeatDelayUs = 500000;
    static constexpr std::int64_t kRepeatIntervalUs = 50000;

    bool interactable = true;
    /// Most characters the text may hold; 0 for no limit.
    int characterLimit = 0;
    /// Shown in placeholderColor while the text is empty and the field is not being edited.
    std::string placeholder;
    Vec4 placeholderColor{1.0f, 1.0f, 1.0f, 0.5f};
    /// Canvas units, as Text::fontSize.
    float fontSize = 28.0f;
    /// Canvas units between the rect's left and right sides and the text.
    float padding = 10.0f;
    /// Run with the new text on every change, typed or set from code.
    std::vector<Listener> onValueChanged;
    /// Run with the text when editing ends.
    std::vector<Listener> onEndEdit;

    const std::string& text() const { return text_; }
    /// Replaces the text, cleaned and cut to the limit as typing would be, and tells
    /// onValueChanged when that changed it. The caret keeps its place, or goes to the end when
    /// the text got shorter than that.
    void setText(std::string_view value) { set(value, true); }
    /// As setText, without telling the listeners (restoring a saved name).
    void setTextWithoutNotify(std::string_view value) { set(value, false); }

    bool isFocused() const { return focused_; }
    /// Starts editing with the caret at the end, as a press on the field does; nothing when the
    /// field is hidden or not interactable. Another field being edited stops first.
    void activate();
    /// Ends editing and runs onEndEdit; nothing when the field is not being edited.
    void deactivate();

    /// Byte offset of the caret in text(), always at a character boundary.
    std::size_t caretPosition() const { return caret_; }
    /// Clamped to the text and moved back to the start of the character it falls in.
    void setCaretPosition(std::size_t bytes);
    /// Being edited and in a shown half of the blink.
    bool caretVisible() const;

    /// Where each caret place of the text lay across the screen when it was last drawn: the
    /// renderer fills it (a byte offset at every character boundary, the start and the end
    /// included) so a press can put the caret under the pointer. Empty until drawn, as headless:
    /// a press then leaves the caret at the end.
    struct CaretStop {
        float x;
        std::size_t byte;
    };
    std::vector<CaretStop>& drawnCaretStops() { return caretStops_; }

    void Update() override;
    /// Hiding the field stops editing without onEndEdit.
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& event) override;

private:
    void set(std::string_view value, bool notify);
    void notify(const std::vector<Listener>& listeners);
    void insert(std::string_view typed);
    void edit(KeyCode key);
    void stop();
    void restartBlink();
    bool pressedElsewhere(const InputState& in) const;

    std::string text_;
    std::size_t caret_ = 0;
    std::vector<CaretStop> caretStops_;
    bool focused_ = false;
    std::int64_t blinkStartUs_ = 0;
    KeyCode repeatKey_ = KeyCode::None;  // the editing key held since it went down
    std::int64_t repeatAtUs_ = 0;
};

}  // namespace kestrel::engine
