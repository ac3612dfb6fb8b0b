/*
 * Drives the reward pages (rating, social networks, the coins pop-up) and the reward ledger, and
 * checks what each leaves behind: the coin balance, the saved preferences, the links opened and
 * the last toast. The fixture takes each test past the welcome gift, and the payment checks start
 * from a balance of 500. Rating and following pay about two seconds after the click, so those
 * tests step time before they read the balance. The ledger test works on the stored text itself,
 * without opening a page.
 */
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toast.h"
#include "game/menus/Upgradepage.h"
#include "game/services/AdManager.h"
#include "game/services/CoinsAddedPopUp.h"
#include "game/services/FBLikeHandler.h"
#include "game/services/FBShareHandler.h"
#include "game/services/InstagramFollowHandler.h"
#include "game/services/RatePage.h"
#include "game/services/RewardLedger.h"
#include "game/services/SocialBtnsController.h"
#include "sdk/ads/AdScreen.h"
#include "tests/support/ServicesFixture.h"

#include <string>
#include <vector>

namespace kestrel {
namespace {

using namespace engine;

// The helpers turn visibility into short strings, so that one comparison covers a whole row of
// objects and a failure prints all of them.
class RewardPagesTest : public testing::ServicesTest {
protected:
    // The tests use the page instances without a null check, so both steps have to succeed before
    // a test body runs.
    void SetUp() override {
        ServicesTest::SetUp();
        enterServicesPastGift();
    }
    // One character per entry of FillStars, in list order: "***.." means the first three are
    // visible.
    static std::string stars() {
        std::string filled;
        for (const Ref<GameObject>& s : RatePage::instance->FillStars) filled += shown(s) ? '*' : '.';
        return filled;
    }
    // The digits stand in the order Facebook, YouTube, Twitter, Instagram. The row tables index
    // kUsedKeys in the same order, so with 0 and 1 used the expected string is "0010"; reordering
    // the buttons here would break every expected string.
    static std::string socialShown() {
        SocialBtnsController& p = *SocialBtnsController::instance;
        std::string out;
        for (const Ref<GameObject>* b : {&p.FacebookBtn, &p.YoutubeBtn, &p.TwitterBtn, &p.InstagramBtn})
            out += shown(*b) ? '1' : '0';
        return out;
    }
};

TEST_F(RewardPagesTest, StarsOnlyFillUpwardsAndChooseTheButton) {
    RatePage& rate = *RatePage::instance;
    rate.Open();
    EXPECT_EQ(stars(), ".....");
    EXPECT_FALSE(shown(rate.RateBtn) || shown(rate.ThankYouBtn));
    struct Row {
        int tap;
        std::string stars;
        bool rateButton;
    };
    // The rows share one opening, so each starts from the stars the previous tap left. After 5,
    // tapping 2 takes no star away but swaps the rate button for the thank-you button, because the
    // button follows the latest tap alone; 4 swaps it back.
    const std::vector<Row> rows = {{5, "*****", true}, {2, "*****", false}, {4, "*****", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tap);
        rate.StarClick(row.tap);
        EXPECT_EQ(stars(), row.stars);
        EXPECT_EQ(shown(rate.RateBtn), row.rateButton);
        // After a tap exactly one of the two buttons is up; before the first tap neither is.
        EXPECT_EQ(shown(rate.ThankYouBtn), !row.rateButton);
    }
    rate.Close();
    rate.Open();  // a new opening starts empty
    // The earlier opening ended with five stars filled, so a leftover would show here as more than
    // three.
    rate.StarClick(3);
    EXPECT_EQ(stars(), "***..");
}

TEST_F(RewardPagesTest, ThreeStarsSetIsRatedWithoutTheStoreOrCoins) {
    int raised = 0;
    // The callback is static and its lambda refers to the local counter, so it has to be cleared
    // before the test returns; otherwise a later rating would write to a dead variable. The checks
    // in between are all EXPECT, which lets a failing run still reach the clear.
    RatePage::RateSuccessCallBack = {[&] { ++raised; }};
    RatePage::instance->Open();
    RatePage::instance->StarClick(3);
    RatePage::instance->ThankYouClick();
    // Longer than the two seconds after which a four-star rating pays, so a late payment would
    // show up in the balance below.
    seconds(3.0f);
    EXPECT_EQ(Prefs::getString("IsRated"), "true");
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Upgradepage::CheckCash(), 500);
    EXPECT_FALSE(CoinsAddedPopUp::instance->isOpen());
    EXPECT_FALSE(RatePage::instance->isOpen());
    EXPECT_EQ(raised, 1);
    RatePage::RateSuccessCallBack.clear();
}

TEST_F(RewardPagesTest, FourStarsOpenTheStorePageAndPayAfterTwoSeconds) {
    RatePage::instance->Open();
    RatePage::instance->StarClick(4);
    RatePage::instance->RateClick();
    // The link is opened and the rating stored within the click itself; only the coins wait.
    EXPECT_EQ(opened,
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.kestrel.battleroyale"});
    EXPECT_EQ(Prefs::getString("IsRated"), "true");
    // The two waits bracket the delay: nothing is paid at 1.9 s, and at 2.1 s the 200 coins have
    // arrived, 500 + 200 = 700.
    seconds(1.9f);
    EXPECT_EQ(Upgradepage::CheckCash(), 500);
    seconds(0.2f);
    EXPECT_EQ(Upgradepage::CheckCash(), 700);
    ASSERT_TRUE(CoinsAddedPopUp::instance->isOpen());
    EXPECT_EQ(CoinsAddedPopUp::instance->Desc->text, "Thank you for Rating!");
    EXPECT_EQ(CoinsAddedPopUp::instance->RewardDesc->text, "Your reward 200 Coins");
}

TEST_F(RewardPagesTest, TheSocialPanelOffersTheNextUnusedNetwork) {
    struct Row {
        std::vector<int> used;
        int stored;  // "ScocialBtnType" before opening
        std::string shown;
        int storedAfter;
    };
    // The search starts at the stored number, skips used networks, wraps past the last one and
    // stores the number after the one shown. With 0 and 1 used and 0 stored, Twitter (2) is shown
    // and 3 is stored. With all four used nothing is shown and the stored 2 stays as it was.
    const std::vector<Row> rows = {
        {{}, 0, "1000", 1},           {{0, 1}, 0, "0010", 3},
        {{0, 1, 2, 3}, 2, "0000", 2}, {{}, 4, "1000", 1},  // a stored 4 counts as 0
        {{3}, 3, "1000", 1},                               // Instagram used: round to Facebook
        {{}, 99, "1000", 1},                               // a hand-edited number falls back to the first network
        {{}, -7, "1000", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.used) + " from " + std::to_string(row.stored));
        // All four flags are written for each row, since those set to "true" by the row before
        // would otherwise still count.
        for (std::string_view key : SocialBtnsController::kUsedKeys) Prefs::setString(key, "false");
        for (int u : row.used) Prefs::setString(SocialBtnsController::kUsedKeys[std::size_t(u)], "true");
        Prefs::setInt(SocialBtnsController::kNextKey, row.stored);
        // The network is chosen as the panel is shown, so the preferences have to be in place by
        // now.
        AdManager::instance->ShowSocialBtns();
        EXPECT_EQ(socialShown(), row.shown);
        EXPECT_EQ(Prefs::getInt(SocialBtnsController::kNextKey), row.storedAfter);
        EXPECT_EQ(SocialBtnsController::instance->IsFoundPossibility, row.shown != "0000");
        AdManager::instance->HideSocialBtns();
    }
    // A string where the number is kept reads as the first network.
    for (std::string_view key : SocialBtnsController::kUsedKeys) Prefs::setString(key, "false");
    Prefs::setString(SocialBtnsController::kNextKey, "twitter");
    AdManager::instance->ShowSocialBtns();
    EXPECT_EQ(socialShown(), "1000");
}

TEST_F(RewardPagesTest, FollowingPaysOnceAndOffersTheNext) {
    AdManager::instance->ShowSocialBtns();
    EXPECT_EQ(SocialBtnsController::instance->FBCoinsTxt->text, "100");
    SocialBtnsController::instance->FacebookBtnClick();
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.facebook.com/kestrelbattleroyale"});
    // The next network takes Facebook's place at once, before the coins for Facebook are paid.
    EXPECT_EQ(socialShown(), "0100");
    seconds(2.1f);
    EXPECT_EQ(Upgradepage::CheckCash(), 600);
    EXPECT_EQ(CoinsAddedPopUp::instance->Desc->text, "Thank you for Sharing!");
    AdManager::instance->HideSocialBtns();
    AdManager::instance->ShowSocialBtns();
    EXPECT_EQ(socialShown(), "0010");  // the rotation goes on
    // Four more openings take the rotation once round all four places, so Facebook's turn would
    // come up if its used flag were ignored.
    for (int i = 0; i < 4; ++i) {
        AdManager::instance->HideSocialBtns();
        AdManager::instance->ShowSocialBtns();
        EXPECT_FALSE(shown(SocialBtnsController::instance->FacebookBtn));  // never again
    }
}

TEST_F(RewardPagesTest, SingleSocialButtonsRunTheirActionOnClick) {
    struct Row {
        std::string expectedLink;
        int coins;
    };
    GameObject* like = GameObject::create("Likebutton");
    auto* likeButton = like->addComponent<Button>();
    // The reward is set before the first frame runs, as the handlers hook themselves to their
    // buttons only when they start.
    like->addComponent<FBLikeHandler>()->RewardCoins = 10;
    GameObject* follow = GameObject::create("Followbutton");
    auto* followButton = follow->addComponent<Button>();
    follow->addComponent<InstagramFollowHandler>()->RewardCoins = 20;
    GameObject* share = GameObject::create("Sharebutton");
    auto* shareButton = share->addComponent<Button>();
    share->addComponent<FBShareHandler>()->RewardCoins = 0;
    frames(1);  // they attach their handlers as they start
    likeButton->click();
    followButton->click();
    shareButton->click();
    // Sharing adds no link to the list; it shows up in the toast instead.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.facebook.com/kestrelbattleroyale",
                                                "https://www.instagram.com/kestrelbattleroyale"}));
    EXPECT_EQ(Toast::last(), "Share link copied to the clipboard");
    seconds(2.1f);
    // 500 + 10 for the like + 20 for the follow + 0 for the share.
    EXPECT_EQ(Upgradepage::CheckCash(), 530);
}

