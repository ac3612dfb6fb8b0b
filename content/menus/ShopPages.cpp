/*
 * Builds the weapon, character and vehicle pages of the shop from one shared layout. For each page
 * the showroom is built first, then the layout with callbacks into the page's methods; after that
 * the shared widgets are copied into the page's fields and its tables and showroom objects are
 * added. Prices, figures and models are appended in the same item order, so one index picks
 * matching entries from all of them. The pictures used by the layout are computed pixel by pixel
 * and kept in statics for reuse.
 */
#include "content/menus/ShopPages.h"

#include "content/Sounds.h"
#include "content/Ui.h"
#include "content/Weapons.h"
#include "content/menus/Showrooms.h"
#include "content/player/CarPrefabs.h"
#include "content/player/PlayerPrefab.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ButtonShortcut.h"
#include "engine/ui/Tween.h"
#include "game/menus/Characterupgrade.h"
#include "game/menus/Upgradepage.h"
#include "game/menus/Vehicleupgradepage.h"
#include "game/player/Playercontrol.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kestrel::content {

using namespace engine;

namespace {

// ---- Look ----------------------------------------------------------------------------------------

constexpr Vec4 kGlass{0.05f, 0.07f, 0.11f, 0.78f};  // cards and bars over the showroom
constexpr Vec4 kGold{1.0f, 0.8f, 0.22f, 1.0f};
constexpr Vec4 kBuyColour{0.98f, 0.58f, 0.1f, 1.0f};
constexpr Vec4 kPlayColour{0.2f, 0.72f, 0.3f, 1.0f};
constexpr Vec4 kMuted{0.7f, 0.76f, 0.86f, 1.0f};
constexpr Vec4 kRefusal{1.0f, 0.32f, 0.28f, 1.0f};

// A white picture of exactly w x h pixels whose alpha at each pixel comes from its place (pixels
// from the top-left corner), so an element drawn at that size is not stretched.
template <typename Alpha>
SpritePtr picture(const std::string& name, int w, int h, Alpha&& alpha) {
    // Four bytes a pixel, rows from the top down. The colour is white throughout, so the image's
    // own colour tints the shape.
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->width = w;
    sprite->height = h;
    sprite->rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &sprite->rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            // Sampling at the pixel's centre and clamping lets `alpha` return a signed distance in
            // pixels: well inside gives 1, well outside 0, and the pixel on the border something
            // between, which smooths the edge.
            p[3] = std::uint8_t(std::lround(std::clamp(alpha(float(x) + 0.5f, float(y) + 0.5f), 0.0f, 1.0f) * 255.0f));
        }
    }
    return sprite;
}

// A rounded rectangle of a given size in canvas units, made once per size.
const SpritePtr& rounded(Vec2 size, float radius) {
    // Keys are cut to whole units, so sizes that differ only in the fraction share a picture.
    // Entries of a std::map do not move when others are added, so the returned reference stays
    // good.
    static std::map<std::tuple<int, int, int>, SpritePtr> made;
    const int w = int(size.x), h = int(size.y), r = int(radius);
    SpritePtr& s = made[{w, h, r}];
    if (!s) {
        s = picture("Rounded", w, h, [=](float x, float y) {
            // dx and dy say how far the pixel reaches into a corner's zone and are zero elsewhere.
            // With width 440 and radius 22, the corner pixel (0.5, 0.5) has 21.5 in both, a
            // distance of 30.4 and so -7.9: clear. Halfway down the left edge dy is 0, giving 22 -
            // 21.5 + 0.5 = 1: solid.
            const float dx = std::max(std::max(float(r) - x, x - float(w - r)), 0.0f);
            const float dy = std::max(std::max(float(r) - y, y - float(h - r)), 0.0f);
            return float(r) - std::hypot(dx, dy) + 0.5f;
        });
    }
    return s;
}

