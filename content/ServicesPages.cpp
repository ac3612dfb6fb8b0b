/*
 * Puts the service components on a root object, fills in their settings, and builds the advert,
 * more-games and exit pages on one canvas of their own. Each page starts hidden, and its component
 * sits on the root rather than on the page, holding links to the page's objects. Clicks travel the
 * other way: a button looks up its component through a static instance pointer at the moment of
 * the click and does nothing if that is null. The menu's button for more games is built
 * separately, under a parent the caller supplies.
 */
#include "content/ServicesPages.h"

#include "content/Ui.h"
#include "content/menus/MenuLook.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/menus/Menupage.h"
#include "game/services/AdManager.h"
#include "game/services/ExitPopUp.h"
#include "game/services/FullScreenController.h"
#include "game/services/LCMoreGames.h"
#include "game/services/MenuAdPage.h"
#include "game/services/NotificationController.h"
#include "game/services/PlayServicesController.h"
#include "game/services/WebViewController.h"
#include "game/services/XMLReader.h"
#include "sdk/gameservices/GameServices.h"

#include <fmt/format.h>

namespace kestrel::content {

using namespace engine;

namespace {

// Colours are red, green, blue and alpha from 0 to 1. This one is the backdrop of all three pages,
// and its alpha below 1 keeps it translucent.
constexpr Vec4 kShade{0.0f, 0.0f, 0.0f, 0.72f};
constexpr Vec4 kCard{0.09f, 0.11f, 0.16f, 0.97f};
constexpr Vec4 kGold{1.0f, 0.78f, 0.2f, 1.0f};
constexpr Vec4 kRed{0.82f, 0.22f, 0.2f, 1.0f};
constexpr Vec4 kGrey{0.4f, 0.43f, 0.5f, 1.0f};

// The achievements as the services console names them, with the levels that unlock them.
struct Achievement {
    // The same id goes to the controller and to the game services, so the two can't drift apart.
    const char* id;
    const char* title;
};
// Order matters: entry i lines up with entry i of UnlockAchievementsInLvls below. "Five crowns" is
// at index 3, where the level is 5, and "Fifty crowns" is at index 9, where it is 50.
constexpr Achievement kAchievements[10] = {
    {"CgkIkestrel0000001", "First drop"},      {"CgkIkestrel0000002", "Second win"},
    {"CgkIkestrel0000003", "Island regular"},  {"CgkIkestrel0000004", "Five crowns"},
    {"CgkIkestrel0000005", "Sharpshooter"},    {"CgkIkestrel0000006", "Ten crowns"},
    {"CgkIkestrel0000007", "Storm chaser"},    {"CgkIkestrel0000008", "Twenty crowns"},
    {"CgkIkestrel0000009", "Last one flying"}, {"CgkIkestrel0000010", "Fifty crowns"},
};

void addControllers(GameObject& root) {
    // Only AdManager is checked for first; the other components are added unconditionally, so this
    // should run once per root.
    if (!root.getComponent<AdManager>()) root.addComponent<AdManager>();
    root.addComponent<XMLReader>();

    auto* notes = root.addComponent<NotificationController>();
    // This list and the two after it are parallel. Index 1 is the message promising 100 coins, and
    // it pairs with Kind::Coins and the amount 100; the others pair with None and 0. Change the
    // promised sum in both places.
    notes->LocalNotifications = {
        "Your squad is waiting on the island. Drop back in!",
        "100 coins are waiting for you: open to collect them.",
        "A new match is about to start. Be the last one standing!",
    };
    using Kind = NotificationController::RewardType;
    notes->RewardTypeList = {Kind::None, Kind::Coins, Kind::None};
    notes->RewardCoins = {0, 100, 0};
    // Built-in push app ids by category: Action, Tapping and Other share one.
    const std::string shared = "5b2f7c1e-8d4a-4f6b-9c3e-1a7d2e9f4b60";
    // Position selects the category, with the shared id at indexes 2, 5 and 7.
    notes->BuiltInAppIds = {"0c8e4f2a-6b1d-4e7c-a93f-5d2b8e1c7a40",
                            "3e9a1c5f-7d2b-4a8e-b61c-9f4d2a7e3b51",
                            shared,
                            "7a4d2e8c-1f6b-4c9e-8d3a-2b5e9f1c6a72",
                            "9c1e5a3f-4b8d-4e2a-b7c6-3d9f1e8a5c83",
                            shared,
                            "2d7f9b4e-6a1c-4e5d-93b8-7c2e4f1a9d94",
                            shared};

    auto* play = root.addComponent<PlayServicesController>();
    play->LeaderboardId = "CgkIkestrelLB00001";
    play->UnlockAchievementsInLvls = {1, 2, 3, 5, 8, 10, 13, 20, 30, 50};
    for (int i = 0; i < 10; ++i) {
        // Assigns by index instead of appending, so AchievementIdSettings must already have ten
        // slots.
        play->AchievementIdSettings[std::size_t(i)] = kAchievements[i].id;
        sdk::GameServices::defineAchievement(kAchievements[i].id, kAchievements[i].title);
    }

    root.addComponent<WebViewController>();
    root.addComponent<FullScreenController>();
}

void buildMenuAdPage(GameObject& root, GameObject* canvas) {
    GameObject* page = ui::panel(canvas, "MenuAdPage", kShade, ui::kCenter, {0, 0}, {0, 0}, true);
    Image* picture = ui::image(page, "MenuAdImg", {1, 1, 1, 1}, ui::kCenter, {960, 540}, {0, 0});
    auto* pageComponent = root.addComponent<MenuAdPage>();
    picture->gameObject().addComponent<Button>()->onClick.push_back([] {
        if (MenuAdPage::instance) MenuAdPage::instance->MenuAdClick();
    });
    // The offset is half the picture's 960 by 540, which centres the button on a corner of it.
    Button* close = ui::roundButton(
        page, "CloseBtn", "X", ui::kCenter, 76, {480, 270},
        [] {
            if (MenuAdPage::instance) MenuAdPage::instance->Close();
        },
        kRed, 36);
    pageComponent->Page = page;
    pageComponent->MenuAdImg = picture;
    pageComponent->CloseBtn = &close->gameObject();
    page->setActive(false);
}

void buildMoreGamesPage(GameObject& root, GameObject* canvas) {
    GameObject* page = ui::panel(canvas, "LCMoreGamesPage", kShade, ui::kCenter, {0, 0}, {0, 0}, true);
    GameObject* card = ui::panel(page, "Card", kCard, ui::kCenter, {760, 520}, {0, 0});
    ui::text(card, "Title", "MORE GAMES", ui::kTop, {700, 70}, {0, -50}, 46, kGold);
    auto* tiles = root.addComponent<LCMoreGames>();
    tiles->Page = page;
    for (int i = 0; i < 10; ++i) {
        Image* tile = ui::image(card, fmt::format("MGTile{}", i), {1, 1, 1, 1}, ui::kCenter, {640, 320}, {0, -10});
        // Captures i by value because the click comes long after the loop has ended.
        tile->gameObject().addComponent<Button>()->onClick.push_back([i] {
            if (LCMoreGames::instance) LCMoreGames::instance->MGBtnClick(i);
        });
        // Appended in loop order, so with a list that starts empty, tile 3 is MGList[3] and its
        // click passes 3. The tiles all share one position and start hidden; showing two would
        // overlap them.
        tiles->MGList.emplace_back(&tile->gameObject());
        tile->gameObject().setActive(false);
    }
    ui::button(
        card, "CloseBtn", "Close", ui::kBottom, {220, 64}, {0, 40},
        [] {
            if (LCMoreGames::instance) LCMoreGames::instance->Close();
        },
        kGrey);
    page->setActive(false);
}

void buildExitPanel(GameObject& root, GameObject* canvas) {
    GameObject* panel = ui::panel(canvas, "ExitInNoNet", kShade, ui::kCenter, {0, 0}, {0, 0}, true);
    GameObject* popUp = ui::panel(panel, "PopUp", kCard, ui::kCenter, {680, 360}, {0, 0});
    ui::text(popUp, "Title", "EXIT", ui::kTop, {600, 70}, {0, -55}, 52, kGold);
    ui::text(popUp, "Question", "Do you really want to leave the game?", ui::kCenter, {620, 60}, {0, 20}, 30);
    // Centres at -140 and 140 with widths of 220 leave a gap of 60 between the two buttons.
    Button* yes = ui::button(
        popUp, "YesBtn", "Yes", ui::kCenter, {220, 76}, {-140, -100},
        [] {
            if (ExitPopUp::instance) ExitPopUp::instance->YesClick();
        },
        kRed);
    Button* no = ui::button(popUp, "NoBtn", "No", ui::kCenter, {220, 76}, {140, -100}, [] {
        if (ExitPopUp::instance) ExitPopUp::instance->NoClick();
    });
    auto* exit = root.addComponent<ExitPopUp>();
    exit->ExitInNoNet = panel;
    exit->PopUp = popUp;
    exit->YesBtn = &yes->gameObject();
    exit->NoBtn = &no->gameObject();
    panel->setActive(false);
}

}  // namespace

void addServicesObjects(GameObject& root) {
    addControllers(root);
    // Over every scene's pages, under the services' own screens and the toasts.
    GameObject* canvas = ui::canvas("Servicespages", 800);
    // Keeps the pages across scene changes. The root isn't marked here, yet its components refer
    // to objects on this canvas, so both need to last equally long.
    canvas->keepAlive();
    buildMenuAdPage(root, canvas);
    buildMoreGamesPage(root, canvas);
    buildExitPanel(root, canvas);
}

void buildServicesMenuButtons(GameObject* parent) {
    // Under the menu's RANKING and AWARDS, which reach the leaderboard and the achievements.
    menus::menuButton(
        parent, "Moregamesbutton", "MORE GAMES", ui::kRight, {380, 70}, {-250, -240},
        [] {
            // Goes through the menu page, not straight to LCMoreGames, and does nothing while no
            // menu page is registered.
            if (Menupage::Obj) Menupage::Obj->Showmoregames();
        },
        menus::kGrey);
}

}  // namespace kestrel::content
