#include "engine/ui/UiRenderer.h"

#include "engine/core/Core.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/PictureTextures.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawing.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <unordered_map>

namespace kestrel::engine {

namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// How much of its colour a held button keeps.
constexpr float kPressedShade = 0.7f;

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
flat out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Mode 0: plain colour; 1: tinted picture; 2: glyph coverage. A run binds one texture, the
// picture or the glyph atlas, and it is sampled every time so that sampling stays in uniform
// control flow: a software rasteriser pays for each texture read on every pixel.
constexpr const char* kFragmentShader = R"(#version 330 core
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
flat in float vMode;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    vec4 c = vColor;
    if (vMode > 1.5) c.a *= texel.r;
    else if (vMode > 0.5) c *= texel;
    fragColor = c;
}
)";

struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
    float mode;
};

enum Mode { kColour = 0, kPicture = 1, kGlyphs = 2 };

bool hasLayout(const GameObject& g) { return g.getComponent<RectTransform>() || g.getComponent<Canvas>(); }

/// A canvas with no layout above it; one nested in another canvas's tree draws as part of it.
/// The point on the rect's edge seen from its centre at `angle` (radians clockwise from 12 o'clock),
/// taken in the rect's own square space so that the corners sit at the eighths of a turn.
Vec2 edgePoint(const Rect& r, float angle) {
    Vec2 d(std::sin(angle), std::cos(angle));
    float m = std::max(std::abs(d.x), std::abs(d.y));
    return r.center() + d / m * (r.size() * 0.5f);
}

}  // namespace

std::vector<Vec2> radialFillTriangles(const Rect& rect, float amount) {
    std::vector<Vec2> out;
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return out;
    constexpr float kEighth = std::numbers::pi_v<float> / 4.0f;
    float end = amount * 2.0f * std::numbers::pi_v<float>;
    Vec2 c = rect.center();
    // Each eighth runs along one straight stretch of edge, so one triangle covers it exactly.
    for (int i = 0; i < 8; ++i) {
        float a0 = float(i) * kEighth;
        if (a0 >= end) break;
        float a1 = std::min(float(i + 1) * kEighth, end);
        out.push_back(c);
        out.push_back(edgePoint(rect, a0));
        out.push_back(edgePoint(rect, a1));
    }
    return out;
}

Rect layoutFieldLine(Font& font, std::string_view text, std::size_t caret, const Rect& inner, float pixelSize,
                     float caretWidth, std::vector<GlyphQuad>& out) {
    const FontAtlas& atlas = font.atlasFor(pixelSize);
    const float lineHeight = (atlas.ascent - atlas.descent) * (pixelSize / float(atlas.pixelSize));
    caret = std::min(caret, text.size());
    // Whole pixels, as the layout puts its pen, so the caret lands where the glyphs do.
    float left = std::round(inner.x);
    float caretX = left + font.measure(text.substr(0, caret), pixelSize);
    const float right = inner.max().x - caretWidth;
    if (caretX > right) {
        float shift = std::ceil(caretX - right);
        left -= shift;
        caretX -= shift;
    }
    std::size_t first = out.size();
    font.layout(text, pixelSize, {left, inner.y, std::max(inner.max().x - left, 0.0f), inner.height}, Text::Align::Left,
                out);
    // The layout cut its rect's sides; scrolled text also needs cutting at the field's left.
    std::size_t kept = first;
    for (std::size_t i = first; i < out.size(); ++i) {
        GlyphQuad q = out[i];
        if (q.screen.max().x <= inner.x) continue;
        if (q.screen.x < inner.x) {
            float du = (q.uv1.x - q.uv0.x) / q.screen.width;
            q.uv0.x += (inner.x - q.screen.x) * du;
            q.screen.width = q.screen.max().x - inner.x;
            q.screen.x = inner.x;
        }
        out[kept++] = q;
    }
    out.resize(kept);
    return {caretX, inner.y + (inner.height - lineHeight) * 0.5f, caretWidth, lineHeight};
}

struct UiRenderer::Impl {
    struct Batch {
        GLint first = 0;
        GLsizei count = 0;
        GLuint picture = 0;  // 0: not needed yet
        GLuint glyphs = 0;
    };

