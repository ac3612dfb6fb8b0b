/*
 * Paints the menus' pictures pixel by pixel and builds their shared widgets and motions. The
 * painters go through picture and put; the icons are painted on first use and then shared, while
 * backdrop and missionPicture return a new sprite per call. The animator functions attach an
 * Animator whose poseDriver keeps its own state and writes the object's position or scale, some of
 * them in answer to triggers. header and menuButton assemble ui elements, with header handing its
 * texts to a Cashbalance.
 */
#include "content/menus/MenuLook.h"

#include "engine/core/Time.h"
#include "engine/ui/Tween.h"
#include "game/menus/Cashbalance.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kestrel::content::menus {

using namespace engine;

namespace {

std::shared_ptr<Sprite> picture(const char* name, int width, int height) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->width = width;
    sprite->height = height;
    // Four bytes per pixel, widened before multiplying. resize fills with zeros, so the picture
    // starts out transparent.
    sprite->rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    return sprite;
}

// y counts up from the picture's bottom row; pictures are stored top row first.
void put(Sprite& s, int x, int y, Vec4 c) {
    // In a picture 64 high, y = 0 lands in stored row 63. Callers must keep x and y inside the
    // picture, as they are not checked here.
    const std::size_t row = std::size_t(s.height - 1 - y);
    std::uint8_t* p = &s.rgba[(row * std::size_t(s.width) + std::size_t(x)) * 4];
    // Painters may pass sums above 1; without the clamp the cast to a byte would wrap bright
    // colours round to dark ones.
    for (int k = 0; k < 4; ++k) p[k] = std::uint8_t(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
}

float smooth(float edge0, float edge1, float x) {
    // The edges must differ, since their distance is the divisor.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Gives null for a null object as well as for one without a RectTransform, so the drivers need a
// single test.
RectTransform* rectOf(GameObject* g) { return g ? g->getComponent<RectTransform>() : nullptr; }

}  // namespace

SpritePtr backdrop(const char* name, Vec4 top, Vec4 bottom) {
    constexpr int kW = 256, kH = 144;
    std::shared_ptr<Sprite> s = picture(name, kW, kH);
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // Dividing by kH - 1 makes the top row exactly 1, so both end colours are reached.
            const float v = float(y) / float(kH - 1);  // rows run bottom to top
            Vec4 c = bottom + (top - bottom) * v;
            // Faint diagonal bands and a darker rim.
            const float band = std::fmod(float(x) + float(y) * 1.2f, 48.0f) < 20.0f ? 0.035f : 0.0f;
            const float dx = (float(x) / kW - 0.5f) * 2.0f, dy = (v - 0.5f) * 2.0f;
            // Full brightness up to half way out, then darker: a corner lies at distance 1.41 and
            // keeps about 0.66 of its colour.
            const float rim = 1.0f - 0.35f * smooth(0.5f, 1.5f, std::sqrt(dx * dx + dy * dy));
            // The bands are added after the rim has darkened the colour, so they are equally
            // strong in the corners. Alpha is set to 1 whatever the two colours carry.
            c = Vec4(Vec3(c) * rim + Vec3(band), 1.0f);
            put(*s, x, y, c);
        }
    }
    return s;
}

const SpritePtr& padlock() {
    // The static is initialised once, on the first call, so the returned reference stays valid and
    // later calls paint nothing.
    static SpritePtr s = [] {
        constexpr int kSize = 64;
        std::shared_ptr<Sprite> p = picture("Padlock", kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // The half pixel samples pixel centres, which makes the shape symmetric around 32
                // in a picture of 64.
                const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
                // Body: a rounded box in the lower half; shackle: a ring's upper half above it.
                const bool body = fx > 12 && fx < 52 && fy > 6 && fy < 34;
                // The ring is centred on the body's top edge, so its upper half joins the body
                // without a gap.
                const float r = std::hypot(fx - 32.0f, fy - 34.0f);
                const bool shackle = fy >= 34 && r > 11.0f && r < 17.0f;
                const bool keyhole =
                    std::hypot(fx - 32.0f, fy - 22.0f) < 4.0f || (std::abs(fx - 32.0f) < 2 && fy > 11 && fy < 22);
                // && binds tighter than ||, so the keyhole cuts the body alone and not the
                // shackle.
                const float a = (body && !keyhole) || shackle ? 1.0f : 0.0f;
                put(*p, x, y, {1, 1, 1, a});
            }
        }
        return SpritePtr(p);
    }();
    return s;
}

const SpritePtr& videoIcon() {
    static SpritePtr s = [] {
        constexpr int kSize = 64;
        std::shared_ptr<Sprite> p = picture("Videoicon", kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float fx = float(x) + 0.5f - 32.0f, fy = float(y) + 0.5f - 32.0f;
                const float r = std::hypot(fx, fy);
                const bool ring = r > 26.0f && r < 31.0f;
                // A triangle pointing right: its half height shrinks from about 14 at x = -9 to 0
                // at the tip, x = 14.
                const bool play = fx > -9 && fx < 14 && std::abs(fy) < (14.0f - fx) * 0.62f;
                put(*p, x, y, {1, 1, 1, ring || play ? 1.0f : 0.0f});
            }
        }
        return SpritePtr(p);
    }();
    return s;
}

