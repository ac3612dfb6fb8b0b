/*
 * Sets up the services layer against the loopback server and simulates app restarts within one
 * process. SetUp replaces process-wide settings (host, link opener, clock, reachability, web
 * requests) and TearDown puts them back after the engine is gone. Tests call buildServices()
 * themselves, then wait on real network traffic with runUntil() or settle().
 */
#include "tests/support/RemoteServicesFixture.h"

#include "content/ServicesPages.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Network.h"
#include "engine/ui/Toast.h"
#include "game/ProcessState.h"
#include "game/services/NotificationController.h"
#include "game/services/ServicesLinks.h"
#include "game/services/ServicesSettings.h"
#include "game/services/XMLReader.h"
#include "sdk/gameservices/GameServices.h"
#include "sdk/push/PushService.h"
#include "sdk/webview/WebViewActivity.h"

#include <stb_image_write.h>

#include <chrono>
#include <thread>
#include <vector>

namespace kestrel::testing {

using namespace engine;

namespace {

// Clears process-wide state that destroying objects would leave behind; each caller pairs it with
// resetProcessState().
void freshLaunch() {
    sdk::PushService::reset();
    sdk::GameServices::reset();
    sdk::WebViewActivity::clearCalls();
    Application::reset();
    Toast::clearLast();
    NotificationController::lasttime = 0;
    NotificationController::currentTime = 0;
    NotificationController::PayCoins = nullptr;
    XMLReader::WelcomeGiftShowing = nullptr;
}

}  // namespace

void RemoteServicesTest::SetUp() {
    EngineTest::SetUp();
    resetProcessState();
    freshLaunch();
    setServicesHost("");
    setServicesLinkOpener({});
    WallClock::setTestNow(kStartTime);
    // The loopback server is the network these tests have.
    Network::force(Reachability::LocalAreaNetwork);
    server = HttpsTestServer::shared();
    // Saved even when the server is null, because TearDown restores the settings unconditionally.
    savedSettings_ = WebRequest::settings();
    if (server) {
        WebRequestSettings s;
        s.extraCaFile = server->caFile().string();
        s.totalTimeout = 3.0f;
        WebRequest::setSettings(s);
    }
}

void RemoteServicesTest::TearDown() {
    root = nullptr;
    EngineTest::TearDown();
    freshLaunch();
    setServicesHost("");
    setServicesLinkOpener({});
    WallClock::setTestNow(std::nullopt);
    Network::force(std::nullopt);
    WebRequest::setSettings(savedSettings_);
}

void RemoteServicesTest::buildServices() {
    engine().beginBuild();
    root = GameObject::create("Services");
    // Kept alive, the root is among the persistent scene's root objects, which is where relaunch()
    // looks for what to destroy.
    root->keepAlive();
    content::addServicesObjects(*root);
    engine().endBuild();
}

bool RemoteServicesTest::runUntil(const std::function<bool()>& done, float realSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(realSeconds);
    // The predicate is tested before any frame, so one that already holds runs none. The limit is
    // real time because requests take real time however fast frames run.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void RemoteServicesTest::settle(float realSeconds) {
    frames(3);
    int quiet = 0;
    // Needs 31 idle checks in a row; a request in flight resets the count, so a short gap between
    // chained requests does not end the wait. Running out of time is not reported.
    runUntil([&] { return (WebRequest::running() == 0 ? ++quiet : (quiet = 0)) > 30; }, realSeconds);
}

void RemoteServicesTest::relaunch() {
    // The store stays; everything else of the process goes, as when the app is started again.
    for (GameObject* g : engine().persistentScene().rootObjects()) GameObject::destroy(g);
    // Runs a frame on the destroyed objects before the state they used is reset and the services
    // are rebuilt.
    frames(1);
    resetProcessState();
    freshLaunch();
    buildServices();
}

std::string pngBytes(int width, int height, std::uint32_t rgba) {
    // Each value is written as its bytes in memory, so on a little-endian machine red is the
    // lowest byte: 0xFF00FF00 gives opaque green.
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), rgba);
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<char*>(data), std::size_t(size));
        },
        &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

}  // namespace kestrel::testing
