/*
 * Plays the game's services through the calls a player's actions would cause, and checks the ads,
 * pop-ups and coins that result. A test enters the services scene, triggers something on the ad
 * manager or a page, moves the game's clock with seconds() or frames(), and then reads the outcome
 * from the ad page on screen, the saved keys, the coin balance, the log lines or the toast.
 * Waiting is part of each scenario: ads need time to load before they can be shown, and pop-ups,
 * rewards and scene changes come after delays. Most tests start past the welcome gift, so their
 * balance begins at 500 coins.
 */
#include "game/services/AdManager.h"

#include "app/App.h"
#include "content/Content.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Links.h"
#include "engine/platform/Network.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Toast.h"
#include "game/match/UIcontrol.h"
#include "game/menus/Missionselectionpage.h"
#include "game/menus/Upgradepage.h"
#include "game/services/AdController.h"
#include "game/services/CallbacksController.h"
#include "game/services/CoinsAddedPopUp.h"
#include "game/services/RatePage.h"
#include "game/services/SharePage.h"
#include "game/services/WelcomeGiftPage.h"
#include "sdk/ads/AdScreen.h"
#include "tests/support/ServicesFixture.h"

#include <vector>

namespace kestrel {
namespace {

using namespace engine;
using sdk::ads::AdRuntime;
using sdk::ads::AdScreen;
using sdk::ads::Network;

class AdManagerTest : public testing::ServicesTest {
protected:
    // Both accessors look the singleton up on each call, so a test that changes scene keeps no
    // pointer of its own. They dereference it unchecked, so the services must have been entered
    // first.
    AdManager& ads() { return *AdManager::instance; }
    AdController& adapter() { return *AdController::instance; }
    // The network whose page is up, or 0.
    static int onScreen() { return AdScreen::current() ? int(AdScreen::current()->network()) : 0; }
};

TEST_F(AdManagerTest, FirstLaunchGivesTheGiftOnceWithoutThePopUpThenOpensTheMenu) {
    enterServices();
    ASSERT_NE(WelcomeGiftPage::instance, nullptr);
    EXPECT_TRUE(WelcomeGiftPage::instance->isOpen());
    EXPECT_EQ(Prefs::getString("IsGotWelcomeGift"), "true");
    EXPECT_EQ(WelcomeGiftPage::instance->Desc->text, "500 coins to start you off");
    seconds(10.0f);  // the menu waits for the claim
    EXPECT_EQ(SceneManager::activeScene().name(), content::kServicesScene);

    // The second click comes with no frame in between, so the 500 below also shows that a double
    // press in one frame pays once.
    WelcomeGiftPage::instance->claimBtnClick();
    WelcomeGiftPage::instance->claimBtnClick();  // the button is off after the first
    EXPECT_EQ(Upgradepage::CheckCash(), 500);
    EXPECT_FALSE(WelcomeGiftPage::instance->isOpen());
    EXPECT_FALSE(CoinsAddedPopUp::instance->isOpen());
    // Brackets the start-up delay counted from the claim: still the services scene after 7.9 s,
    // the menu by 8.1 s.
    seconds(7.9f);
    EXPECT_EQ(SceneManager::activeScene().name(), content::kServicesScene);
    seconds(0.2f);
    EXPECT_EQ(SceneManager::activeScene().name(), content::kMenuScene);
    EXPECT_TRUE(ads().IsMenuLoaded);
    // Read again after the scene change, since entering the menu must not pay the gift a second
    // time.
    EXPECT_EQ(Upgradepage::CheckCash(), 500);
}

TEST_F(AdManagerTest, FirstInterstitialShowsAtOnceAndASecondWithinTheGapIsRefused) {
    enterServicesPastGift();
    ads().RunActions(PageType::InGame, 1, 0);  // loads the ironSource interstitial at once
    // Gives the requested interstitial time to load, as ShowAd only brings up a page for an ad
    // that is ready.
    seconds(1.1f);
    ads().ShowAd();
    EXPECT_EQ(onScreen(), int(Network::IronSource));
    EXPECT_EQ(Time::timeScale(), 0.0f);  // the game waits under the page
    ASSERT_TRUE(closeAdPage());
    EXPECT_EQ(Time::timeScale(), 1.0f);

    // Counted before the refused attempt, so that only the line it adds matters and not what was
    // logged earlier.
    const int waits = count("------- Wait for addelay or Ads Not Activated");
    ads().RequestAd();
    seconds(60.0f);  // loaded by now, but inside the 90 s gap
    ads().ShowAd();
    EXPECT_EQ(onScreen(), 0);
    EXPECT_EQ(count("------- Wait for addelay or Ads Not Activated"), waits + 1);
    // A refused show must not use up a turn, or the network due next would be passed over.
    EXPECT_EQ(ads().AdIndexAtRAdsList, 1);  // unchanged
}

// The gap is 90 s. After 30 s there are 60 s left, and half of that is a 30 s delay: nothing is
// there 29.8 s after the request, and the AdMob interstitial exists by 30.2 s.
TEST_F(AdManagerTest, ARequestThirtySecondsAfterAShowLoadsHalfTheRemainingGapLater) {
    enterServicesPastGift();
    ads().ShowAd();  // counts as a show even with nothing loaded; AdMob is next
    seconds(30.0f);
    ads().RequestAd();
    EXPECT_TRUE(ads().isInvoking("RequestAdWithDelay"));
    seconds(29.8f);
    EXPECT_EQ(adapter().AdmobInterstitial, nullptr);
    seconds(0.4f);
    EXPECT_NE(adapter().AdmobInterstitial, nullptr);
}

// The first row shows what the numbers select, 1 for ironSource, 2 for AdMob and 3 for the vendor
// ad, and that the fourth show wraps to the start. In the second row the zeros are skipped, so the
// one remaining entry has every turn.
TEST_F(AdManagerTest, InterstitialsRotateThroughTheList) {
    struct Row {
        std::vector<int> list;
        std::vector<std::string> shows;
    };
    const std::vector<Row> rows = {
        {{1, 2, 3}, {"ironSource", "AdMob", "vendor", "ironSource"}},
        {{0, 2, 0}, {"AdMob", "AdMob", "AdMob", "AdMob"}},
    };
    enterServicesPastGift();
    // Without a gap the shows can follow each other frame by frame; otherwise those after the
    // first would be refused.
    ads().AdDelay = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.list));
        ads().RotationAdsList = row.list;
        // The index belongs to the list it was set for, so it is set again after each change of
        // list. This also starts every row from its first usable entry.
        ads().SetInitialAdIndex();
        std::vector<std::string> shows;
        for (std::size_t i = 0; i < row.shows.size(); ++i) {
            // Only lines logged from here on belong to this show, which keeps earlier turns from
            // being counted again.
            const std::size_t from = lines().size();
            ads().ShowAd();
            for (std::size_t l = from; l < lines().size(); ++l) {
                const std::string& line = lines()[l];
                if (line == "----- Show Iron source Interstitial Ad") shows.push_back("ironSource");
                if (line == "----- Show Admobe Interstitial Ad") shows.push_back("AdMob");
                if (line.starts_with("------ ShowVendorAd")) shows.push_back("vendor");
            }
            frames(1);
        }
        // Comparing the whole sequence also catches a turn that logged nothing or named two
        // networks.
        EXPECT_EQ(shows, row.shows);
    }
}

