/*
 * Builds the services layer of the first scene: a kept-alive object carrying AdManager and the
 * callback and ad controllers, and a kept-alive canvas with the start-up screen, the social panel
 * and four pop-up pages. The scene builder fills AdManager's rewards and page addresses first,
 * then installs the hooks through which services code opens the menu-ad page, pays notification
 * coins and asks whether the welcome gift is showing. The pop-up builders share one pattern:
 * popUpCard lays out the page, the page's component goes on the page object, and the widgets are
 * stored in its fields while their buttons call back into it.
 */
#include "content/Scenes.h"
#include "content/ServicesPages.h"
#include "content/Ui.h"
#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "game/services/AdController.h"
#include "game/services/AdManager.h"
#include "game/services/CallbacksController.h"
#include "game/services/CoinsAddedPopUp.h"
#include "game/services/MenuAdPage.h"
#include "game/services/NotificationController.h"
#include "game/services/RatePage.h"
#include "game/services/SharePage.h"
#include "game/services/SocialBtnsController.h"
#include "game/services/WelcomeGiftPage.h"
#include "game/services/XMLReader.h"
#include "sdk/ads/AdRuntime.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kestrel::content {

using namespace engine;

namespace {

constexpr Vec4 kDim{0.0f, 0.0f, 0.0f, 0.62f};
constexpr Vec4 kCard{0.09f, 0.11f, 0.16f, 0.98f};
constexpr Vec4 kCardEdge{1.0f, 0.78f, 0.2f, 1.0f};
constexpr Vec4 kGold{1.0f, 0.8f, 0.22f, 1.0f};
constexpr Vec4 kGreen{0.18f, 0.66f, 0.3f, 1.0f};
constexpr Vec4 kBlue{0.16f, 0.45f, 0.85f, 1.0f};
constexpr Vec4 kRed{0.82f, 0.2f, 0.2f, 1.0f};
constexpr Vec4 kGrey{0.32f, 0.35f, 0.42f, 1.0f};

// A white five-pointed star, its edge smoothed by 4 x 4 samples a pixel.
const SpritePtr& star() {
    // Drawn once, on the first call; the grey and the gold stars of the rating page then share
    // this one picture and differ only in their Image colour.
    static const SpritePtr picture = [] {
        constexpr int kSize = 96;
        constexpr float kPi = 3.14159265f;
        Vec2 corners[10];
        // In pixels: centre 48, points 46.08 from it, notches 20.74.
        const float c = kSize * 0.5f, outer = c * 0.96f, inner = outer * 0.45f;
        for (int i = 0; i < 10; ++i) {
            const float angle = float(i) * kPi / 5.0f;  // 0: the top point
            const float r = i % 2 == 0 ? outer : inner;
            // A five-pointed star reaches further above its centre than below it. The extra 0.04 c
            // moves it down 1.92 pixels: the top point lands at about y = 3.8 and the lower ones
            // at about 87.2, so the margins come out nearer to equal.
            corners[i] = {c + r * std::sin(angle), c - r * std::cos(angle) + c * 0.04f};  // picture rows run top down
        }
        // Even-odd test: flips once for each edge crossed on the way right from (x, y), so an odd
        // count means inside. The first condition also skips level edges, which keeps the division
        // by b.y - a.y away from zero. j starts at 9 so that the last corner joins the first.
        auto inside = [&](float x, float y) {
            bool in = false;
            for (int i = 0, j = 9; i < 10; j = i++) {
                const Vec2 a = corners[i], b = corners[j];
                if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
            }
            return in;
        };
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "Star";
        sprite->width = sprite->height = kSize;
        sprite->rgba.resize(std::size_t(kSize) * kSize * 4);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                int hits = 0;
                // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel both ways; each inside
                // one adds 1.
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        hits += inside(float(x) + (float(sx) + 0.5f) / 4.0f, float(y) + (float(sy) + 0.5f) / 4.0f);
                std::uint8_t* p = &sprite->rgba[(std::size_t(y) * kSize + std::size_t(x)) * 4];
                p[0] = p[1] = p[2] = 255;
                // Coverage becomes alpha: 16 hits give 255, 8 give 127, none gives 0.
                p[3] = std::uint8_t(hits * 255 / 16);
            }
        }
        return sprite;
    }();
    return picture;
}