// A chevron pointing left (mirrored for right), for the arrows.
const SpritePtr& chevron(bool right) {
    // Only the first slot is filled; the right-hand picture is made below from it. The order of
    // the two statics matters, because the second one's initialiser reads the first.
    static const SpritePtr pictures[2] = {picture("Chevronleft", 64, 64,
                                                  [](float x, float y) {
                                                      // Two strokes from the tip at the left middle to the upper and
                                                      // lower right.
                                                      const float u = x - 20.0f, v = std::abs(y - 32.0f);
                                                      // Taking the absolute value of y - 32 folds the
                                                      // lower stroke onto the upper, so one diagonal u = v
                                                      // serves both. The tip is at (20, 32). At (40, 52) u
                                                      // and v are both 20, so `along` is 28.3 and `across`
                                                      // 0, and the result of 1.7 is solid; past 30 along
                                                      // the stroke it turns clear.
                                                      const float along = (u + v) * 0.7071f;  // along the stroke
                                                      const float across = std::abs(u - v) * 0.7071f;
                                                      return std::min(7.0f - across,
                                                                      std::min(along + 4.0f, 30.0f - along));
                                                  }),
                                          nullptr};
    static const SpritePtr mirrored = [] {
        auto s = std::make_shared<Sprite>(*pictures[0]);
        s->name = "Chevronright";
        // Swaps each pixel of the left half with its mirror in the same row. Going over the full
        // width would swap every pair back again. The 64 and 63 are the picture's width, so they
        // must change with it.
        for (int y = 0; y < s->height; ++y) {
            for (int x = 0; x < s->width / 2; ++x) {
                for (int c = 0; c < 4; ++c) {
                    std::swap(s->rgba[(std::size_t(y) * 64 + std::size_t(x)) * 4 + std::size_t(c)],
                              s->rgba[(std::size_t(y) * 64 + std::size_t(63 - x)) * 4 + std::size_t(c)]);
                }
            }
        }
        return SpritePtr(s);
    }();
    return right ? mirrored : pictures[0];
}

// Dark at one edge fading to clear: the bars behind the top and bottom of a page.
const SpritePtr& fade(bool fromTop) {
    // Squaring keeps the dark close to the edge: about 0.85 at the edge itself, but only 0.21
    // halfway down. The picture is 4 pixels wide because nothing varies across it.
    static const SpritePtr top = picture("Fadetop", 4, 128, [](float, float y) {
        const float t = 1.0f - y / 128.0f;
        return t * t * 0.85f;
    });
    static const SpritePtr bottom = picture("Fadebottom", 4, 128, [](float, float y) {
        const float t = y / 128.0f;
        return t * t * 0.85f;
    });
    return fromTop ? top : bottom;
}

Image* roundedImage(GameObject* parent, const std::string& name, Vec4 colour, Vec2 anchor, Vec2 size, Vec2 position,
                    float radius) {
    Image* i = ui::image(parent, name, colour, anchor, size, position);
    i->sprite = rounded(size, radius);
    return i;
}

// A gold coin with a darker rim and a "$".
void coin(GameObject* parent, const std::string& name, Vec2 anchor, float size, Vec2 position) {
    // Rim and "$" are children of the face and so move with it. Face and rim take no pointer hits,
    // so a press over them reaches the button the coin lies on.
    Image* face = ui::image(parent, name, kGold, anchor, {size, size}, position);
    face->sprite = ui::disc();
    face->raycastTarget = false;
    Image* rim =
        ui::image(&face->gameObject(), name + "Rim", {0.72f, 0.5f, 0.08f, 1.0f}, ui::kCenter, {size, size}, {0, 0});
    rim->sprite = ui::ring();
    rim->raycastTarget = false;
    Text* mark = ui::text(&face->gameObject(), name + "Mark", "$", ui::kCenter, {size, size}, {0, 0}, size * 0.62f,
                          {0.55f, 0.36f, 0.03f, 1.0f});
    mark->bold = true;
}

// Keys (and pad buttons) that press a button while it is shown.
void shortcut(Button* button, std::vector<KeyCode> keys, std::vector<GamepadButton> pad = {}) {
    auto* s = button->gameObject().addComponent<ButtonShortcut>();
    s->keys = std::move(keys);
    s->padButtons = std::move(pad);
}

Button* pill(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 size, Vec2 position, Vec4 colour,
             std::function<void()> onClick) {
    Button* b = ui::button(parent, name, "", anchor, size, position, std::move(onClick), colour);
    // Half the height would make fully round ends, but the radius stops at 26: a button 58 or 96
    // high gets 26, one 40 high would get 20.
    b->gameObject().getComponent<Image>()->sprite = rounded(size, std::min(size.y * 0.5f, 26.0f));
    return b;
}