const SpritePtr& coin() {
    static SpritePtr s = [] {
        constexpr int kSize = 64;
        std::shared_ptr<Sprite> p = picture("Coin", kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float fx = float(x) + 0.5f - 32.0f, fy = float(y) + 0.5f - 32.0f;
                const float r = std::hypot(fx, fy);
                // Alpha falls from 1 to 0 over the last pixel of the radius, which smooths the
                // edge: r = 30.5 gives 0.5.
                const float a = std::clamp(31.0f - r, 0.0f, 1.0f);
                Vec4 c = r < 22.0f ? Vec4(1.0f, 0.8f, 0.2f, a) : Vec4(0.85f, 0.58f, 0.08f, a);
                if (r < 14.0f && std::abs(fx) < 3.0f) c = {0.85f, 0.58f, 0.08f, a};  // the mark
                put(*p, x, y, c);
            }
        }
        return SpritePtr(p);
    }();
    return s;
}

SpritePtr missionPicture(int mission) {
    constexpr int kW = 160, kH = 96;
    std::shared_ptr<Sprite> s = picture("Mission", kW, kH);
    const Vec4 skies[3] = {{0.45f, 0.72f, 0.95f, 1}, {0.95f, 0.62f, 0.35f, 1}, {0.35f, 0.22f, 0.5f, 1}};
    // Clamping first keeps the index within the three skies for any mission number.
    const Vec4 sky = skies[std::clamp(mission, 1, 3) - 1];
    const int dots = mission == 1 ? 25 : mission == 2 ? 50 : 100;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const float fx = float(x) / kW, fy = float(y) / kH;
            Vec4 c = sky * (0.75f + 0.35f * fy);
            // The sine can take at most 0.14 off, leaving the hill at 0.24 or more. That is above
            // the sea's 0.22, so land spans the whole width.
            const float hill = 0.38f + 0.14f * std::sin(fx * 5.0f + 1.0f) * std::exp(-std::pow((fx - 0.5f) * 2.2f, 2));
            if (fy < 0.22f) c = {0.1f, 0.35f + 0.2f * fy, 0.55f, 1};                // sea
            else if (fy < hill) c = {0.22f, 0.52f - 0.4f * (fy - 0.22f), 0.2f, 1};  // island
            put(*s, x, y, c);
        }
    }
    // One dot per combatant, spread over the sky as a crowd of parachutes.
    std::uint32_t h = 2166136261u;
    for (int i = 0; i < dots; ++i) {
        // A hash step with a fixed start instead of a random source, so the crowd looks the same
        // each time. Unsigned overflow is well defined and part of the mixing.
        h = (h ^ std::uint32_t(i + 1)) * 16777619u;
        const int x = 6 + int(h % (kW - 12));
        // y runs from 50 to 89, above the hill, which reaches at most 0.52 of 96 rows. With x from
        // 6 to 153, the second pixel of a dot also stays inside the picture.
        const int y = 50 + int((h >> 12) % 40);
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) put(*s, x + dx, y + dy, {1.0f, 0.95f, 0.8f, 1});
    }
    return s;
}

Animator* pageAnimator(GameObject* page, Vec2 away) {
    auto* anim = page->addComponent<Animator>();
    struct State {
        int mode = 0;  // 0 resting, 1 coming in, 2 going out
        float t = 1.0f;
        Vec2 home{0.0f};
        bool homeKnown = false;
    };
    // Held by a shared_ptr so that copies of the driver function share one state, which lives as
    // long as they do.
    auto state = std::make_shared<State>();
    anim->poseDriver = [state, away](Animator& a, float dt) {
        RectTransform* r = rectOf(&a.gameObject());
        if (!r) return;
        State& s = *state;
        // The resting place is read at the first evaluation and not on creation, so the page can
        // still be positioned after this call.
        if (!s.homeKnown) {
            s.home = r->anchoredPosition;
            s.homeKnown = true;
        }
        if (a.consumeTrigger("Setin")) {
            s.mode = 1;
            s.t = 0.0f;
        }
        // Tested after Setin, so going out wins if both triggers are set in one evaluation.
        if (a.consumeTrigger("Setout")) {
            s.mode = 2;
            s.t = 0.0f;
        }
        if (s.mode == 0) return;
        const float seconds = s.mode == 1 ? 0.4f : 0.3f;
        s.t = std::min(1.0f, s.t + dt / seconds);
        float k;
        if (s.mode == 1) {
            const float u = 1.0f - s.t;
            // k is the share of away still left: halfway in it is 0.125, so seven eighths of the
            // path are done.
            k = u * u * u;  // fast at first, settling into place
        } else {
            k = s.t * s.t;
        }
        r->anchoredPosition = s.home + away * k;
        // Once in, the driver stops writing the position. Going out has no such end: mode stays 2
        // and holds the page at home + away until the next Setin.
        if (s.mode == 1 && s.t >= 1.0f) s.mode = 0;
    };
    return anim;
}