// A page: a dim layer over the whole screen (it takes the taps meant for what is under it) with
// the pop-up card in its middle. Returns the card.
GameObject* popUpCard(GameObject* page, const std::string& name, Vec2 size, const std::string& title) {
    page->addComponent<RectTransform>()->stretch();
    page->addComponent<Image>()->color = kDim;
    // The card is the edge-coloured panel itself, 8 units larger than its face, so a 4-unit border
    // shows all round. Face, band and title are its children, as is what the callers add, so the
    // page component can handle the whole pop-up through this one object.
    GameObject* card = ui::panel(page, name, kCardEdge, ui::kCenter, size + Vec2(8, 8), {0, 0});
    ui::panel(card, name + "Face", kCard, ui::kCenter, size, {0, 0});
    ui::panel(card, name + "Band", {0.16f, 0.2f, 0.3f, 1.0f}, ui::kTop, {size.x, 84}, {0, -46});
    ui::text(card, name + "Title", title, ui::kTop, {size.x, 70}, {0, -46}, 42, kGold)->bold = true;
    return card;
}

// A round close button at a card's upper right corner.
GameObject* closeButton(GameObject* card, const std::string& name, Vec2 cardSize, std::function<void()> onClick) {
    // Placed 8 units in from the face's corner: on a 640 by 420 card that is (312, 202) from the
    // middle, so the 64-unit circle overhangs the corner.
    Button* b = ui::roundButton(card, name, "X", ui::kCenter, 64, {cardSize.x / 2 - 8, cardSize.y / 2 - 8},
                                std::move(onClick), kRed, 30);
    return &b->gameObject();
}

// A gold disc with a darker one of 0.72 its size and a mark on top; returns the outer disc.
// Neither disc is a tap target, so an icon laid over something tappable leaves the taps to it.
Image* coinIcon(GameObject* parent, const std::string& name, float size, Vec2 position) {
    Image* coin = ui::image(parent, name, kGold, ui::kCenter, {size, size}, position);
    coin->sprite = ui::disc();
    coin->raycastTarget = false;
    Image* inner = ui::image(&coin->gameObject(), name + "Inner", {0.9f, 0.62f, 0.1f, 1.0f}, ui::kCenter,
                             {size * 0.72f, size * 0.72f}, {0, 0});
    inner->sprite = ui::disc();
    inner->raycastTarget = false;
    ui::text(&coin->gameObject(), name + "Mark", "$", ui::kCenter, {size, size}, {0, 0}, size * 0.5f,
             {1.0f, 0.95f, 0.7f, 1.0f})
        ->bold = true;
    return coin;
}

// The card gets no close button, so CLAIM is the one control on it. The amount line starts empty:
// the text is left to whoever uses the page's Desc.
void buildWelcomeGift(GameObject* canvas, AdManager& ads) {
    GameObject* page = GameObject::create("Welcomegiftpage", &canvas->transform());
    const Vec2 size{660, 440};
    GameObject* card = popUpCard(page, "Welcomegiftpopup", size, "WELCOME GIFT");
    auto* gift = page->addComponent<WelcomeGiftPage>();
    gift->PopUp = card;
    ui::text(card, "Welcomegiftline", "Thanks for joining the fight!", ui::kCenter, {600, 40}, {0, 110}, 30);
    coinIcon(card, "Welcomegiftcoin", 120, {0, 20});
    gift->Desc = ui::text(card, "Welcomegiftdesc", "", ui::kCenter, {600, 44}, {0, -74}, 34, kGold);
    WelcomeGiftPage* target = gift;
    (void)ads;
    // The lambda keeps a plain pointer to the page component. The button is a descendant of the
    // object that carries the component; keep it so, since a button that outlived the page would
    // call through a dangling pointer.
    gift->ClaimBtn = ui::button(
        card, "Claimbutton", "CLAIM", ui::kCenter, {280, 76}, {0, -158}, [target] { target->claimBtnClick(); }, kGreen);
}