    bool ready = false;
    GLuint program = 0, vao = 0, vbo = 0, white = 0;
    GLint screenUniform = -1;
    std::size_t bufferCapacity = 0;
    std::unique_ptr<Font> regular, bold;
    PictureTextures pictures{false};
    std::unordered_map<const FontAtlas*, GLuint> atlases;
    std::vector<Vertex> vertices;
    std::vector<Batch> batches;
    std::vector<GlyphQuad> glyphScratch;
    int drawCalls = 0;

    ~Impl() {
        if (!ready) return;
        for (auto& [key, t] : atlases) glDeleteTextures(1, &t);
        glDeleteTextures(1, &white);
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(program);
    }

    GLuint atlasTexture(const FontAtlas& atlas) {
        GLuint& t = atlases[&atlas];
        if (!t) t = makeGlyphTexture(atlas);
        return t;
    }

    /// The run the next triangles go into: the current one unless it needs another texture (a
    /// run holds a picture or a glyph atlas, never both).
    Batch& batchFor(GLuint picture, GLuint glyphs) {
        if (!batches.empty()) {
            Batch& b = batches.back();
            bool pictureFits = !picture || !b.picture || b.picture == picture;
            bool glyphsFit = !glyphs || !b.glyphs || b.glyphs == glyphs;
            bool oneTexture = !((picture || b.picture) && (glyphs || b.glyphs));
            if (pictureFits && glyphsFit && oneTexture) {
                if (picture) b.picture = picture;
                if (glyphs) b.glyphs = glyphs;
                return b;
            }
        }
        Batch b;
        b.first = GLint(vertices.size());
        b.picture = picture;
        b.glyphs = glyphs;
        batches.push_back(b);
        return batches.back();
    }

    void vertex(Batch& b, Vec2 p, Vec2 uv, const Vec4& c, Mode mode) {
        vertices.push_back({p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a, float(mode)});
        ++b.count;
    }

    /// A screen-space quad; `uv0` at its top-left, `uv1` at its bottom-right.
    void quad(const Rect& r, Vec2 uv0, Vec2 uv1, const Vec4& c, Mode mode, GLuint picture, GLuint glyphs) {
        Batch& b = batchFor(picture, glyphs);
        Vec2 p0 = r.min(), p1 = r.max();
        vertex(b, {p0.x, p0.y}, {uv0.x, uv1.y}, c, mode);
        vertex(b, {p1.x, p0.y}, {uv1.x, uv1.y}, c, mode);
        vertex(b, {p1.x, p1.y}, {uv1.x, uv0.y}, c, mode);
        vertex(b, {p0.x, p0.y}, {uv0.x, uv1.y}, c, mode);
        vertex(b, {p1.x, p1.y}, {uv1.x, uv0.y}, c, mode);
        vertex(b, {p0.x, p1.y}, {uv0.x, uv0.y}, c, mode);
    }

    void drawImage(const Image& image, const Rect& r, Vec4 color) {
        GLuint picture = pictures.textureFor(image.sprite);
        Mode mode = picture ? kPicture : kColour;
        float fill = image.fillAmount();
        // Picture rows run top to bottom: v = 0 is the rect's top edge.
        auto uvAt = [&](Vec2 p) { return Vec2((p.x - r.x) / r.width, 1.0f - (p.y - r.y) / r.height); };
        switch (image.fillMethod) {
            case Image::FillMethod::None: quad(r, {0, 0}, {1, 1}, color, mode, picture, 0); break;
            case Image::FillMethod::Horizontal:
                if (fill > 0) quad({r.x, r.y, r.width * fill, r.height}, {0, 0}, {fill, 1}, color, mode, picture, 0);
                break;
            case Image::FillMethod::Vertical:
                if (fill > 0)
                    quad({r.x, r.y, r.width, r.height * fill}, {0, 1 - fill}, {1, 1}, color, mode, picture, 0);
                break;
            case Image::FillMethod::Radial360: {
                std::vector<Vec2> fan = radialFillTriangles(r, fill);
                if (fan.empty()) break;
                Batch& b = batchFor(picture, 0);
                for (Vec2 p : fan) vertex(b, p, uvAt(p), color, mode);
                break;
            }
        }
    }

