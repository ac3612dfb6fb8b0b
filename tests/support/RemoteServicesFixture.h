#pragma once
// The services layer as the first scene holds it (content::addServicesObjects) on a headless
// engine, from a fresh launch: no host set, the network reachable, the push and game-services stand-ins in memory, the
// test clock at a fixed date, and web requests trusting the loopback test server's certificate.
#include "engine/platform/WebRequest.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/HttpsTestServer.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kestrel::testing {

class RemoteServicesTest : public EngineTest {
protected:
    /// 2026-03-02 12:00:00 UTC: the test clock's start.
    static constexpr std::int64_t kStartTime = 1772452800;

    void SetUp() override;
    void TearDown() override;
    /// Builds the services root and its pages (they wake at once; their Start runs next frame).
    void buildServices();
    /// Runs frames (with a short real pause each) until the predicate holds or `realSeconds` pass.
    bool runUntil(const std::function<bool()>& done, float realSeconds = 10.0f);
    /// Runs frames until no web request has been in flight for a tenth of a second.
    void settle(float realSeconds = 10.0f);
    /// Starts a fresh launch on the same saved store: the services are destroyed and built again.
    void relaunch();

    HttpsTestServer* server = nullptr;
    engine::GameObject* root = nullptr;

private:
    engine::WebRequestSettings savedSettings_;
};

/// A PNG of one colour.
std::string pngBytes(int width, int height, std::uint32_t rgba);

}  // namespace kestrel::testing