// Both text lines start empty and are reached through the component's Desc and RewardDesc; only
// the video button's amount is written here.
void buildCoinsAdded(GameObject* canvas, AdManager& ads) {
    GameObject* page = GameObject::create("Coinsaddedpopup", &canvas->transform());
    const Vec2 size{640, 420};
    GameObject* card = popUpCard(page, "Coinsaddedcard", size, "COINS ADDED");
    auto* popUp = page->addComponent<CoinsAddedPopUp>();
    popUp->PopUp = card;
    CoinsAddedPopUp* target = popUp;
    popUp->Desc = ui::text(card, "Coinsaddeddesc", "", ui::kCenter, {600, 40}, {0, 104}, 30);
    coinIcon(card, "Coinsaddedcoin", 96, {0, 26});
    popUp->RewardDesc = ui::text(card, "Coinsaddedamount", "", ui::kCenter, {600, 44}, {0, -52}, 34, kGold);
    // The label is composed once, from the value AdManager holds now: 100 gives "+100". So the
    // reward has to be set before this builder runs, and a later change to it does not alter the
    // label by itself.
    ui::button(
        card, "Watchvideobutton", "WATCH VIDEO  +" + std::to_string(ads.RewardToWatchAnotherVideo), ui::kCenter,
        {380, 72}, {0, -146}, [target] { target->WatchVideoClick(); }, kBlue);
    popUp->CloseBtn = closeButton(card, "Coinsaddedclose", size, [target] { target->Close(); });
}

// Lays out five tappable stars and two alternative buttons below them; RatePage is given the fill
// stars and both buttons as objects.
void buildRatePage(GameObject* canvas) {
    GameObject* page = GameObject::create("Ratepage", &canvas->transform());
    const Vec2 size{700, 440};
    GameObject* card = popUpCard(page, "Ratepopup", size, "ENJOYING KESTREL?");
    auto* rate = page->addComponent<RatePage>();
    rate->PopUp = card;
    RatePage* target = rate;
    rate->Desc =
        ui::text(card, "Ratedesc", "Tap a star to tell us how we are doing", ui::kCenter, {660, 40}, {0, 100}, 28);
    // Stars count from 1 because the number goes to StarClick as the rating. Their x runs -216,
    // -108, 0, 108, 216, which leaves 12 units between 96-unit stars.
    for (int i = 1; i <= 5; ++i) {
        const Vec2 at{float(i - 3) * 108.0f, 10.0f};
        Button* starButton = ui::button(
            card, "Star" + std::to_string(i), "", ui::kCenter, {96, 96}, at, [target, i] { target->StarClick(i); },
            kGrey);
        // The button's own face becomes the grey star. With an empty label ui::button adds no text
        // over it.
        starButton->gameObject().getComponent<Image>()->sprite = star();
        Image* filled =
            ui::image(&starButton->gameObject(), "Fillstar" + std::to_string(i), kGold, ui::kCenter, {96, 96}, {0, 0});
        // The gold star covers the grey one exactly, so turning it on or off fills or empties the
        // star. It is no tap target, which leaves the tap to the button under it.
        filled->sprite = star();
        filled->raycastTarget = false;
        // Order matters: entry k belongs to star k + 1.
        rate->FillStars.emplace_back(&filled->gameObject());
    }
    rate->RateBtn = &ui::button(
                         card, "Ratebutton", "RATE NOW", ui::kCenter, {300, 74}, {0, -140},
                         [target] { target->RateClick(); }, kGreen)
                         ->gameObject();
    // Same size and place as RATE NOW. Neither is hidden here, so the two overlap whenever both
    // are active.
    rate->ThankYouBtn = &ui::button(
                             card, "Thankyoubutton", "THANK YOU", ui::kCenter, {300, 74}, {0, -140},
                             [target] { target->ThankYouClick(); }, kBlue)
                             ->gameObject();
}

