#include "content/Pictures.h"

#include <cmath>
#include <string>

namespace kestrel::content::pictures {

using engine::Sprite;
using engine::SpritePtr;

namespace {

constexpr std::uint8_t kSurround[3] = {10, 10, 13};

SpritePtr scope(int index) {
    constexpr int kSize = 256;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "Sniperscope" + std::to_string(index);
    sprite->width = kSize;
    sprite->height = kSize;
    sprite->rgba.resize(std::size_t(kSize) * kSize * 4);
    const float c = (kSize - 1) * 0.5f;
    const float radius = c - 2.0f;
    const int marks = 2 + index % 4;  // range marks on each hair
    const bool dot = index % 2 == 1;  // centre dot instead of an open centre
    const std::uint8_t tint = std::uint8_t(40 + 10 * (index % 5));
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float dx = float(x) - c, dy = float(y) - c;
            float r = std::sqrt(dx * dx + dy * dy);
            std::uint8_t* p = &sprite->rgba[(std::size_t(y) * kSize + std::size_t(x)) * 4];
            std::uint8_t a = 0;
            if (r > radius) {
                a = 255;  // the dark surround
            } else if (r > radius - 3.0f) {
                a = 230;  // the lens rim
            } else {
                bool hair = (std::fabs(dx) < 1.0f || std::fabs(dy) < 1.0f) && r > (dot ? 0.0f : 10.0f);
                bool mark = false;
                for (int m = 1; m <= marks; ++m) {
                    float at = 18.0f * float(m);
                    if ((std::fabs(std::fabs(dx) - at) < 1.0f && std::fabs(dy) < 5.0f) ||
                        (std::fabs(std::fabs(dy) - at) < 1.0f && std::fabs(dx) < 5.0f && dy > 0))
                        mark = true;
                }
                if (dot && r < 2.5f) mark = true;
                if (hair || mark) a = 220;
            }
            // The surround in one dark for every weapon (the HUD carries it on to the screen's
            // edges); the hairs and marks in the weapon's own shade.
            const bool surround = r > radius;
            p[0] = surround ? kSurround[0] : std::uint8_t(tint / 4);
            p[1] = surround ? kSurround[1] : std::uint8_t(tint / 4);
            p[2] = surround ? kSurround[2] : std::uint8_t(tint / 3);
            p[3] = a;
        }
    }
    return sprite;
}

}  // namespace

const SpritePtr& trailArrow() {
    static const SpritePtr arrow = [] {
        constexpr int kSize = 64;
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "Trailarrow";
        sprite->width = kSize;
        sprite->height = kSize;
        sprite->rgba.resize(std::size_t(kSize) * kSize * 4);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // u along the way on, v across it, both 0..1 at pixel centres.
                const float u = (float(x) + 0.5f) / kSize, v = (float(y) + 0.5f) / kSize;
                const float across = std::fabs(2.0f * v - 1.0f);
                // A ">" stroke: its tip ahead in the middle, its arms trailing to the edges.
                const float tip = 0.75f - 0.45f * across;
                const float stroke = std::fabs(u - tip);
                const bool chevron = stroke < 0.11f && across < 0.8f;
                std::uint8_t* p = &sprite->rgba[(std::size_t(y) * kSize + std::size_t(x)) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = std::uint8_t(chevron ? 255 : 80);
            }
        }
        return SpritePtr(sprite);
    }();
    return arrow;
}

const std::vector<SpritePtr>& sniperScopes() {
    static const std::vector<SpritePtr> all = [] {
        std::vector<SpritePtr> v;
        v.reserve(20);
        for (int i = 0; i < 20; ++i) v.push_back(scope(i));
        return v;
    }();
    return all;
}

}  // namespace kestrel::content::pictures
