// Fuzzes the remote configuration reader: any bytes as the common document and as the menu-ad
// document, copied into the services objects of a headless engine. Nothing may crash, hang or
// fetch: web requests are off, so picture links fail at once.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/WebRequest.h"
#include "engine/runtime/Engine.h"
#include "game/services/AdManager.h"
#include "game/services/LCMoreGames.h"
#include "game/services/NotificationController.h"
#include "game/services/XMLReader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

using namespace kestrel;

namespace {

struct Harness {
    Harness() {
        engine::WebRequestSettings settings;
        settings.enabled = false;
        engine::WebRequest::setSettings(settings);
        engine::Log::setThreshold(engine::LogLevel::Off);
        runtime = std::make_unique<engine::Engine>();
        engine::GameObject* root = engine::GameObject::create("Services");
        root->addComponent<AdManager>();
        reader = root->addComponent<XMLReader>();
        root->addComponent<NotificationController>();
        root->addComponent<LCMoreGames>();
    }
    std::unique_ptr<engine::Engine> runtime;
    XMLReader* reader = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    harness.reader->readCommonDocument(text);
    harness.reader->readMenuAdDocument(text);
    // The picture chain runs to its end (every fetch fails at once) and the list page is built.
    harness.runtime->runFrames(3);
    return 0;
}
