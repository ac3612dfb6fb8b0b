#pragma once
// The settings overlay's desktop controls: invert look, master volume, full screen and the list
// of keys. A key's button waits for the next key pressed and binds it to its action (Escape
// gives up the wait); reset puts every key back.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace kestrel {

class Settingsextras : public engine::Component {
public:
    struct Keyrow {
        std::string action;
        engine::Ref<engine::Text> key;
        engine::Ref<engine::Image> face;
    };

    engine::Ref<engine::Text> Invertlabel;
    engine::Ref<engine::Text> Fullscreenlabel;
    engine::Ref<engine::Slider> Volumeslider;
    engine::Ref<engine::Text> Volumetext;
    engine::Ref<engine::Text> Keystatus;
    std::vector<Keyrow> Keyrows;
    /// Objects to switch off while a key is awaited (the overlay's Escape shortcut).
    std::vector<engine::Ref<engine::Component>> Pausedwhilewaiting;

    void OnEnable() override;
    void Update() override;

    void Toggleinvert();
    void Togglefullscreen();
    void Volumechanged();
    /// Waits for the key of the action.
    void Listen(const std::string& action);
    void Resetkeys();
    void Refresh();
    const std::string& waiting() const { return waiting_; }

private:
    void stopWaiting();
    std::string waiting_;
    bool resumePending_ = false;
};

}  // namespace kestrel
