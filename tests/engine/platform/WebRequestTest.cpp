/*
 * Runs real requests against a loopback HTTPS server and feeds raw bytes to the picture decoder.
 * The fixture replaces the global request settings with short timeouts and the server's own
 * certificate authority, and puts the old ones back afterwards. A request works on its own thread
 * while the test polls isDone(), which is also the call that makes the result readable. The
 * decoder test stands apart and needs no server.
 */
#include "engine/platform/WebRequest.h"
#include "engine/ui/PictureDecoder.h"
#include "tests/support/HttpsTestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace kestrel::engine {
namespace {

using testing::HttpsTestServer;
using Clock = std::chrono::steady_clock;

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = HttpsTestServer::shared();
        // This returns from SetUp at once, before the current settings have been saved.
        if (!server) GTEST_FAIL() << "no loopback HTTPS server: " << HttpsTestServer::startError();
        saved = WebRequest::settings();
        WebRequestSettings s;
        s.extraCaFile = server->caFile().string();
        s.connectTimeout = 2.0f;
        s.totalTimeout = 1.5f;
        WebRequest::setSettings(s);
        server->put("doc.xml", "<GameData/>");
    }
    void TearDown() override {
        // TearDown runs even after SetUp has failed. Without a server nothing was saved, and
        // restoring would overwrite the settings with defaults.
        if (server) WebRequest::setSettings(saved);
    }
    // Polls as the routine phase would, once a "frame".
    static bool finish(const WebRequest& request, float seconds = 10.0f) {
        // Ten seconds is far above the 1.5 second request limit, so running out here means a
        // request that never reported its end.
        const auto end = Clock::now() + std::chrono::duration<float>(seconds);
        while (!request.isDone()) {
            if (Clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    HttpsTestServer* server = nullptr;
    WebRequestSettings saved;
};

TEST_F(WebRequestTest, TransportCases) {
    struct Row {
        const char* what;
        std::string url;
        bool trusted;
        bool ok;
    };
    const std::string plainDoc = server->plainUrl("doc.xml");
    const std::string httpsOnPlainPort = "https://" + plainDoc.substr(7);
    // Pairs of rows bracket the limits: 262144 passes and 300000 fails for the body, three
    // redirects pass and four fail. The certificate row uses the same address as the first row, so
    // only the trust differs.
    const Row rows[] = {
        {"a good document", server->url("doc.xml"), true, true},
        {"a missing file (404)", server->url("nothing.xml"), true, false},
        {"a server error status", server->url("status/500"), true, false},
        {"slower than the whole-request limit", server->url("slow/4/doc.xml"), true, false},
        {"a body over the document cap", server->url("big/300000"), true, false},
        {"a body just under the cap", server->url("big/262144"), true, true},
        {"three redirects", server->url("redirect/3/doc.xml"), true, true},
        {"four redirects", server->url("redirect/4/doc.xml"), true, false},
        {"a redirect to plain HTTP", server->url("to?" + plainDoc), true, false},
        {"a redirect to a port that is not HTTPS", server->url("to?" + httpsOnPlainPort), true, false},
        {"a plain HTTP address", plainDoc, true, false},
        {"a file: address", "file:///etc/hostname", true, false},
        {"a certificate nobody vouches for", server->url("doc.xml"), false, false},
        {"the server gone mid-body", server->url("gone/big.bin"), true, false},
    };
    // Must be stored before the loop, since the last row asks for it.
    server->put("big.bin", std::string(4000, 'b'));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Starting from the current settings keeps the fixture's timeouts. The authority file is
        // written on every row, so the untrusted row does not affect the one after it.
        WebRequestSettings s = WebRequest::settings();
        s.extraCaFile = row.trusted ? server->caFile().string() : "";
        WebRequest::setSettings(s);
        auto request = WebRequest::get(row.url, WebRequest::kDocumentLimit);
        ASSERT_TRUE(finish(*request));
        EXPECT_EQ(!request->failed(), row.ok) << request->error();
        if (row.ok) {
            EXPECT_FALSE(request->body().empty());
        } else {
            // A failure leaves no partial body, even when the server had already sent some of it.
            EXPECT_TRUE(request->body().empty());
            EXPECT_FALSE(request->error().empty());
        }
    }
}

TEST_F(WebRequestTest, DroppingARequestInFlightStopsItsWorkerPromptly) {
    auto request = WebRequest::get(server->url("slow/3/doc.xml"), WebRequest::kDocumentLimit);
    // Gives the worker time to get going; the next check confirms that the request is still in
    // flight.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(request->isDone());
    const auto start = Clock::now();
    request.reset();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    // Read straight after the reset with no waiting, so the worker must already be counted out
    // when the destructor returns.
    EXPECT_EQ(WebRequest::running(), 0);
}

// Waits on running() instead of isDone(), because isDone() would itself take the result over and
// hide the state being checked.
TEST_F(WebRequestTest, TheResultIsTakenOverOnlyWhenAskedFor) {
    auto request = WebRequest::get(server->url("doc.xml"), WebRequest::kDocumentLimit);
    while (WebRequest::running() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The worker is finished, but the body appears only once the main thread looks.
    EXPECT_TRUE(request->body().empty());
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->body(), "<GameData/>");
    EXPECT_EQ(request->status(), 200);
}

TEST(PictureDecoderTest, RefusesWhatIsNoPictureOrTooLarge) {
    // A 1 x 1 PNG, and the same header claiming 5000 x 1.
    const unsigned char png[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
                                 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                                 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
                                 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
                                 0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The length is passed explicitly because the data contains zero bytes.
    std::string good(reinterpret_cast<const char*>(png), sizeof png);
    std::string wide = good;
    // The width is a big-endian number at offset 16, after the 8-byte signature and the chunk's
    // 4-byte length and 4-byte type: 0x13 * 256 + 0x88 = 4864 + 136 = 5000.
    wide[16] = 0;
    wide[17] = 0;
    wide[18] = 0x13;
    wide[19] = char(0x88);  // width 5000
    struct Row {
        const char* what;
        std::string bytes;
        int width;
    };
    // Width 0 marks input that must be refused. The cut at 40 of 70 bytes leaves the header whole
    // and breaks off in the chunk after it.
    const Row rows[] = {
        {"a 1 x 1 PNG", good, 1}, {"a picture wider than 4096", wide, 0},     {"an XML document", "<games/>", 0},
        {"nothing", "", 0},       {"a PNG cut short", good.substr(0, 40), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SpritePtr p = decodePicture(row.bytes, "test");
        // Refused input still yields a sprite, not null, with zero width and no pixels.
        ASSERT_TRUE(p);
        EXPECT_EQ(p->width, row.width);
        // Width serves as height too, as the one accepted picture is square: 1 * 1 * 4 = 4 bytes,
        // and 0 for the refused ones.
        EXPECT_EQ(p->rgba.size(), std::size_t(row.width) * std::size_t(row.width) * 4);
    }
}

}  // namespace
}  // namespace kestrel::engine