Text* label(GameObject* parent, const std::string& name, const std::string& value, Vec2 anchor, Vec2 size,
            Vec2 position, float fontSize, Vec4 colour = {1, 1, 1, 1}, bool bold = false,
            Text::Align align = Text::Align::Center) {
    Text* t = ui::text(parent, name, value, anchor, size, position, fontSize, colour);
    t->bold = bold;
    t->alignment = align;
    return t;
}

// A figure's bar fills with the number its label shows, against the largest of the list.
class Statbar final : public Component {
public:
    // The bar reads its number from this label's text, so code that changes the figure has only to
    // write the label.
    Ref<Text> source;
    Ref<Image> fill;
    float largest = 100.0f;
    void Update() override {
        if (!source || !fill) return;
        // Stays 0 when the text does not begin with a number. Parsing stops at the first character
        // that is not a digit, so the label has to hold a plain whole number without separators.
        int value = 0;
        const std::string& t = source->text;
        std::from_chars(t.data(), t.data() + t.size(), value);
        // A label of 60 against a largest of 100 fills 0.6 of the bar. Values above the largest
        // stop at a full bar, and 0 still shows a sliver of 0.04. A largest of zero or less
        // empties the bar and avoids the division.
        fill->setFillAmount(largest > 0.0f ? std::clamp(float(value) / largest, 0.04f, 1.0f) : 0.0f);
    }
};

// ---- One item page ---------------------------------------------------------------------------------

struct Figure {
    const char* name;
    // The value at which the bar is full; larger values show no difference.
    float largest;
};

// The widgets one call of buildItemPage made, as plain pointers for takeItemPage and the page
// blocks to copy from. Entries of `figures` beyond the page's figure count stay null.
struct ItemPage {
    GameObject* panel = nullptr;
    Animator* setanim = nullptr;
    Text* cash = nullptr;
    Text* name = nullptr;
    std::array<Text*, 3> figures{};
    GameObject* buy = nullptr;
    Text* price = nullptr;
    GameObject* play = nullptr;
    Image* previous = nullptr;
    Image* next = nullptr;
    GameObject* refusal = nullptr;
};

// Filled by position in buildShopPages. All six have the same type, so two swapped entries would
// still compile and only show up as a wrong button. An empty `menu` leaves out the MENU button.
struct Actions {
    std::function<void()> previous, next, buy, play, back, menu;
};

// Entry: the card slides in from the left, the buttons from the right and the bar from the top.
// Each part starts from its own place every time, so a page shown again mid-entry never keeps an
// offset.
Animator::PoseDriver pageMotion(GameObject* top, GameObject* card, GameObject* actions) {
    // `home` is the resting place read when the driver is made, and `offset` is where the entry
    // starts, relative to it.
    struct Part {
        Ref<RectTransform> rect;
        Vec2 home;
        Vec2 offset;
        float seconds;
    };
    std::vector<Part> parts;
    auto add = [&parts](GameObject* g, Vec2 offset, float seconds) {
        auto* r = g->getComponent<RectTransform>();
        parts.push_back({r, r->anchoredPosition, offset, seconds});
    };
    add(card, {-480.0f, 0.0f}, 0.4f);
    add(actions, {420.0f, 0.0f}, 0.4f);
    add(top, {0.0f, 160.0f}, 0.3f);
    return [parts](Animator& anim, float) {
        if (anim.consumeTrigger("Setin")) {
            for (const Part& p : parts) {
                RectTransform* r = p.rect.get();
                if (!r) continue;
                // A tween still running from an earlier entry would go on writing the position, so
                // it is stopped before the part is put home and started anew.
                tweenStop(*r);
                r->anchoredPosition = p.home;
                tweenMoveFrom(*r, p.home + p.offset, p.seconds);
            }
        }
        // The exit has no motion here. The trigger is still taken, so that it does not stay set.
        anim.consumeTrigger("Setout");
    };
}