TEST_F(RewardPagesTest, TheCoinsPopUpOffersAnotherVideoForMoreCoins) {
    CoinsAddedPopUp& popUp = *CoinsAddedPopUp::instance;
    AdManager::instance->RunActions(PageType::Menu, 1, 0);
    seconds(1.1f);
    popUp.Open(50, RewardDescType::WatchVideo);
    EXPECT_FALSE(popUp.CloseBtn->transform().localScale().x > 0.0f);  // grows in after 2.5 s
    popUp.WatchVideoClick();
    // Fatal on failure, because the next line dereferences the ad page.
    ASSERT_NE(sdk::ads::AdScreen::current(), nullptr);
    sdk::ads::AdScreen::current()->pressSkip();  // given up: nothing, the pop-up stays
    frames(2);
    EXPECT_TRUE(popUp.isOpen());
    EXPECT_EQ(Upgradepage::CheckCash(), 500);

    popUp.WatchVideoClick();  // AdMob's turn
    ASSERT_NE(sdk::ads::AdScreen::current(), nullptr);
    seconds(3.1f);
    ASSERT_TRUE(closeAdPage());
    // The whole 100 comes from the finished video. The 50 given to Open() never reaches the
    // balance, which was still 500 after the skipped video.
    EXPECT_EQ(Upgradepage::CheckCash(), 600);
    EXPECT_EQ(Toast::last(), "100 coins added successfully");
    EXPECT_FALSE(popUp.isOpen());
}

}  // namespace
}  // namespace kestrel