Animator* cardAnimator(GameObject* card) {
    auto* anim = card->addComponent<Animator>();
    struct State {
        bool waiting = true;
        bool popping = false;
        float t = 0.0f;
        float lastSeen = -1.0f;
    };
    auto state = std::make_shared<State>();
    anim->poseDriver = [state](Animator& a, float dt) {
        State& s = *state;
        Transform& t = a.transform();
        // Unscaled time, so that slowing or pausing the game's time does not affect the gap
        // measured below.
        const float now = Time::unscaledTime();
        // A gap of more than 0.2 s between evaluations counts as an absence; the negative start
        // value makes the first evaluation count as one too. This must come before the trigger
        // test, so that an Animnow seen on the page's return still shows the card.
        if (s.lastSeen < 0.0f || now - s.lastSeen > 0.2f) {
            // The page was away: hide until the card is called in again.
            s.waiting = true;
            s.popping = false;
        }
        s.lastSeen = now;
        if (a.consumeTrigger("Animnow")) {
            s.waiting = false;
            s.popping = true;
            s.t = 0.0f;
        }
        float scale = 1.0f;
        if (s.waiting) {
            scale = 0.0f;
        } else if (s.popping) {
            s.t = std::min(1.0f, s.t + dt / 0.45f);
            // The spring runs for 0.45 s; after that popping is off and the scale is plainly 1.
            scale = ease(Ease::Spring, s.t);
            if (s.t >= 1.0f) s.popping = false;
        }
        t.setLocalScale(Vec3(scale, scale, 1.0f));
    };
    return anim;
}

Animator* driftAnimator(GameObject* image) {
    auto* anim = image->addComponent<Animator>();
    auto clock = std::make_shared<float>(0.0f);
    // NaN marks a home that has not been read yet, since any real position, zero included, could
    // be valid.
    auto home = std::make_shared<Vec2>(Vec2(std::nanf("")));
    anim->poseDriver = [clock, home](Animator& a, float dt) {
        RectTransform* r = rectOf(&a.gameObject());
        if (!r) return;
        if (std::isnan(home->x)) *home = r->anchoredPosition;
        *clock += dt;
        // Both sines start at 0, so the image sets off from home without a jump. Their periods,
        // about 30 and 19 seconds, differ, so the path is slow to repeat.
        r->anchoredPosition = *home + Vec2(60.0f * std::sin(*clock * 0.21f), 30.0f * std::sin(*clock * 0.33f));
    };
    return anim;
}

Button* menuButton(GameObject* parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 size,
                   Vec2 position, std::function<void()> onClick, Vec4 color, Vec4 textColor) {
    // The button is its darker lip; the face sits on it a little higher, so the button has depth
    // and hides with everything on it.
    constexpr float kLip = 6.0f;
    // The button sits kLip lower and the face is raised by kLip within it, so position is where
    // the face ends up and the lip shows 6 units below.
    Button* b = ui::button(parent, name, "", anchor, size, position - Vec2(0.0f, kLip), std::move(onClick),
                           Vec4(Vec3(color) * 0.55f, 1.0f));
    Image* face = ui::image(&b->gameObject(), name + "Face", color, ui::kCenter, size, {0.0f, kLip});
    // The face covers most of the button; as a raycast target it would catch the clicks meant for
    // the button.
    face->raycastTarget = false;
    // The text size follows the height up to a cap: 60 high gives 25.2, 120 high stops at 40.
    Text* t = ui::text(&face->gameObject(), name + "Label", label, ui::kCenter, size, {0, 0},
                       std::min(40.0f, size.y * 0.42f), textColor);
    t->bold = true;
    return b;
}

GameObject* header(GameObject* canvas) {
    GameObject* bar = ui::group(canvas, "Header");
    // The player's badge, top left.
    GameObject* who = ui::panel(bar, "Playerbadge", kGlass, ui::kTopLeft, {360, 64}, {200, -44});
    Image* avatar = ui::image(who, "Avatar", kAccent, ui::kLeft, {48, 48}, {34, 0});
    avatar->sprite = ui::disc();
    Text* name = ui::text(who, "Playernametext", "", ui::kLeft, {260, 50}, {210, 0}, 28);
    name->alignment = Text::Align::Left;
    name->bold = true;
    // The cash balance, top right.
    GameObject* cash = ui::panel(bar, "Cashbadge", kGlass, ui::kTopRight, {300, 64}, {-170, -44});
    Image* icon = ui::image(cash, "Coinicon", {1, 1, 1, 1}, ui::kLeft, {46, 46}, {34, 0});
    icon->sprite = coin();
    Text* amount = ui::text(cash, "Cashtext", "0", ui::kRight, {220, 50}, {-120, 0}, 32, kAccent);
    amount->alignment = Text::Align::Right;
    amount->bold = true;
    // The component sits on the bar, above both texts it is given. Until something writes to them,
    // the name is empty and the amount reads 0.
    auto* balance = bar->addComponent<Cashbalance>();
    balance->Cashtext = amount;
    balance->Nametext = name;
    return bar;
}

}  // namespace kestrel::content::menus
