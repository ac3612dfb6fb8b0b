/*
 * Checks how the two XML documents fetched at launch end up in the ad manager, the push
 * notification ids and the cross-promotion tile. A test server holds the documents and pictures;
 * launch() fills it, points the services at it, builds them and waits for the fetches to finish.
 * The table tests change one part of a good document per row and check which fields were set and
 * which kept their defaults. Two further tests cover closing the game during the fetches and
 * starting with no host.
 */
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/WebRequest.h"
#include "game/services/AdManager.h"
#include "game/services/LCMoreGames.h"
#include "game/services/NotificationController.h"
#include "game/services/ServicesSettings.h"
#include "sdk/push/PushService.h"
#include "tests/support/RemoteServicesFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kestrel {
namespace {

using testing::RemoteServicesTest;

// The common document with every field set; rows change one part of it.
std::string commonDocument(const std::string& pictures, const std::string& replace = "", const std::string& with = "") {
    // PICS is a placeholder that launch() swaps for the picture folder on the test server.
    std::string doc = R"(<?xml version="1.0"?>
<GameData>
  <PopUpLvls RateInLvls="3_7" ShareInLvls="5"/>
  <Coins RateCoins="150" ShareCoins="80"/>
  <AdType RotationType="2_1_3" RotationRewardType="3_2"/>
  <Desc RateDesc="Enjoying the island?" ShareDesc="Bring your friends"/>
  <Addelay lcaddelay="1.5" lfaddelay="2" prelfdelay="0.5" upldelay="3" Addelay="60"/>
  <shareLink urlFB="https://example.com/share"/>
  <AdIn pages="1_2"/>
  <Notification pushids="app-123_987654"/>
  <moregames mgImgLink1="PICS/a.png" mgImgLink3="PICS/b.png" mgLinkto1="https://games.example/1" mgLinkto2="https://games.example/2"/>
</GameData>
)";
    // Only the first match is replaced, and a text that does not occur leaves the document whole,
    // so a row has to quote the attribute exactly as it is written above.
    if (!replace.empty()) {
        const auto at = doc.find(replace);
        if (at != std::string::npos) doc.replace(at, replace.size(), with);
    }
    (void)pictures;
    return doc;
}

// The two elements carry different links, so a check can tell which one was read. Only the app's
// own element has push ids.
constexpr const char* kMenuAd = R"(<games>
  <com.kestrel.battleroyale pushids="menu-app_555" mimg="PICS/menu.png" linkto="https://example.com/promo" MgLink="https://example.com/more" exitLink="https://example.com/exit"/>
  <common mimg="PICS/menu.png" linkto="https://example.com/common-promo" MgLink="https://example.com/common-more" exitLink="https://example.com/common-exit"/>
</games>)";

class XMLReaderTest : public RemoteServicesTest {
protected:
    // Serves the documents (null: not there) under a folder of their own and runs the launch.
    void launch(const std::string& folder, const char* common, const std::string& menuAd) {
        // A fatal check here leaves only launch(), not the test that called it, which is why the
        // callers test AdManager::instance again afterwards.
        ASSERT_TRUE(server) << testing::HttpsTestServer::startError();
        const std::string pictures = server->url(folder + "/pics");
        // Each picture has its own width (64, 48 and 320), by which the checks recognise it.
        server->put(folder + "/pics/a.png", testing::pngBytes(64, 32, 0xff0000ffu));
        server->put(folder + "/pics/b.png", testing::pngBytes(48, 48, 0xff00ff00u));
        server->put(folder + "/pics/menu.png", testing::pngBytes(320, 180, 0xffff0000u));
        // XML text under a picture's name, for the row whose link leads to something that is not
        // an image.
        server->put(folder + "/pics/doc.png", "<GameData/>");
        if (common) server->put(folder + "/ads2018/allcomman.xml", replaceAll(common, "PICS", pictures));
        if (!menuAd.empty()) server->put(folder + "/ads2018/Action.xml", replaceAll(menuAd, "PICS", pictures));
        // The host has to be set before the services are built, because they start fetching from
        // it as they come up; settle() lets that finish before the checks look.
        setServicesHost(server->url(folder));
        buildServices();
        settle();
    }
    // The search goes on after the inserted text, so a replacement that contains the searched text
    // is not matched again. The searched text must not be empty, as that would match at every
    // position without end; an empty replacement simply deletes.
    static std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
        for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
            s.replace(at, from.size(), to);
        return s;
    }
};

