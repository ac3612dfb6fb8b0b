/*
 * Loads a TrueType file, bakes its glyphs into bitmaps with stb_truetype and places text as
 * textured quads. load() reads the file and bakes one size at once; atlasFor() bakes the others
 * when they are first asked for and keeps them as long as the font lives. measure() and layout()
 * share the same path: pick the nearest atlas, decode the UTF-8 into lines, and scale the baked
 * advances by wanted size over baked size, so a measured width matches the laid out one apart from
 * pixel rounding.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

namespace kestrel::engine {

namespace {

// Printable ASCII and Latin-1: enough for the game's texts and player names.
constexpr char32_t kFirstLow = 32, kCountLow = 95;
constexpr char32_t kFirstHigh = 160, kCountHigh = 96;

// Maps a codepoint to its place in the glyph list, low range first and high range after it, as
// bake() appends them. 'A' (65) gives 33, U+00E9 (233) gives 95 + 73 = 168, and anything outside
// both ranges gives 31, the '?'.
int glyphIndex(char32_t c) {
    if (c >= kFirstLow && c < kFirstLow + kCountLow) return int(c - kFirstLow);
    if (c >= kFirstHigh && c < kFirstHigh + kCountHigh) return int(kCountLow + (c - kFirstHigh));
    return int('?' - kFirstLow);
}

}  // namespace

const FontAtlas::Glyph& FontAtlas::glyph(char32_t codepoint) const {
    return glyphs[std::size_t(glyphIndex(codepoint))];
}

// info points into data, so data must stay unchanged for as long as the font can bake.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    std::map<int, std::unique_ptr<FontAtlas>> atlases;

    std::unique_ptr<FontAtlas> bake(int size) {
        auto atlas = std::make_unique<FontAtlas>();
        atlas->pixelSize = size;
        // Small sizes get horizontal oversampling: they are the ones drawn scaled the most.
        unsigned oversample = size <= 32 ? 2 : 1;
        std::vector<stbtt_packedchar> low(kCountLow), high(kCountHigh);
        stbtt_pack_range ranges[2] = {};
        ranges[0].font_size = float(size);
        ranges[0].first_unicode_codepoint_in_range = int(kFirstLow);
        ranges[0].num_chars = int(kCountLow);
        ranges[0].chardata_for_range = low.data();
        ranges[1].font_size = float(size);
        ranges[1].first_unicode_codepoint_in_range = int(kFirstHigh);
        ranges[1].num_chars = int(kCountHigh);
        ranges[1].chardata_for_range = high.data();
        // Start from a guess and grow until everything fits.
        int w = 256, h = 256;
        while (w * h < size * size * 200) (w <= h ? w : h) *= 2;
        // Each failed attempt doubles the shorter side and packs again from the start, until 4096
        // x 4096 has failed too. For size 32 the guess asks for 204800 pixels, so packing starts
        // at 512 x 512.
        for (;;) {
            atlas->coverage.assign(std::size_t(w) * std::size_t(h), 0);
            stbtt_pack_context pc;
            // The stride of 0 means tightly packed rows, and the padding of 1 keeps neighbouring
            // glyphs apart so that filtering does not mix them.
            if (!stbtt_PackBegin(&pc, atlas->coverage.data(), w, h, 0, 1, nullptr)) return nullptr;
            stbtt_PackSetOversampling(&pc, oversample, 1);
            int ok = stbtt_PackFontRanges(&pc, data.data(), 0, ranges, 2);
            stbtt_PackEnd(&pc);
            if (ok) break;
            if (w >= 4096 && h >= 4096) return nullptr;
            (w <= h ? w : h) *= 2;
        }
        atlas->width = w;
        atlas->height = h;
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        // This scale makes ascent minus descent equal the baked size, the same measure the packer
        // uses for a positive font size, so metrics and glyphs agree.
        float scale = stbtt_ScaleForPixelHeight(&info, float(size));
        atlas->ascent = float(ascent) * scale;
        atlas->descent = float(descent) * scale;
        auto convert = [](const stbtt_packedchar& p) {
            return FontAtlas::Glyph{p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance};
        };
        atlas->glyphs.reserve(kCountLow + kCountHigh);
        for (const auto& p : low) atlas->glyphs.push_back(convert(p));
        for (const auto& p : high) atlas->glyphs.push_back(convert(p));
        return atlas;
    }
};

Font::~Font() = default;

// On a tie the smaller size stays, as only a strictly nearer one replaces it: 20 is 4 away from
// both 16 and 24 and gives 16. Anything above 96 uses the 96 atlas scaled up.
int Font::nearestBakedSize(float pixelSize) {
    int best = kBakedSizes.front();
    for (int s : kBakedSizes) {
        if (std::abs(float(s) - pixelSize) < std::abs(float(best) - pixelSize)) best = s;
    }
    return best;
}

std::unique_ptr<Font> Font::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the font '" + path + "'";
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    font->impl_ = std::make_unique<Impl>();
    Impl& im = *font->impl_;
    im.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file is turned away here, before stb_truetype reads from the buffer.
    int offset = im.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(im.data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&im.info, im.data.data(), offset)) {
        error = "'" + path + "' is not a TrueType font";
        return nullptr;
    }
    // Bake one size now so a font that cannot be packed fails here, not mid-frame.
    auto first = im.bake(kBakedSizes[2]);
    if (!first) {
        error = "cannot bake the glyphs of '" + path + "'";
        return nullptr;
    }
    // atlasFor() falls back to this entry with at(), so it has to exist in every font that load()
    // returns.
    im.atlases[first->pixelSize] = std::move(first);
    return font;
}

const FontAtlas& Font::atlasFor(float pixelSize) {
    int size = nearestBakedSize(pixelSize);
    auto& slot = impl_->atlases[size];
    if (!slot) slot = impl_->bake(size);
    // A size that did not fit in the largest atlas falls back to the one baked at load.
    if (!slot) return *impl_->atlases.at(kBakedSizes[2]);
    return *slot;
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many continuation bytes follow, with -1 for a byte that cannot
        // start a character. For C3 A9, one byte follows: the lead keeps 3, and 3 * 64 + 0x29
        // gives U+00E9.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
        if (extra < 0 || i + std::size_t(extra) >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1f) : extra == 2 ? (b & 0x0f) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((n & 0xc0) != 0x80) ok = false;
            c = (c << 6) | (n & 0x3f);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Steps over the lead byte only, so a good character behind a broken one survives: C3
            // 41 decodes to U+FFFD and 'A'.
            ++i;
            continue;
        }
        out.push_back(c);
        i += std::size_t(extra) + 1;
    }
    return out;
}

namespace {

// Gives at least one line, empty for empty text, and a trailing newline adds another empty one.
// Dropping '\r' makes a CRLF pair count as a single break.
std::vector<std::u32string> splitLines(std::string_view text) {
    std::vector<std::u32string> lines(1);
    for (char32_t c : decodeUtf8(text)) {
        if (c == U'\n') {
            lines.emplace_back();
        } else if (c != U'\r') {
            lines.back().push_back(c);
        }
    }
    return lines;
}

float lineWidth(const FontAtlas& atlas, const std::u32string& line, float scale) {
    float w = 0;
    for (char32_t c : line) w += atlas.glyph(c).advance;
    return w * scale;
}

}  // namespace

float Font::measure(std::string_view text, float pixelSize) {
    const FontAtlas& atlas = atlasFor(pixelSize);
    float scale = pixelSize / float(atlas.pixelSize);
    float widest = 0;
    for (const auto& line : splitLines(text)) widest = std::max(widest, lineWidth(atlas, line, scale));
    return widest;
}

const FontAtlas& Font::layout(std::string_view text, float pixelSize, const Rect& rect, Text::Align align,
                              std::vector<GlyphQuad>& out) {
    const FontAtlas& atlas = atlasFor(pixelSize);
    // Nothing is appended for such a size, but the caller still gets an atlas to refer to.
    if (pixelSize <= 0) return atlas;
    float scale = pixelSize / float(atlas.pixelSize);
    std::vector<std::u32string> lines = splitLines(text);
    float lineHeight = (atlas.ascent - atlas.descent) * scale;
    // Screen y grows upwards, so the block starts half its height above the rect's middle. Two
    // lines of 20 pixels in a rect from y 100 to 160 start at 130 + 20 = 150 and end at 110.
    float top = rect.y + rect.height * 0.5f + lineHeight * float(lines.size()) * 0.5f;
    float left = rect.x, right = rect.x + rect.width;
    float iw = 1.0f / float(atlas.width), ih = 1.0f / float(atlas.height);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u32string& line = lines[i];
        float w = lineWidth(atlas, line, scale);
        float pen = align == Text::Align::Left    ? left
                    : align == Text::Align::Right ? right - w
                                                  : left + (rect.width - w) * 0.5f;
        // Whole pixels for the pen and baseline keep glyphs drawn at their baked size crisp.
        pen = std::round(pen);
        float baseline = std::round(top - float(i) * lineHeight - atlas.ascent * scale);
        for (char32_t c : line) {
            const FontAtlas::Glyph& g = atlas.glyph(c);
            float x0 = pen + g.xoff * scale, x1 = pen + g.xoff2 * scale;
            // Glyph offsets count downwards from the baseline and the screen counts upwards, hence
            // the subtraction.
            float yTop = baseline - g.yoff * scale, yBottom = baseline - g.yoff2 * scale;
            pen += g.advance * scale;
            // The pen has already moved on, so glyphs without a visible box, such as spaces, and
            // those beyond the sides still take up their width. Leaving empty boxes out also keeps
            // the division below from dividing by zero.
            if (x1 <= x0 || yTop <= yBottom || x1 <= left || x0 >= right) continue;
            float u0 = float(g.x0) * iw, u1 = float(g.x1) * iw;
            // Cut at the rect's sides, moving the texture coordinates with the edge.
            float cx0 = std::max(x0, left), cx1 = std::min(x1, right);
            // Texture distance per screen pixel. A glyph from x 95 to 105 in a rect starting at
            // 100 loses its left half, and its u0 moves half way towards u1.
            float du = (u1 - u0) / (x1 - x0);
            GlyphQuad q;
            q.screen = {cx0, yBottom, cx1 - cx0, yTop - yBottom};
            q.uv0 = {u0 + (cx0 - x0) * du, float(g.y0) * ih};
            q.uv1 = {u0 + (cx1 - x0) * du, float(g.y1) * ih};
            out.push_back(q);
        }
    }
    return atlas;
}

}  // namespace kestrel::engine