// Positions are those of an element's centre, counted from its anchor, so they are written as
// margin plus half the size: 24 + 75 puts a button 150 wide 24 units from the left edge. The
// widgets call only what `act` holds, so the function knows nothing of the page class.
ItemPage buildItemPage(GameObject* panel, const std::string& title, const std::array<Figure, 3>& figures,
                       int figureCount, const std::string& playLabel, const Actions& act) {
    ItemPage p;
    p.panel = panel;

    // Shades behind the bars, so text reads over any showroom.
    ui::image(p.panel, "Topshade", {1, 1, 1, 1}, ui::kTop, {1280, 180}, {0, -90})->sprite = fade(true);
    ui::image(p.panel, "Bottomshade", {1, 1, 1, 1}, ui::kBottom, {1280, 260}, {0, 130})->sprite = fade(false);
    // Black tint over the white picture leaves just its alpha to do the fading. The shades span
    // 1280 units and would otherwise catch presses meant for what is beneath them.
    for (const char* shade : {"Topshade", "Bottomshade"}) {
        p.panel->transform().find(shade)->gameObject().getComponent<Image>()->color = {0, 0, 0, 1};
        p.panel->transform().find(shade)->gameObject().getComponent<Image>()->raycastTarget = false;
    }

    // Top bar: the title in the middle of the menu's header row (its name and balance badges sit
    // left and right of it), back (and home) under the left badge.
    GameObject* top = ui::group(p.panel, "Topbar");
    label(top, "Title", title, ui::kTop, {560, 60}, {0, -44}, 40, {1, 1, 1, 1}, true);
    Button* back = pill(top, "Backbutton", ui::kTopLeft, {150, 58}, {24 + 75, -96 - 29}, kGlass, act.back);
    label(&back->gameObject(), "Backlabel", "< BACK", ui::kCenter, {150, 58}, {0, 0}, 26, {1, 1, 1, 1}, true);
    if (act.menu) {
        // One back button's width and a gap of 14 further right: 24 + 150 + 14 + 75 = 263.
        Button* home =
            pill(top, "Menubutton", ui::kTopLeft, {150, 58}, {24 + 150 + 14 + 75, -96 - 29}, kGlass, act.menu);
        label(&home->gameObject(), "Menulabel", "MENU", ui::kCenter, {150, 58}, {0, 0}, 26, {1, 1, 1, 1}, true);
    }

    // Arrows either side of the item.
    auto arrow = [&](bool right, const std::function<void()>& onClick) {
        // Builds one arrow and returns its face image, which is what the page stores as its
        // previous or next button. The mark on top takes no pointer hits, so the whole disc stays
        // pressable.
        Button* b = ui::button(p.panel, right ? "Nextbutton" : "Previousbutton", "", right ? ui::kRight : ui::kLeft,
                               {104, 104}, {right ? -110.0f : 110.0f, 10.0f}, onClick, kGlass);
        Image* face = b->gameObject().getComponent<Image>();
        face->sprite = ui::disc();
        Image* mark = ui::image(&b->gameObject(), right ? "Nextmark" : "Previousmark", {1, 1, 1, 1}, ui::kCenter,
                                {56, 56}, {right ? 4.0f : -4.0f, 0.0f});
        mark->sprite = chevron(right);
        mark->raycastTarget = false;
        shortcut(b, {right ? KeyCode::RightArrow : KeyCode::LeftArrow, right ? KeyCode::D : KeyCode::A},
                 {right ? GamepadButton::DPadRight : GamepadButton::DPadLeft});
        return face;
    };
    p.previous = arrow(false, act.previous);
    p.next = arrow(true, act.next);

    // The card: name and figures, bottom left.
    const float cardHeight = 88.0f + 46.0f * float(figureCount);
    GameObject* card = &roundedImage(p.panel, "Infocard", kGlass, ui::kBottomLeft, {440, cardHeight},
                                     {24 + 220, 24 + cardHeight * 0.5f}, 22)
                            ->gameObject();
    p.name = label(card, "Itemname", "", ui::kTopLeft, {400, 50}, {20 + 200, -16 - 25}, 34, {1, 1, 1, 1}, true,
                   Text::Align::Left);
    for (int i = 0; i < figureCount; ++i) {
        const float y = -84.0f - 46.0f * float(i);
        label(card, std::string("Figurename") + std::to_string(i), figures[std::size_t(i)].name, ui::kTopLeft,
              {150, 30}, {20 + 75, y}, 20, kMuted, true, Text::Align::Left);
        Image* track = roundedImage(card, std::string("Figuretrack") + std::to_string(i), {1, 1, 1, 0.12f},
                                    ui::kTopLeft, {180, 14}, {176 + 90, y}, 7);
        track->raycastTarget = false;
        // Lies exactly over the track at full size. Its visible part is cut by the fill amount the
        // Statbar sets, so the rectangle itself never changes.
        Image* fill = roundedImage(&track->gameObject(), std::string("Figurefill") + std::to_string(i), kGold,
                                   ui::kCenter, {180, 14}, {0, 0}, 7);
        fill->fillMethod = Image::FillMethod::Horizontal;
        fill->raycastTarget = false;
        Text* value = label(card, std::string("Figurevalue") + std::to_string(i), "0", ui::kTopRight, {70, 30},
                            {-20 - 35, y}, 24, {1, 1, 1, 1}, true, Text::Align::Right);
        p.figures[std::size_t(i)] = value;
        // One bar component per figure, all on the card; each is tied to its own label and fill.
        auto* bar = card->addComponent<Statbar>();
        bar->source = value;
        bar->fill = fill;
        bar->largest = figures[std::size_t(i)].largest;
    }

    // Buy or continue, bottom right; one of them shows.
    GameObject* actions = ui::group(p.panel, "Actions");
    Button* buy = pill(actions, "Buytbutton", ui::kBottomRight, {330, 96}, {-24 - 165, 24 + 48}, kBuyColour, act.buy);
    p.buy = &buy->gameObject();
    shortcut(buy, {KeyCode::B}, {GamepadButton::North});
    label(p.buy, "Buylabel", "BUY", ui::kLeft, {110, 96}, {26 + 55, 0}, 34, {1, 1, 1, 1}, true, Text::Align::Left);
    coin(p.buy, "Buycoin", ui::kCenter, 40, {-6, 0});
    p.price = label(p.buy, "_Pricetext", "0", ui::kRight, {150, 96}, {-22 - 75, 0}, 34, {1, 1, 1, 1}, true,
                    Text::Align::Right);
    // Same place and size as the buy button, so the two must not be shown together. The page
    // receives both objects and does the switching; until then buy is showing.
    Button* play =
        pill(actions, "Playbutton", ui::kBottomRight, {330, 96}, {-24 - 165, 24 + 48}, kPlayColour, act.play);
    p.play = &play->gameObject();
    shortcut(play, {KeyCode::Return}, {GamepadButton::South});
    label(p.play, "Playlabel", playLabel, ui::kCenter, {330, 96}, {0, 0}, 36, {1, 1, 1, 1}, true);
    p.play->setActive(false);
    // The balance right over the button that spends it, and the refusal over that.
    GameObject* cashPanel =
        &roundedImage(actions, "Cashpanel", kGlass, ui::kBottomRight, {250, 58}, {-24 - 125, 24 + 96 + 14 + 29}, 26)
             ->gameObject();
    coin(cashPanel, "Cashcoin", ui::kLeft, 42, {32, 0});
    // The panel's centre is 24 + 96 + 14 + 29 = 163 above the bottom edge: the margin, the
    // button's height, a gap and half its own 58. Its top is therefore at 192.
    p.cash = label(cashPanel, "Availablecahtext", "0", ui::kLeft, {170, 58}, {66 + 85, 0}, 30, kGold, true,
                   Text::Align::Left);
    // Centred at 218 and 40 high, so its lower edge at 198 clears the cash panel by 6. A change to
    // the button or panel height has to be carried into these sums.
    p.refusal = &label(actions, "Notenoughcash", "NOT ENOUGH CASH", ui::kBottomRight, {330, 40},
                       {-24 - 165, 24 + 96 + 14 + 58 + 26}, 28, kRefusal, true)
                     ->gameObject();
    p.refusal->setActive(false);

    // pageMotion reads the resting places during this call, so the three parts must have their
    // final positions by now. A part moved later would jump back to its old place at the next
    // "Setin".
    p.setanim = p.panel->addComponent<Animator>();
    p.setanim->poseDriver = pageMotion(top, card, actions);
    return p;
}