// Fields are read in the order of the document. An element that is missing or malformed generally
// ends the reading: what came before it stays set, and what follows keeps its default.
TEST_F(XMLReaderTest, CommonDocumentCases) {
    struct Row {
        const char* what;
        std::string document;  // with PICS for the pictures' folder; empty: not served
        std::function<void(const AdManager&)> check;
    };
    // The page slots as they stand when no document changes them.
    const std::vector<int> builtInPages{1, 0, 0, 4, 0, 6};
    auto pages = [](const AdManager& a) { return std::vector<int>(a.AdInPages.begin(), a.AdInPages.end()); };
    // Shared by the rows where not even the first element yields anything: lists are empty, and
    // the ad delay keeps its default of 90.
    auto nothingRead = [&](const AdManager& a) {
        EXPECT_TRUE(a.RatingPopInLevels.empty());
        EXPECT_EQ(a.RateCoins, 0);
        EXPECT_EQ(a.AdDelay, 90);
        EXPECT_EQ(pages(a), builtInPages);
        EXPECT_TRUE(a.MgImgLinkList.empty());
    };
    // Five thousand opening tags with none closed, to show that the reader copes with depth and
    // still sets nothing.
    std::string deep = "<GameData>";
    for (int i = 0; i < 5000; ++i) deep += "<n>";
    std::string many = "1";
    // One value plus 9999 more joined by underscores makes the 10000 levels expected below.
    for (int i = 0; i < 9999; ++i) many += "_" + std::to_string(i % 97);
    const Row rows[] = {
        {"every field", commonDocument("PICS"),
         [&](const AdManager& a) {
             EXPECT_EQ(a.RatingPopInLevels, (std::vector<int>{3, 7}));
             EXPECT_EQ(a.SharingPopInLevels, (std::vector<int>{5}));
             EXPECT_EQ(a.RateCoins, 150);
             EXPECT_EQ(a.ShareCoins, 80);
             EXPECT_EQ(a.RotationAdsList, (std::vector<int>{2, 1, 3}));
             EXPECT_EQ(a.RotationVideoAdsList, (std::vector<int>{3, 2}));
             EXPECT_EQ(a.RateDesc, "Enjoying the island?");
             EXPECT_FLOAT_EQ(a.LcAdDelay, 1.5f);
             EXPECT_FLOAT_EQ(a.LfAdDelay, 2.0f);
             EXPECT_FLOAT_EQ(a.PreLfAdDelay, 0.5f);
             // Both delays come out as 3, the value of upldelay; no other delay attribute in the
             // document holds a 3.
             EXPECT_FLOAT_EQ(a.LsAdDelay, 3.0f);
             EXPECT_FLOAT_EQ(a.UpgradeAdDelay, 3.0f);
             EXPECT_EQ(a.AdDelay, 60);
             // Minus the delay that was read, so measured from time 0 the full 60 have already
             // passed.
             EXPECT_FLOAT_EQ(a.LastAdShownTime, -60.0f);
             EXPECT_EQ(a.ShareUrl, "https://example.com/share");
             // 1_2 changes slots 0 and 1 only.
             EXPECT_EQ(pages(a), (std::vector<int>{1, 2, 0, 4, 0, 6}));
             // The one attribute "app-123_987654" is split at the underscore into these two ids.
             EXPECT_EQ(NotificationController::instance->PushAppID, "app-123");
             EXPECT_EQ(NotificationController::instance->GoogleProjectID, "987654");
             // Picture links 1 and 3 (2 missing): two entries, targets from mgLinkto1 and 2.
             ASSERT_EQ(a.MgImgLinkList.size(), 2u);
             EXPECT_EQ(a.MgLinkToList,
                       (std::vector<std::string>{"https://games.example/1", "https://games.example/2"}));
             ASSERT_EQ(a.MgImgList.size(), 2u);
             // The pictures must exist before their widths are read.
             ASSERT_TRUE(a.MgImgList[0] && a.MgImgList[1]);
             EXPECT_EQ(a.MgImgList[0]->width, 64);
             EXPECT_EQ(a.MgImgList[1]->width, 48);
             EXPECT_TRUE(LCMoreGames::instance->IsCreatedMGList);
             EXPECT_EQ(LCMoreGames::instance->MgListCount, 2);
         }},
        {"a single rating level", commonDocument("PICS", "RateInLvls=\"3_7\"", "RateInLvls=\"5\""),
         [](const AdManager& a) { EXPECT_EQ(a.RatingPopInLevels, (std::vector<int>{5})); }},
        {"seven page values stop the reading at AdIn",
         commonDocument("PICS", "pages=\"1_2\"", "pages=\"1_2_3_4_5_6_7\""),
         [&](const AdManager& a) {
             // The share link stands before the page list and is kept. There are six slots for
             // seven values, and not even the first six are written; the push ids and the tile,
             // which come later, are not read.
             EXPECT_EQ(a.ShareUrl, "https://example.com/share");
             EXPECT_EQ(pages(a), builtInPages);
             EXPECT_TRUE(NotificationController::instance->PushAppID.empty());
             EXPECT_TRUE(a.MgImgLinkList.empty());
             EXPECT_FALSE(LCMoreGames::instance->IsCreatedMGList);
         }},
        {"a missing element keeps what follows", commonDocument("PICS", "<Desc ", "<Descr "),
         [](const AdManager& a) {
             // The coins and rotations stand before the missing description and are kept. The
             // delays and picture links come after it and stay at their defaults, although their
             // own text is intact.
             EXPECT_EQ(a.RateCoins, 150);
             EXPECT_EQ(a.RotationVideoAdsList, (std::vector<int>{3, 2}));
             EXPECT_TRUE(a.RateDesc.empty());
             EXPECT_FLOAT_EQ(a.LcAdDelay, 0.0f);
             EXPECT_EQ(a.AdDelay, 90);
             EXPECT_TRUE(a.MgImgLinkList.empty());
         }},
        {"a number that does not parse", commonDocument("PICS", "RateCoins=\"150\"", "RateCoins=\"15O\""),
         [](const AdManager& a) {
             // The levels were read before the bad number, which has the letter O for a zero.
             // ShareCoins stays 0 as well, although its "80" is valid, because it is read after
             // RateCoins.
             EXPECT_EQ(a.SharingPopInLevels, (std::vector<int>{5}));
             EXPECT_EQ(a.RateCoins, 0);
             EXPECT_EQ(a.ShareCoins, 0);
         }},
        {"a delay with a comma", commonDocument("PICS", "lcaddelay=\"1.5\"", "lcaddelay=\"1,5\""),
         [](const AdManager& a) {
             // The description precedes the delays, so it survives the delay that cannot be read.
             EXPECT_EQ(a.RateDesc, "Enjoying the island?");
             EXPECT_FLOAT_EQ(a.LcAdDelay, 0.0f);
         }},
        {"a network number out of range", commonDocument("PICS", "RotationType=\"2_1_3\"", "RotationType=\"2_9\""),
         [](const AdManager& a) {
             // One bad number discards the whole list: the valid 2 is not kept, and the default
             // order 1, 2, 3 stands.
             EXPECT_EQ(a.RotationAdsList, (std::vector<int>{1, 2, 3}));
             EXPECT_EQ(a.RateCoins, 150);
         }},
        {"a list with an empty part", commonDocument("PICS", "RateInLvls=\"3_7\"", "RateInLvls=\"3__7\""), nothingRead},
        {"ten thousand levels", commonDocument("PICS", "RateInLvls=\"3_7\"", "RateInLvls=\"" + many + "\""),
         [](const AdManager& a) {
             // The length of the list is not capped, and the elements after it are still read.
             EXPECT_EQ(a.RatingPopInLevels.size(), 10000u);
             EXPECT_EQ(a.AdDelay, 60);
         }},
        {"cut off after the coins", commonDocument("PICS").substr(0, commonDocument("PICS").find("<AdType") + 12),
         [](const AdManager& a) {
             // The text ends in the middle of the AdType tag. The levels and coins before it are
             // kept, while the rotation and the ad delay keep their defaults.
             EXPECT_EQ(a.RatingPopInLevels, (std::vector<int>{3, 7}));
             EXPECT_EQ(a.ShareCoins, 80);
             EXPECT_EQ(a.RotationAdsList, (std::vector<int>{1, 2, 3}));
             EXPECT_EQ(a.AdDelay, 90);
         }},
        {"broken before the root", "<<GameData>", nothingRead},
        {"deep nesting and no fields", deep, nothingRead},
        {"not a document at all", std::string("\x89PNG\r\n\x1a\n\0\0garbage", 18), nothingRead},
        {"not on the server", "", nothingRead},
        {"the same picture twice is fetched once",
         commonDocument("PICS", "mgImgLink3=\"PICS/b.png\"", "mgImgLink2=\"PICS/a.png\""),
         [](const AdManager& a) {
             // Two entries remain although there is one download. The comparison below is on the
             // pointers, so both entries must share one and the same sprite.
             ASSERT_EQ(a.MgImgList.size(), 2u);
             ASSERT_TRUE(a.MgImgList[0]);
             EXPECT_EQ(a.MgImgList[0], a.MgImgList[1]);
             EXPECT_TRUE(LCMoreGames::instance->IsCreatedMGList);
         }},
        {"no cross-promotion", commonDocument("PICS", "<moregames ", "<lessgames "),
         [](const AdManager& a) {
             // The element is the last in the document, so everything before it has been read.
             EXPECT_EQ(a.AdDelay, 60);
             EXPECT_TRUE(a.MgImgLinkList.empty());
             EXPECT_TRUE(a.MgImgList.empty());
             EXPECT_FALSE(LCMoreGames::instance->IsCreatedMGList);
         }},
        {"a picture link to a document and one to plain HTTP",
         commonDocument("PICS", "mgImgLink3=\"PICS/b.png\"", "mgImgLink3=\"http://127.0.0.1:1/b.png\"")
             .replace(commonDocument("PICS").find("PICS/a.png"), 10, "PICS/doc.png"),
         [](const AdManager& a) {
             // Both links are changed, the second by commonDocument() and the first by its
             // position in an untouched copy. That position still fits because the other change
             // lies further on. Each failed picture leaves an empty sprite of width 0 instead of
             // null, and the tile is built all the same.
             ASSERT_EQ(a.MgImgList.size(), 2u);
             ASSERT_TRUE(a.MgImgList[0] && a.MgImgList[1]);
             EXPECT_EQ(a.MgImgList[0]->width, 0);
             EXPECT_EQ(a.MgImgList[1]->width, 0);
             EXPECT_TRUE(LCMoreGames::instance->IsCreatedMGList);
         }},
        {"fewer target links than pictures", commonDocument("PICS", " mgLinkto2=\"https://games.example/2\"", ""),
         [](const AdManager& a) {
             // Two pictures with one target: the link that exists is kept, but no tile is built.
             EXPECT_EQ(a.MgLinkToList.size(), 1u);
             EXPECT_FALSE(LCMoreGames::instance->IsCreatedMGList);
         }},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The test framework has already set up for the first row. Each later row takes the game
        // down and builds it anew, so no field set by one row reaches the next, and the
        // framework's closing TearDown() matches the last SetUp().
        if (n > 0) {
            TearDown();
            SetUp();
        }
        // A folder per row keeps one row's files from answering for another's.
        const std::string folder = "common" + std::to_string(n++);
        // An empty document becomes null, which launch() takes as not served.
        launch(folder, row.document.empty() ? nullptr : row.document.c_str(), "");
        ASSERT_TRUE(AdManager::instance);
        row.check(*AdManager::instance);
    }
}