// The callback belongs to a single video. The second video is started with an amount and a type
// instead, and its result must reach the coin balance and not the old callback.
TEST_F(AdManagerTest, ACallbackGetsOneResultAndTheNextVideoPaysByType) {
    enterServicesPastGift();
    ads().RunActions(PageType::Menu, 1, 0);
    seconds(1.1f);
    std::vector<bool> results;
    ads().ShowRewardVideoWithCallback([&](bool rewarded) { results.push_back(rewarded); });
    ASSERT_EQ(onScreen(), int(Network::IronSource));
    seconds(3.1f);  // real time passes while the game stands still
    ASSERT_TRUE(closeAdPage());
    EXPECT_EQ(results, std::vector<bool>{true});
    // With a callback the caller decides on the reward, so no coins pop-up appears.
    EXPECT_FALSE(CoinsAddedPopUp::instance->isOpen());

    ads().ShowRewardVideo(50, RewardType::Coins);  // AdMob's turn
    ASSERT_EQ(onScreen(), int(Network::AdMob));
    seconds(3.1f);
    ASSERT_TRUE(closeAdPage());
    // Still one entry: a callback kept after its first result would have added a second one here.
    EXPECT_EQ(results, std::vector<bool>{true});
    // The 500 of the welcome gift plus the 50 asked for.
    EXPECT_EQ(Upgradepage::CheckCash(), 550);
    ASSERT_TRUE(CoinsAddedPopUp::instance->isOpen());
    EXPECT_EQ(CoinsAddedPopUp::instance->Desc->text, "Thank you for Watching!");
    EXPECT_EQ(CoinsAddedPopUp::instance->RewardDesc->text, "Your reward 50 Coins");
}