template <typename Page>
std::function<void()> call(Page* page, void (Page::*op)()) {
    // Keeps a Ref and tests it at each press, so a press that arrives when the page no longer
    // exists does nothing.
    return [ref = Ref<Page>(page), op] {
        if (Page* p = ref.get()) (p->*op)();
    };
}

// ---- Tables ------------------------------------------------------------------------------------------

constexpr int kWeaponPriceStep = 3000;  // weapon i costs i x this

// A row of the character table. Strength and speed go to bars that are full at 100.
struct CharacterEntry {
    const char* name;
    int speed;
    int strength;
    int price;
};
// Row i belongs to the model built for character i in the showroom. When kPlayerCharacters grows,
// a row has to be added here too: std::array would fill the missing one with a null name and a
// price of 0.
constexpr std::array<CharacterEntry, kPlayerCharacters> kCharacters = {{
    {"Ranger", 60, 55, 0},
    {"Viper", 75, 50, 15000},
    {"Nomad", 65, 75, 30000},
    {"Blaze", 85, 80, 50000},
}};

struct VehicleEntry {
    const char* name;
    int suspension;
    int price;
};
// Row i goes with carFigures(i + 1), which counts from one. The table holds just what carFigures
// is not used for: name, suspension and price.
constexpr std::array<VehicleEntry, kPlayerCars> kVehicles = {{
    {"Street Racer", 60, 0},
    {"Blue Thunder", 70, 20000},
    {"Gold Rush", 85, 45000},
}};