    void drawText(const Text& text, const RectFrame& frame, const Rect& r, const Vec4& color) {
        if (text.text.empty()) return;
        Font* font = text.bold && bold ? bold.get() : regular.get();
        // The element's own scale counts, so scaled-up labels stay sharp.
        float pixelSize = text.fontSize * std::abs(frame.unit.y);
        if (pixelSize < 1.0f) return;
        glyphScratch.clear();
        const FontAtlas& atlas = font->layout(text.text, pixelSize, r, text.alignment, glyphScratch);
        if (glyphScratch.empty()) return;
        GLuint glyphs = atlasTexture(atlas);
        // A dark outline round the whole line first, so it never covers a neighbouring glyph and
        // the text reads over bright sky and dark ground alike: the glyphs again, shifted a pixel
        // or two each way, heavier towards the lower right like a shadow.
        const float offset = std::clamp(std::round(pixelSize / 24.0f), 1.0f, 2.0f);
        static constexpr Vec2 kAround[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        for (Vec2 d : kAround) {
            const Vec4 outline(0.0f, 0.0f, 0.0f, color.a * (d.x > 0 && d.y < 0 ? 0.7f : 0.4f));
            for (const GlyphQuad& q : glyphScratch) {
                Rect s = q.screen;
                s.x += d.x * offset;
                s.y += d.y * offset;
                quad(s, q.uv0, q.uv1, outline, kGlyphs, 0, glyphs);
            }
        }
        for (const GlyphQuad& q : glyphScratch) quad(q.screen, q.uv0, q.uv1, color, kGlyphs, 0, glyphs);
    }

    void glyphRun(const FontAtlas& atlas, const Vec4& color) {
        if (glyphScratch.empty()) return;
        GLuint glyphs = atlasTexture(atlas);
        for (const GlyphQuad& q : glyphScratch) quad(q.screen, q.uv0, q.uv1, color, kGlyphs, 0, glyphs);
    }

    void drawField(InputField& field, const RectFrame& frame, const Rect& r, const Vec4& color) {
        float pixelSize = field.fontSize * std::abs(frame.unit.y);
        if (pixelSize < 1.0f) return;
        float pad = field.padding * std::abs(frame.unit.x);
        Rect inner{r.x + pad, r.y, r.width - 2.0f * pad, r.height};
        if (inner.width <= 0.0f) return;
        glyphScratch.clear();
        std::vector<InputField::CaretStop>& stops = field.drawnCaretStops();
        stops.clear();
        if (field.text().empty() && !field.isFocused()) {
            if (field.placeholder.empty()) return;
            const FontAtlas& atlas =
                regular->layout(field.placeholder, pixelSize, inner, Text::Align::Left, glyphScratch);
            glyphRun(atlas, field.placeholderColor);
            return;
        }
        float caretWidth = std::max(1.0f, std::round(2.0f * std::abs(frame.unit.x)));
        Rect caret =
            layoutFieldLine(*regular, field.text(), field.caretPosition(), inner, pixelSize, caretWidth, glyphScratch);
        // Every character boundary's place on screen, for a press to put the caret at.
        const std::string& text = field.text();
        const float left =
            caret.x - regular->measure(std::string_view(text).substr(0, field.caretPosition()), pixelSize);
        for (std::size_t b = 0; b <= text.size(); ++b) {
            if (b < text.size() && (static_cast<unsigned char>(text[b]) & 0xC0) == 0x80) continue;
            stops.push_back({left + regular->measure(std::string_view(text).substr(0, b), pixelSize), b});
        }
        glyphRun(regular->atlasFor(pixelSize), color);
        if (field.caretVisible()) quad(caret, {0, 0}, {1, 1}, color, kColour, 0, 0);
    }

    void drawGraphics(GameObject& g, const Rect& r, const RectFrame& frame) {
        if (r.width <= 0.0f || r.height <= 0.0f) return;
        auto* button = g.getComponent<Button>();
        bool held = button && button->pressed() && button->interactable && button->isActiveAndEnabled();
        for (Graphic* graphic : g.getComponents<Graphic>()) {
            if (!graphic->isActiveAndEnabled()) continue;
            Vec4 color = graphic->color;
            if (color.a <= 0.0f) continue;
            if (held) color = Vec4(Vec3(color) * kPressedShade, color.a);
            if (auto* image = dynamic_cast<Image*>(graphic)) {
                drawImage(*image, r, color);
            } else if (auto* text = dynamic_cast<Text*>(graphic)) {
                drawText(*text, frame, r, color);
            } else if (auto* field = dynamic_cast<InputField*>(graphic)) {
                drawField(*field, frame, r, color);
            } else if (auto* raw = dynamic_cast<RawImage*>(graphic)) {
                // A render texture keeps its rows bottom to top: v runs upwards.
                GLuint picture = raw->texture ? raw->texture->colorTexture() : 0;
                if (picture) quad(r, {0, 1}, {1, 0}, color, kPicture, picture, 0);
            }
        }
    }

    /// Walks a canvas tree in drawing order, placing each element from its parent's frame as
    /// the event system does, so what is drawn on top is what takes the press.
    void collect(GameObject& g, const RectFrame& parentFrame, bool root) {
        if (!g.activeInHierarchy() || g.destroyPending()) return;
        RectFrame frame = parentFrame;
        if (hasLayout(g)) {
            const RectTransform* rt = g.getComponent<RectTransform>();
            frame = root || !rt ? RectFrame::cover(parentFrame, rt ? rt->pivot : Vec2(0.5f))
                                : RectFrame::place(parentFrame, *rt);
            drawGraphics(g, frame.screen(), frame);
        }
        for (Transform* child : g.transform().children()) collect(child->gameObject(), frame, false);
    }

    void draw(int width, int height) {
        drawCalls = 0;
        if (vertices.empty()) return;
        GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE);
        GLboolean blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        blendUiOver();

        glUseProgram(program);
        glUniform2f(screenUniform, float(width), float(height));
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        streamUiVertices(vertices.data(), vertices.size() * sizeof(Vertex), bufferCapacity);

        GLuint bound = 0;
        glActiveTexture(GL_TEXTURE0);
        for (const Batch& b : batches) {
            if (!b.count) continue;
            const GLuint texture = b.picture ? b.picture : b.glyphs ? b.glyphs : white;
            if (texture != bound) {
                glBindTexture(GL_TEXTURE_2D, texture);
                bound = texture;
            }
            glDrawArrays(GL_TRIANGLES, b.first, b.count);
            ++drawCalls;
        }

        glBindVertexArray(0);
        glUseProgram(0);
        glActiveTexture(GL_TEXTURE0);
        // The 3D pass finds the state it left.
        if (depth) glEnable(GL_DEPTH_TEST);
        if (cull) glEnable(GL_CULL_FACE);
        if (!blend) glDisable(GL_BLEND);
        if (scissor) glEnable(GL_SCISSOR_TEST);
    }
};