// The text promises coins without naming an amount, so AdManager's ShareCoins can change without
// an edit here.
void buildSharePage(GameObject* canvas) {
    GameObject* page = GameObject::create("Sharepage", &canvas->transform());
    const Vec2 size{660, 400};
    GameObject* card = popUpCard(page, "Sharepopup", size, "SHARE THE FIGHT");
    auto* share = page->addComponent<SharePage>();
    share->PopUp = card;
    SharePage* target = share;
    share->Desc = ui::text(card, "Sharedesc", "Tell your friends about Kestrel and earn coins", ui::kCenter, {620, 40},
                           {0, 70}, 28);
    coinIcon(card, "Sharecoin", 80, {0, -10});
    ui::button(
        card, "Sharebutton", "SHARE", ui::kCenter, {280, 74}, {0, -120}, [target] { target->ShareClick(); }, kGreen);
    share->CloseBtn = closeButton(card, "Shareclose", size, [target] { target->Close(); });
}

// Unlike the pop-ups this is a plain panel at the right side, with no dim layer, and the
// controller sits on the panel itself.
void buildSocialPanel(GameObject* canvas) {
    GameObject* panel =
        ui::panel(canvas, "Socialbuttons", {0.05f, 0.06f, 0.09f, 0.85f}, ui::kRight, {240, 160}, {-130, -160});
    ui::text(panel, "Socialtitle", "FOLLOW US", ui::kTop, {220, 30}, {0, -22}, 22, {0.8f, 0.82f, 0.88f, 1.0f});
    auto* social = panel->addComponent<SocialBtnsController>();
    social->FBRewardCoins = social->YoutubeRewardCoins = social->TwitterRewardCoins = social->InstagramRewardCoins =
        100;
    SocialBtnsController* target = social;
    // One row for each network. The member pointers say which click method to call and which
    // controller fields receive the button and its coin text, so one loop can serve all four. A
    // row that mixes two networks' members still compiles, so check all three when adding one.
    struct Network {
        const char* name;
        const char* label;
        Vec4 color;
        void (SocialBtnsController::*click)();
        Ref<GameObject> SocialBtnsController::*button;
        Ref<Text> SocialBtnsController::*coins;
    };
    const Network networks[] = {
        {"Facebookbutton",
         "FACEBOOK",
         {0.23f, 0.35f, 0.6f, 1},
         &SocialBtnsController::FacebookBtnClick,
         &SocialBtnsController::FacebookBtn,
         &SocialBtnsController::FBCoinsTxt},
        {"Youtubebutton",
         "YOUTUBE",
         {0.8f, 0.1f, 0.1f, 1},
         &SocialBtnsController::YoutubeBtnClick,
         &SocialBtnsController::YoutubeBtn,
         &SocialBtnsController::YoutubeCoinsTxt},
        {"Twitterbutton",
         "TWITTER",
         {0.11f, 0.63f, 0.95f, 1},
         &SocialBtnsController::TwitterBtnClick,
         &SocialBtnsController::TwitterBtn,
         &SocialBtnsController::TwitterCoinsTxt},
        {"Instagrambutton",
         "INSTAGRAM",
         {0.76f, 0.21f, 0.52f, 1},
         &SocialBtnsController::InstagramBtnClick,
         &SocialBtnsController::InstagramBtn,
         &SocialBtnsController::InstagramCoinsTxt},
    };
    for (const Network& n : networks) {
        // Copied out so that the lambda holds the member pointer by value; `n` refers into a local
        // array that is gone when this function returns, long before a tap.
        auto click = n.click;
        Button* b = ui::button(
            panel, n.name, n.label, ui::kCenter, {210, 60}, {0, 2}, [target, click] { (target->*click)(); }, n.color);
        // All four buttons take the same place in the panel, which has room for one; the
        // controller gets each as an object of its own.
        social->*(n.button) = &b->gameObject();
        // The coin and its amount are children of the button, so they show and hide with it. At y
        // = -50 the 30-unit coin begins 5 units below the button's lower edge.
        coinIcon(&b->gameObject(), std::string(n.name) + "Coin", 30, {-24, -50});
        social->*(n.coins) =
            ui::text(&b->gameObject(), std::string(n.name) + "Coins", "0", ui::kCenter, {80, 30}, {24, -50}, 24, kGold);
    }
}

