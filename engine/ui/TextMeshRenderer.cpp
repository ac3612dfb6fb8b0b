/*
 * Draws the world's text meshes for one camera in a single batch. Once init() has succeeded,
 * draw() filters the enabled meshes by layer, distance and frustum, takes each line's cached glyph
 * layout, and appends world-space triangles to one vertex list. That list is then streamed to the
 * GPU and drawn with depth testing against the scene. Both init() and draw() need a current GL
 * context.
 */
#include "engine/ui/TextMeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Visibility.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/UiDrawing.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace kestrel::engine {

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Glyphs come from the atlas baked at this size, sharp up close at any window size.
constexpr float kPixelSize = 48.0f;

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The atlas's red channel is glyph coverage and scales the alpha; nearly invisible fragments are
// dropped.
constexpr const char* kFragmentShader = R"(#version 330 core
uniform sampler2D uGlyphs;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float coverage = texture(uGlyphs, vUv).r;
    if (coverage * vColor.a <= 0.01) discard;
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// The member order must match the attribute offsets given in init(), and the float counts the
// shader's vec3, vec2 and vec4.
struct Vertex {
    float x, y, z, u, v;
    float r, g, b, a;
};

}  // namespace

struct TextMeshRenderer::Impl {
    // A line's glyphs in its own plane, in line heights, centred on its origin.
    struct Layout {
        std::string text;
        std::vector<GlyphQuad> quads;  // screen = x, y, width, height in line heights
        float halfWidth = 0.0f;
    };

    bool ready = false;
    GLuint program = 0, vao = 0, vbo = 0, atlasTexture = 0;
    GLint viewProjection = -1;
    std::size_t capacity = 0;
    std::unique_ptr<Font> font;
    // Points into font, so it is valid only while that font lives.
    const FontAtlas* atlas = nullptr;
    // Keyed by mesh address; layoutOf() compares the text too, so a changed string is laid out
    // again.
    std::unordered_map<const TextMesh*, Layout> layouts;
    std::vector<Vertex> vertices;
    std::vector<GlyphQuad> scratch;
    int lines = 0;

    // Until init() has succeeded this makes no GL calls.
    ~Impl() {
        if (!ready) return;
        glDeleteTextures(1, &atlasTexture);
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
        glDeleteProgram(program);
    }

    const Layout& layoutOf(const TextMesh& mesh) {
        Layout& l = layouts[&mesh];
        // The quads are reused while the text is unchanged. Size and colour are applied in draw(),
        // so changing them needs no new layout.
        if (l.text == mesh.text && (!l.quads.empty() || l.text.empty())) return l;
        l.text = mesh.text;
        l.quads.clear();
        scratch.clear();
        const float lineHeight = atlas->ascent - atlas->descent;
        const float width = font->measure(mesh.text, kPixelSize) + 4.0f;
        // The rectangle is centred on zero, which puts the middle of the line at the object's
        // origin.
        font->layout(mesh.text, kPixelSize, Rect{-0.5f * width, -0.5f * lineHeight, width, lineHeight},
                     Text::Align::Center, scratch);
        // Dividing by the line height makes the layout independent of the baked size: a width of
        // 200 with line height 50 becomes 4, so halfWidth is 2.
        for (GlyphQuad q : scratch) {
            q.screen = Rect{q.screen.x / lineHeight, q.screen.y / lineHeight, q.screen.width / lineHeight,
                            q.screen.height / lineHeight};
            l.quads.push_back(q);
        }
        l.halfWidth = 0.5f * width / lineHeight;
        return l;
    }