TEST_F(XMLReaderTest, MenuAdDocumentCases) {
    struct Row {
        const char* what;
        std::string document;
        std::function<void(const AdManager&)> check;
    };
    // Renaming the app's own element leaves no match for this app, so common has to be used.
    const std::string commonOnly = replaceAll(kMenuAd, "com.kestrel.battleroyale", "com.other.app");
    const Row rows[] = {
        {"this app's element", kMenuAd,
         [](const AdManager& a) {
             EXPECT_EQ(a.MenuAdLinkTo, "https://example.com/promo");
             EXPECT_EQ(a.MgLink, "https://example.com/more");
             EXPECT_EQ(a.ExitLink, "https://example.com/exit");
             EXPECT_EQ(NotificationController::instance->PushAppID, "menu-app");
             EXPECT_EQ(NotificationController::instance->GoogleProjectID, "555");
             // Needed before the width is read.
             ASSERT_TRUE(a.menuAdImg);
             EXPECT_EQ(a.menuAdImg->width, 320);
             EXPECT_TRUE(sdk::PushService::subscriptionState().subscribed);
             // The welcome gift was had: the picture opens the menu at once.
             EXPECT_TRUE(a.IsMenuLoaded);
         }},
        {"an unknown app takes common and keeps its push ids", commonOnly,
         [](const AdManager& a) {
             // The links come from common, which has no push ids, so the stored id stays empty.
             EXPECT_EQ(a.MenuAdLinkTo, "https://example.com/common-promo");
             EXPECT_EQ(a.ExitLink, "https://example.com/common-exit");
             EXPECT_TRUE(NotificationController::instance->PushAppID.empty());
             EXPECT_TRUE(a.menuAdImg);
         }},
        {"common without an exit link", replaceAll(commonOnly, " exitLink=\"https://example.com/common-exit\"", ""),
         [](const AdManager& a) {
             // The link before the missing one is kept, but neither the picture nor the push
             // service follows: a missing attribute ends the handling there.
             EXPECT_EQ(a.MgLink, "https://example.com/common-more");
             EXPECT_TRUE(a.ExitLink.empty());
             EXPECT_FALSE(a.menuAdImg);
             EXPECT_FALSE(sdk::PushService::subscriptionState().subscribed);
         }},
        {"cut off inside common: the push service starts with the ids it holds",
         commonOnly.substr(0, commonOnly.find("<common") + 30),
         [](const AdManager& a) {
             // Unlike the row before, a document that breaks off sets no link and yet the push
             // service starts.
             EXPECT_TRUE(a.MenuAdLinkTo.empty());
             EXPECT_TRUE(sdk::PushService::subscriptionState().subscribed);
         }},
        {"a menu picture that is not there", replaceAll(kMenuAd, "PICS/menu.png", "PICS/none.png"),
         [](const AdManager& a) {
             // The links stay when the picture fails, but without a picture the menu is not opened
             // from here, even though the gift was had.
             EXPECT_EQ(a.MenuAdLinkTo, "https://example.com/promo");
             EXPECT_FALSE(a.menuAdImg);
             EXPECT_FALSE(a.IsMenuLoaded);
         }},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (n > 0) {
            TearDown();
            SetUp();
        }
        // Set before launch(), because the first row expects the menu to open by itself, which
        // depends on the gift having been had.
        engine::Prefs::setString("IsGotWelcomeGift", "true");
        // Null leaves the common document off the server, so what the checks see comes from the
        // menu-ad document.
        launch("menuad" + std::to_string(n++), nullptr, row.document);
        ASSERT_TRUE(AdManager::instance);
        row.check(*AdManager::instance);
    }
}