// Level 4 is in both lists, so each pass through the level complete page takes the next offer
// still open: first rating, then sharing, then nothing.
TEST_F(AdManagerTest, RatingComesBeforeSharingOnALevelListedInBoth) {
    enterServicesPastGift();
    ads().RatingPopInLevels = {4};
    ads().SharingPopInLevels = {4};
    ads().RunActions(PageType::LC, 4, 900);
    // The flag is set at once, while the page itself opens only after a delay. That is why the
    // later checks for no pop-up can read the flag without waiting.
    EXPECT_TRUE(ads().isPopUpOpened);
    seconds(1.1f);
    EXPECT_TRUE(RatePage::instance->isOpen());
    EXPECT_FALSE(SharePage::instance->isOpen());
    // Two stars are finished with the thank-you button; this counts as rated, so the next pass
    // moves on to sharing.
    RatePage::instance->StarClick(2);
    RatePage::instance->ThankYouClick();

    ads().RunActions(PageType::LC, 4, 900);
    seconds(1.1f);
    EXPECT_FALSE(RatePage::instance->isOpen());
    EXPECT_TRUE(SharePage::instance->isOpen());
    SharePage::instance->ShareClick();

    ads().RunActions(PageType::LC, 4, 900);
    EXPECT_FALSE(ads().isPopUpOpened);
    // Offline, neither is offered.
    Prefs::setString("IsRated", "false");
    // The rating key has just been set back, so a rating would be due again and only the missing
    // network can hold it back.
    engine::Network::force(engine::Reachability::NotReachable);
    ads().RunActions(PageType::LC, 4, 900);
    EXPECT_FALSE(ads().isPopUpOpened);
}

// The key, the clipboard and the toast change during the click, but the 100 coins follow later:
// the balance is still 500 after 1.9 s and 600 by 2.1 s.
TEST_F(AdManagerTest, SharingCopiesTheLinkSaysSoAndPaysAfterTwoSeconds) {
    enterServicesPastGift();
    SharePage::instance->Open();
    SharePage::instance->ShareClick();
    EXPECT_EQ(Prefs::getString("IsFBShared"), "true");
    EXPECT_EQ(Clipboard::text(), ads().ShareText + " " + ads().ShareUrl);
    EXPECT_EQ(Toast::last(), "Share link copied to the clipboard");
    seconds(1.9f);
    EXPECT_EQ(Upgradepage::CheckCash(), 500);
    seconds(0.2f);
    EXPECT_EQ(Upgradepage::CheckCash(), 600);
    EXPECT_EQ(CoinsAddedPopUp::instance->Desc->text, "Thank you for Sharing!");
}