namespace kestrel {
namespace {

TEST_F(RewardPagesTest, AHandEditedLedgerPaysOnlyWhatItCanRead) {
    // Entries that are not "coins:reason" with a known reason and coins above 0 are dropped.
    engine::Prefs::setString(RewardLedger::kKey, "abc,50:2,-3:1,10:99,:,7,20:3x,30:5");
    // Only "50:2" and "30:5" survive. "abc" and "7" have no colon, "-3:1" has negative coins,
    // "10:99" an unknown reason, ":" nothing on either side, and "3x" is not a whole number.
    const std::vector<RewardLedger::Entry> owed = RewardLedger::owed();
    ASSERT_EQ(owed.size(), 2u);
    EXPECT_EQ(owed[0].coins, 50);
    EXPECT_EQ(owed[1].coins, 30);
    // Settling pays 50 + 30 onto 500 and empties the stored list, which is why the second call
    // adds nothing.
    RewardLedger::settleAll();
    EXPECT_EQ(Upgradepage::CheckCash(), 580);
    EXPECT_EQ(engine::Prefs::getString(RewardLedger::kKey), "");
    RewardLedger::settleAll();
    EXPECT_EQ(Upgradepage::CheckCash(), 580);
    // A number where the list is kept reads as nothing owed.
    engine::Prefs::setInt(RewardLedger::kKey, 250);
    // The stored 250 must not be taken for an amount of coins either, so settling leaves the
    // balance at 580.
    EXPECT_TRUE(RewardLedger::owed().empty());
    RewardLedger::settleAll();
    EXPECT_EQ(Upgradepage::CheckCash(), 580);
}

}  // namespace
}  // namespace kestrel