// Searches the canvas's whole subtree first, then that of each ancestor in turn, so the overlay is
// also found beside or above the canvas. The result is null when there is none, and the caller
// stores it as it is.
GameObject* findLoadingset(GameObject* canvas) {
    for (Transform* t = &canvas->transform(); t; t = t->parent()) {
        if (Transform* found = t->findDeep("Loadingset")) return &found->gameObject();
    }
    return nullptr;
}

// What every item page takes from its panel, into the page's fields of the same names.
template <typename Page>
void takeItemPage(Page& page, const ItemPage& ui) {
    // Works for all three page classes because they give these fields the same names; no common
    // base class is needed. What differs between pages is assigned after this call.
    page.Setanim = ui.setanim;
    page._Pricetext = ui.price;
    page.Availablecahtext = ui.cash;
    page.Buytbutton = ui.buy;
    page.Playbutton = ui.play;
    page.Previousbutton = ui.previous;
    page.Nextbutton = ui.next;
    page.Notenoughcash = ui.refusal;
}

}  // namespace

// Each room is built with its page's current index, so the item that was chosen before is the one
// in view. The order within a block matters: the room and the layout have to exist before their
// pointers can be handed to the page.
void buildShopPages(GameObject* canvas) {
    showrooms::buildMenuLight();

    // ---- The weapon page ----
    const showrooms::WeaponRoom weapons = showrooms::buildWeaponRoom(Upgradepage::Gunindexvalue);
    {
        // The component comes before the layout, because the callbacks need the page they are to
        // call.
        auto* page = ui::group(canvas, "Upgradepage")->addComponent<Upgradepage>();
        const Actions act{call(page, &Upgradepage::Prevbuttonclicked), call(page, &Upgradepage::Nextbuttonclicked),
                          call(page, &Upgradepage::Purchasegunnow),    call(page, &Upgradepage::Playbuttonclicked),
                          call(page, &Upgradepage::Backbuttonclicked), call(page, &Upgradepage::ShowMenunow)};
        const ItemPage ui =
            buildItemPage(&page->gameObject(), "WEAPONS",
                          {{{"DAMAGE", 200.0f}, {"FIRE RATE", 900.0f}, {"MAGAZINE", 30.0f}}}, 3, "CONTINUE", act);
        takeItemPage(*page, ui);
        page->Upgradecam = weapons.camera;
        page->Cameraobj = weapons.cameraobj;
        page->Allweapons = weapons.allweapons;
        for (GameObject* g : weapons.guns) page->Allguns.emplace_back(g);
        const auto& all = guns();
        for (int i = 0; i < kGunCount; ++i) {
            const GunInfo& g = all[std::size_t(i)];
            // The first gun is free, the second costs 3000, the fifth 12000.
            page->Bikescosts.push_back(i * kWeaponPriceStep);
            // Turns the time between shots into shots a minute: a sendRate of 0.1 gives 600, two
            // thirds of the bar's 900. It must be above zero. Damage is looked up with the same
            // index, so that table needs an entry for each gun.
            page->UpgradeWeapons.push_back({g.name, int(std::lround(60.0f / g.sendRate)),
                                            Playercontrol::Weapondamagevalues[std::size_t(i)], g.magazine});
        }
        page->Assignname = ui.name;
        page->Assigndamage = ui.figures[0];
        // This field shows the FIRE RATE row; the assignments follow the order of the figures
        // passed above, not the field names.
        page->Assignpower = ui.figures[1];
        page->Assignbullets = ui.figures[2];
        page->Colorvalue = {0.1f, 0.12f, 0.16f, 0.0f};  // the background glow fades out over the showroom
        page->Normalbuttonsound = sounds::click();
        page->Weaponclickbuttonsound = showrooms::weaponClick();
        page->Loadingset = findLoadingset(canvas);
    }

    // ---- The character page ----
    const showrooms::CharacterRoom characters =
        showrooms::buildCharacterRoom(Characterupgrade::Characterindexindexvalue);
    {
        auto* page = ui::group(canvas, "Characterupgrade")->addComponent<Characterupgrade>();
        // The null last entry is the `menu` action, so this page gets BACK alone.
        const Actions act{
            call(page, &Characterupgrade::Prevbuttonclicked), call(page, &Characterupgrade::Nextbuttonclicked),
            call(page, &Characterupgrade::Purchasegunnow),    call(page, &Characterupgrade::Playbuttonclicked),
            call(page, &Characterupgrade::Backbuttonclicked), nullptr};
        // The third figure only completes the array. With a count of 2 it is never built, and
        // figures[2] of the result stays null.
        const ItemPage ui = buildItemPage(&page->gameObject(), "CHARACTERS",
                                          {{{"SPEED", 100.0f}, {"STRENGTH", 100.0f}, {"", 1.0f}}}, 2, "CONTINUE", act);
        takeItemPage(*page, ui);
        page->Characterupgradeset = characters.set;
        page->Lightparticle = characters.lightparticle;
        page->Effectobj = characters.effect;
        page->Rotateeffectsource = characters.whoosh;
        // The models come in index order, matching the rows the next loop adds.
        for (CheckUpgradecharacteranims* m : characters.models) page->Allcharacters.emplace_back(m);
        for (const CharacterEntry& c : kCharacters) {
            page->Characterscost.push_back(c.price);
            page->Upgradecharacters.push_back({c.name, c.speed, c.strength});
        }
        page->Charactername = ui.name;
        page->Characterspeed = ui.figures[0];
        page->Characterstrenth = ui.figures[1];
    }

    // ---- The vehicle page ----
    const showrooms::VehicleRoom vehicles = showrooms::buildVehicleRoom(Vehicleupgradepage::Vehicleindexindexvalue);
    {
        auto* page = ui::group(canvas, "Vehicleupgradepage")->addComponent<Vehicleupgradepage>();
        const Actions act{
            call(page, &Vehicleupgradepage::Prevbuttonclicked), call(page, &Vehicleupgradepage::Nextbuttonclicked),
            call(page, &Vehicleupgradepage::Purchasegunnow),    call(page, &Vehicleupgradepage::Playbuttonclicked),
            call(page, &Vehicleupgradepage::Backbuttonclicked), nullptr};
        const ItemPage ui =
            buildItemPage(&page->gameObject(), "VEHICLES",
                          {{{"POWER", 120.0f}, {"SUSPENSION", 100.0f}, {"TOP SPEED", 120.0f}}}, 3, "PLAY", act);
        takeItemPage(*page, ui);
        page->Vehicleupgradeset = vehicles.set;
        for (GameObject* v : vehicles.vehicles) page->AllVehicles.emplace_back(v);
        page->Allcars = vehicles.row;
        for (int i = 0; i < kPlayerCars; ++i) {
            const VehicleEntry& v = kVehicles[std::size_t(i)];
            // Car numbers start at one while the table and the room's list start at zero, hence
            // the + 1.
            const CarFigures f = carFigures(i + 1);
            page->Vehiclescost.push_back(v.price);
            // Engine force is shown in hundreds, so 6000 reads 60. The factor 3.6 turns metres a
            // second into kilometres an hour: 30 reads 108, nine tenths of the bar's 120.
            page->Upgradevhicles.push_back(
                {v.name, int(std::lround(f.engineForce / 100.0f)), v.suspension, int(std::lround(f.maxSpeed * 3.6f))});
        }
        page->Vehiclename = ui.name;
        // In the order of the figures above: power, suspension, top speed.
        page->Vehiclepower = ui.figures[0];
        page->Vehiclesuspension = ui.figures[1];
        page->Vehiclemaxspeed = ui.figures[2];
        page->Sideeffectsoundsource = vehicles.slideSource;
        page->Slidesound = vehicles.slide;
        page->Reverseslidesound = vehicles.reverseSlide;
        page->Camobj = vehicles.camobj;
        page->Camlookobj = vehicles.camlook;
    }
}

}  // namespace kestrel::content
