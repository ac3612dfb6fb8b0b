#pragma once
// A TrueType face baked into glyph atlases at a few pixel sizes, and single-line text layout
// against them. Pure CPU work: the UI renderer uploads the atlases it draws with.
//
// Text asks for any pixel size; the nearest baked size is used, its glyphs scaled to fit, so
// a handful of atlases serve every font size at every window size.
#include "engine/math/Math.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::engine {

/// One face at one pixel size: an 8-bit coverage bitmap and where each glyph sits in it.
struct FontAtlas {
    struct Glyph {
        // Atlas pixels.
        std::uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Quad corners relative to the pen on the baseline, pixels, y down (as the bitmap rows).
        float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0;
        float advance = 0;
    };

    int pixelSize = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // width * height bytes, rows top to bottom
    float ascent = 0;                    // pixels above the baseline
    float descent = 0;                   // pixels below it (negative)
    /// Glyph of a codepoint; characters the atlas lacks draw as '?'.
    const Glyph& glyph(char32_t codepoint) const;

    std::vector<Glyph> glyphs;  // kFirstLow.. then kFirstHigh..
};

/// A glyph placed on screen: position in screen pixels (origin bottom-left) and atlas UVs
/// (0..1, v = 0 at the bitmap's first row).
struct GlyphQuad {
    Rect screen;
    Vec2 uv0{0, 0};  // at screen (x, y + height): the glyph's top-left
    Vec2 uv1{0, 0};  // at screen (x + width, y): bottom-right
};

class Font {
public:
    /// Pixel sizes atlases are baked at.
    static constexpr std::array<int, 7> kBakedSizes{12, 16, 24, 32, 48, 64, 96};
    static int nearestBakedSize(float pixelSize);

    /// Reads a TrueType file; null with the reason in `error` when it cannot be used.
    static std::unique_ptr<Font> load(const std::string& path, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The atlas for the baked size nearest to `pixelSize`, baked on first use.
    const FontAtlas& atlasFor(float pixelSize);

    /// Width in pixels of the widest line of `text` at `pixelSize`.
    float measure(std::string_view text, float pixelSize);
    /// Lays `text` out in `rect` (screen pixels): one line per '\n', each aligned left, centred or
    /// right, the block centred vertically. Glyphs are clipped to the rect's sides, so text wider
    /// than its rect is cut rather than wrapped. Appends the visible glyphs to `out` and returns
    /// the atlas they refer to.
    const FontAtlas& layout(std::string_view text, float pixelSize, const Rect& rect, Text::Align align,
                            std::vector<GlyphQuad>& out);

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace kestrel::engine