// The game's own things, shown on the ad networks' pages.
std::vector<sdk::ads::Promotion> housePromotions() {
    return {
        {"MISSION 3", "100 combatants drop in. One walks out.", "PLAY NOW", {0.85f, 0.25f, 0.2f, 1}},
        {"LONGSHOT SNIPER", "Reach across the island. In the weapon shop now.", "GET IT", {0.2f, 0.5f, 0.9f, 1}},
        {"CALL YOUR CAR", "Get in, floor it, and leave the squad behind.", "DRIVE NOW", {0.2f, 0.7f, 0.35f, 1}},
        {"DRAGON FLAMETHROWER", "Clear the rooftops. Unlock it with your coins.", "UNLOCK", {0.95f, 0.55f, 0.1f, 1}},
        {"MISSION 2", "50 combatants. Glide in and grab the high ground.", "PLAY NOW", {0.6f, 0.3f, 0.85f, 1}},
    };
}

}  // namespace

// The first scene: the services root that lives for the whole run, the start-up screen and the
// services pop-ups.
void buildServicesScene(Scene& /*scene*/) {
    // Done ahead of the components below, so the list is in place before any of them is created.
    sdk::ads::AdRuntime::setPromotions(housePromotions());

    // This canvas and the services root are separate top-level objects, so each needs its own
    // keepAlive; the pages are kept as the canvas's children.
    GameObject* canvas = ui::canvas("Servicescanvas", 100);
    canvas->keepAlive();
    // The zero size and position have no effect: the last argument stretches the panel over the
    // whole canvas.
    GameObject* splash = ui::panel(canvas, "Loading", {0.05f, 0.07f, 0.1f, 1.0f}, ui::kCenter, {0, 0}, {0, 0}, true);
    ui::text(splash, "Splashtitle", "KESTREL", ui::kCenter, {800, 140}, {0, 0}, 110, {1.0f, 0.78f, 0.2f, 1.0f});

    // The first scene's own event system, for the welcome gift; later scenes bring theirs.
    GameObject::create("Serviceseventsystem")->addComponent<EventSystem>();

    GameObject* root = GameObject::create("Services");
    root->keepAlive();
    // Comes first because the page builders at the end take it as an argument, and the coins page
    // reads a reward from it.
    auto* ads = root->addComponent<AdManager>();
    ads->Loading = splash;
    ads->WelcomeGiftReward = 500;
    ads->RewardToWatchAnotherVideo = 100;
    // Until the remote document says otherwise: rate after the 2nd match of a run, share after the 3rd.
    ads->RatingPopInLevels = {2, 5};
    ads->SharingPopInLevels = {3, 5};
    ads->RateCoins = 200;
    ads->ShareCoins = 100;
    ads->ShareUrl = "https://play.google.com/store/apps/details?id=" + std::string(AdManager::kPackageId);
    ads->FacebookPageUrl = "https://www.facebook.com/kestrelbattleroyale";
    ads->YoutubePageUrl = "https://www.youtube.com/@kestrelbattleroyale";
    ads->TwitterPageUrl = "https://twitter.com/kestrelgame";
    ads->InstagramPageUrl = "https://www.instagram.com/kestrelbattleroyale";
    root->addComponent<CallbacksController>();
    root->addComponent<AdController>();
    addServicesObjects(*root);
    // The page is looked up at each call, not captured, so the hook can be installed before the
    // page exists and does nothing while there is none.
    ads->OpenMenuAdPage = [] {
        if (MenuAdPage* page = MenuAdPage::instance) page->Open();
    };
    // An opened coins notification pays as a watched video does, with its pop-up.
    NotificationController::PayCoins = [](int coins) {
        // With no controller the coins are not paid and nothing is queued for later.
        if (CallbacksController* callbacks = CallbacksController::instance)
            callbacks->AddCoins(coins, RewardDescType::WatchVideo, RewardType::Coins);
    };
    XMLReader::WelcomeGiftShowing = [] {
        // No page counts as not showing, which also covers a call made before the builder below
        // has run. activeInHierarchy also turns false when a parent of the page is switched off.
        const WelcomeGiftPage* page = WelcomeGiftPage::instance;
        return page && page->gameObject().activeInHierarchy();
    };

    buildSocialPanel(canvas);
    buildWelcomeGift(canvas, *ads);
    buildCoinsAdded(canvas, *ads);
    buildRatePage(canvas);
    buildSharePage(canvas);
}

}  // namespace kestrel::content