UiRenderer::UiRenderer() : impl_(std::make_unique<Impl>()) {}
UiRenderer::~UiRenderer() = default;

int UiRenderer::drawCalls() const { return impl_->drawCalls; }

bool UiRenderer::init(std::string& error) {
    Impl& im = *impl_;
    if (im.ready) return true;
    im.regular = Font::load(kRegularFont, error);
    if (!im.regular) return false;
    std::string boldError;
    im.bold = Font::load(kBoldFont, boldError);
    if (!im.bold) Log::warning("UI: {}; bold text uses the regular face", boldError);

    im.program = buildUiProgram(kVertexShader, kFragmentShader, "UI", error);
    if (!im.program) return false;
    im.screenUniform = glGetUniformLocation(im.program, "uScreen");
    glUseProgram(im.program);
    glUniform1i(glGetUniformLocation(im.program, "uTexture"), 0);
    glUseProgram(0);

    makeUiVertexArray(im.vao, im.vbo, sizeof(Vertex),
                      {{0, 2, offsetof(Vertex, x)},
                       {1, 2, offsetof(Vertex, u)},
                       {2, 4, offsetof(Vertex, r)},
                       {3, 1, offsetof(Vertex, mode)}});

    const std::uint8_t white[4] = {255, 255, 255, 255};
    im.white = makeClampedTexture(1, 1, GL_RGBA8, GL_RGBA, white);
    glBindTexture(GL_TEXTURE_2D, 0);
    im.ready = true;
    return true;
}

void UiRenderer::render(int width, int height) {
    Impl& im = *impl_;
    im.drawCalls = 0;
    if (!im.ready || width <= 0 || height <= 0 || !Core::exists()) return;
    const std::vector<Canvas*> canvases = Canvas::rootCanvases();
    im.vertices.clear();
    im.batches.clear();
    RectFrame screen = RectFrame::screenFrame(width, height);
    for (Canvas* c : canvases) im.collect(c->gameObject(), screen, true);
    im.draw(width, height);
    im.pictures.dropUnused();
}

}  // namespace kestrel::engine