    // Appends two triangles for one glyph, transformed to world space here so that lines with
    // different poses share one draw call. lift is the offset along the object's Z, in line
    // heights.
    void quad(const Mat4& model, const Rect& r, Vec2 uv0, Vec2 uv1, const Vec4& c, float lift) {
        auto corner = [&](float x, float y, float u, float v) {
            const Vec3 p = Vec3(model * Vec4(x, y, lift, 1.0f));
            vertices.push_back({p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
        };
        const Vec2 p0 = r.min(), p1 = r.max();
        // The bottom corners take uv1.y and the top ones uv0.y, because uv0 belongs to the glyph's
        // top edge.
        corner(p0.x, p0.y, uv0.x, uv1.y);
        corner(p1.x, p0.y, uv1.x, uv1.y);
        corner(p1.x, p1.y, uv1.x, uv0.y);
        corner(p0.x, p0.y, uv0.x, uv1.y);
        corner(p1.x, p1.y, uv1.x, uv0.y);
        corner(p0.x, p1.y, uv0.x, uv0.y);
    }
};

TextMeshRenderer::TextMeshRenderer() : impl_(std::make_unique<Impl>()) {}
TextMeshRenderer::~TextMeshRenderer() = default;

int TextMeshRenderer::lastLines() const { return impl_->lines; }

bool TextMeshRenderer::init(std::string& error) {
    Impl& im = *impl_;
    // ready is set last, so a failed init() can be tried again and a repeated call after success
    // does nothing.
    if (im.ready) return true;
    im.font = Font::load(kFont, error);
    if (!im.font) return false;
    im.atlas = &im.font->atlasFor(kPixelSize);
    im.program = buildUiProgram(kVertexShader, kFragmentShader, "Text mesh", error);
    if (!im.program) return false;
    im.viewProjection = glGetUniformLocation(im.program, "uViewProjection");
    glUseProgram(im.program);
    // A sampler uniform stays with its program, so setting it once is enough; unit 0 matches the
    // GL_TEXTURE0 bound in draw().
    glUniform1i(glGetUniformLocation(im.program, "uGlyphs"), 0);
    glUseProgram(0);
    makeUiVertexArray(im.vao, im.vbo, sizeof(Vertex),
                      {{0, 3, offsetof(Vertex, x)}, {1, 2, offsetof(Vertex, u)}, {2, 4, offsetof(Vertex, r)}});
    im.atlasTexture = makeGlyphTexture(*im.atlas);
    glBindTexture(GL_TEXTURE_2D, 0);
    im.ready = true;
    return true;
}

// Returns 1 when the batch was drawn and 0 when there was nothing to draw; lastLines() gives the
// number of lines in it.
int TextMeshRenderer::draw(const Camera& camera, const Mat4& view, const Mat4& projection, int width, int height) {
    Impl& im = *impl_;
    im.lines = 0;
    if (!im.ready || width <= 0 || height <= 0) return 0;
    const std::vector<TextMesh*>& all = TextMesh::enabledTextMeshes();
    if (all.empty()) return 0;
    const float aspect = float(width) / float(height);
    const Vec3 eye = camera.transform().position();
    const Vec3 ahead = math::normalized(camera.transform().forward());
    im.vertices.clear();
    for (const TextMesh* mesh : all) {
        if (mesh->text.empty() || !mesh->isActiveAndEnabled()) continue;
        const GameObject& g = mesh->gameObject();
        // Layer n is tested as bit n of the mask: layer 3 needs the bit with value 8.
        if (!(camera.cullingMask & (1u << std::uint32_t(g.layer())))) continue;
        const Vec3 at = mesh->transform().position();
        const float reach = std::min(mesh->maxDistance, camera.farClipPlane);
        if (math::distance(at, eye) > reach) continue;
        const Impl::Layout& layout = im.layoutOf(*mesh);
        float size = mesh->characterSize;
        if (mesh->minPixelHeight > 0.0f && !camera.orthographic) {
            // Depth runs along the view direction, not straight to the eye. The near plane is its
            // lower bound, for text beside or behind the camera.
            const float depth = std::max(math::dot(at - eye, ahead), camera.nearClipPlane);
            const float pixelsPerUnit =
                float(height) / (2.0f * depth * std::tan(0.5f * math::kDeg2Rad * camera.fieldOfView));
            // With height 720, a 60 degree field of view and depth 50, a unit covers about 12.5
            // pixels, so a 12 pixel minimum raises a size of 0.3 to about 0.96.
            size = std::max(size, mesh->minPixelHeight / pixelsPerUnit);
        }
        // At least half a line height, so that short texts still get a box as tall as the line.
        // With halfWidth 2 and size 0.3 the cube's side is 1.2.
        const float half = std::max(layout.halfWidth, 0.5f) * size;
        Bounds box;
        box.center = at;
        box.size = Vec3(2.0f * half);
        if (!VisibilitySystem::inFrustum(camera, box, aspect)) continue;
        // The text plane under the object's pose, scaled to line heights; drawn from its back
        // (+Z away from the viewer), so x runs to the viewer's right.
        const Mat4 model = mesh->transform().localToWorldMatrix() * glm::scale(Mat4(1.0f), Vec3(size));
        const float shadow = 0.06f;
        const Vec4 dark(0.0f, 0.0f, 0.0f, 0.75f * mesh->color.a);
        // The shadow goes in before the text, shifted right and down and lifted away from the
        // viewer. With depth writes off, this order is what puts the text on top.
        for (const GlyphQuad& q : layout.quads) {
            Rect r = q.screen;
            r.x += shadow;
            r.y -= shadow;
            im.quad(model, r, q.uv0, q.uv1, dark, 0.02f);
        }
        for (const GlyphQuad& q : layout.quads) im.quad(model, q.screen, q.uv0, q.uv1, mesh->color, 0.0f);
        ++im.lines;
    }
    if (im.vertices.empty()) return 0;

    // Culling, blending and depth writes are remembered here so they can be put back after the
    // draw.
    const GLboolean cull = glIsEnabled(GL_CULL_FACE), blend = glIsEnabled(GL_BLEND);
    GLboolean depthWrites = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Depth is tested but not written, so the scene hides the text while the transparent parts of
    // glyph quads hide nothing behind them.
    glDepthMask(GL_FALSE);
    // Without culling, the triangles' winding does not matter and a line seen from its other side
    // still appears, mirrored.
    glDisable(GL_CULL_FACE);
    blendUiOver();
    glUseProgram(im.program);
    const Mat4 vp = projection * view;
    // glm matrices are column-major as GL expects, hence no transpose.
    glUniformMatrix4fv(im.viewProjection, 1, GL_FALSE, &vp[0][0]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, im.atlasTexture);
    glBindVertexArray(im.vao);
    glBindBuffer(GL_ARRAY_BUFFER, im.vbo);
    streamUiVertices(im.vertices.data(), im.vertices.size() * sizeof(Vertex), im.capacity);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(im.vertices.size()));
    glBindVertexArray(0);
    glUseProgram(0);
    glDepthFunc(GL_LESS);
    glDepthMask(depthWrites);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
    return 1;
}

}  // namespace kestrel::engine