TEST_F(XMLReaderTest, ClosingTheGameCancelsTheFetchesInFlight) {
    ASSERT_TRUE(server);
    server->put("closing/ads2018/allcomman.xml", commonDocument(""));
    // The documents come slowly: the game closes while both are on their way.
    setServicesHost(server->url("slow/2/closing"));
    buildServices();
    frames(3);
    // Both documents are being fetched at this point; without this check the zero below would
    // prove nothing.
    EXPECT_EQ(engine::WebRequest::running(), 2);
    const auto start = std::chrono::steady_clock::now();
    // Destroying the engine has to cancel the fetches instead of waiting for the slow answers,
    // hence the limit of one second.
    engine_.reset();
    EXPECT_EQ(engine::WebRequest::running(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(XMLReaderTest, WithNoHostNothingIsFetched) {
    std::vector<std::string> lines;
    // The sink refers to the local vector, so it is removed before the first check that could
    // leave the test early.
    const int sink = engine::Log::addSink([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    buildServices();
    settle();
    engine::Log::removeSink(sink);
    ASSERT_TRUE(AdManager::instance);
    EXPECT_TRUE(AdManager::instance->AllCommonUrl.empty());
    // One line for each of the two documents, the common one and the menu ad.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "No Internet Connection to get XML data"), 2);
    EXPECT_FALSE(sdk::PushService::subscriptionState().subscribed);
}

}  // namespace
}  // namespace kestrel
