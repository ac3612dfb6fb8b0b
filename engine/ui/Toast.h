#pragma once
// A short message at the bottom of the screen over everything else, gone by itself after a few
// seconds, as a phone shows one: "No internet connection", "Link copied". It lives in a canvas of
// its own that survives scene loads and takes no clicks; a new message replaces the one shown.
// Every message is written to the log as well, so a headless run shows it too.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>

namespace kestrel::engine {

class Text;

class Toast final : public Component {
public:
    static constexpr float kDefaultSeconds = 2.5f;
    static constexpr int kSortOrder = 1000;

    /// Shows the message for that many seconds of real time (toasts show over a paused game).
    static void show(std::string_view message, float seconds = kDefaultSeconds);
    /// The message on screen now; empty when none.
    static std::string shown();
    /// The last message shown since the start (or the last clear), on screen or not: for tests.
    static const std::string& last() { return last_; }
    static void clearLast() { last_.clear(); }

    void Update() override;
    void OnDestroy() override;

private:
    static Toast* find();
    void display(std::string_view message, float seconds);

    Ref<GameObject> box_;
    Ref<Text> text_;
    float remaining_ = 0.0f;
    static inline Toast* instance_ = nullptr;
    static inline std::string last_;
};

}  // namespace kestrel::engine