TEST_F(AdManagerTest, ALinkNothingCanOpenShowsAToast) {
    enterServicesPastGift();
    // An opener that returns false reports that the link was not opened.
    setLinkOpener([](const std::string&) { return false; });
    ads().FBLike(0);
    EXPECT_EQ(Toast::last(), "Could not open the link");
    // The key records that the button was used, even though the link did not open.
    EXPECT_EQ(Prefs::getString("FacebookUsed"), "true");
}

TEST_F(AdManagerTest, ReviveAfterALostFightContinuesTheMatch) {
    enterServicesPastGift();
    enter(content::kMainScene);
    ASSERT_NE(AdManager::instance, nullptr);  // the services outlive the scene change
    seconds(1.1f);                            // the first video has loaded
    UIcontrol* hud = UIcontrol::Obj;
    ASSERT_NE(hud, nullptr);
    // The page has to be up first, as the video button belongs to it and the end of the video
    // closes it.
    hud->ShowResuemPage();
    hud->Watchvideobuttonclicked();
    // Any network will do here, because the test is about the resume and not about whose turn it
    // is.
    ASSERT_NE(onScreen(), 0);
    seconds(3.1f);
    ASSERT_TRUE(closeAdPage());
    EXPECT_FALSE(hud->Isresumepageopened);
    EXPECT_FALSE(UIcontrol::IsgamePaused);
}

}  // namespace
}  // namespace kestrel

namespace kestrel {
namespace {

// The window losing the focus under an ad page: the page already holds the game still, so the
// battle's pause panel stays away, and the game runs again when the page closes.
TEST_F(AdManagerTest, LosingTheFocusUnderAnAdLeavesTheGameToThePage) {
    enterServicesPastGift();
    enter(content::kMainScene);
    seconds(1.1f);
    ads().ShowRewardVideo(0, RewardType::Resume);
    ASSERT_NE(onScreen(), 0);
    app::windowFocusLost();
    // Proves that the loss of focus reached the handler; without this the hidden panel below could
    // just mean that nothing happened.
    EXPECT_EQ(count("----------- OnApplicationPause isPaused=True"), 1);
    EXPECT_FALSE(shown(UIcontrol::Obj->Pauseset));
    // Leaves by the skip button without waiting for the video's end, since the clock must run
    // again whether or not a reward was earned.
    AdScreen::current()->pressSkip();
    frames(2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace kestrel

namespace kestrel {
namespace {

// The saved text holds one character per card, 1 for open. Card index 1 is the second character,
// so a completed video turns "100" into "110" and leaves the third card locked.
TEST_F(AdManagerTest, OneCompletedVideoOnTheSecondCardOpensMissionTwo) {
    enterServicesPastGift();
    // Longer than the 8 s the start-up screen stays after the claim.
    seconds(8.5f);  // the start-up screen gives way to the menu
    ASSERT_EQ(SceneManager::activeScene().name(), content::kMenuScene);
    ASSERT_NE(Missionselectionpage::Obj, nullptr);
    EXPECT_EQ(Prefs::getString(Upgradepage::Modeunlocked), "100");
    seconds(1.1f);                                   // the first videos have loaded
    Missionselectionpage::Obj->Challengeclicked(1);  // the locked second card
    ASSERT_NE(AdScreen::current(), nullptr);
    EXPECT_EQ(Prefs::getString(Upgradepage::Modeunlocked), "100");  // not before the video's end
    seconds(3.1f);
    ASSERT_TRUE(closeAdPage());
    EXPECT_EQ(Prefs::getString(Upgradepage::Modeunlocked), "110");
    EXPECT_EQ(Upgradepage::CheckCash(), 500);  // the unlock pays nothing
}

}  // namespace
}  // namespace kestrel
