#include "engine/render/EffectsRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PictureTextures.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/Visibility.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace kestrel::engine {

namespace {

constexpr const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uView;
uniform mat4 uProjection;
out vec2 vCorner;
out vec4 vColor;
out float vDepth;
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    vec4 v = uView * vec4(aPosition, 1.0);
    vDepth = v.z;
    vCorner = aCorner;
    vColor = aColor;
#ifdef TEXTURED
    vUv = aUv;
#endif
    gl_Position = uProjection * v;
}
)";

// A soft round spot (a ribbon's corner runs across its width only, so it is soft at the edges).
// Fog goes by view depth as in the opaque pass; an additive effect fades out in it instead of
// taking the fog's colour, which would light it up.
constexpr const char* kFragmentSource = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in float vDepth;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
uniform vec4 uFogColor;
uniform vec2 uFogRange;
uniform float uFogOn;
uniform float uAdditive;
out vec4 fragColor;
void main() {
    float soft = clamp(1.0 - dot(vCorner, vCorner), 0.0, 1.0);
    vec4 c = vec4(vColor.rgb, vColor.a * soft);
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
#endif
    if (c.a <= 0.003) discard;
    if (uFogOn > 0.5) {
        float f = clamp((vDepth - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
        if (uAdditive > 0.5) c.rgb *= 1.0 - f;
        else c.rgb = mix(c.rgb, uFogColor.rgb, f);
    }
    fragColor = c;
}
)";

float viewDepth(const Mat4& view, const Vec3& p) {
    return view[0][2] * p.x + view[1][2] * p.y + view[2][2] * p.z + view[3][2];
}

void put(float* dst, const Vec3& v) {
    dst[0] = v.x;
    dst[1] = v.y;
    dst[2] = v.z;
}

void put(float* dst, const Vec4& v) {
    dst[0] = v.x;
    dst[1] = v.y;
    dst[2] = v.z;
    dst[3] = v.w;
}

// Both variants share the vertex layout; the plain one leaves the picture coordinates alone.
constexpr const char* kVersion = "#version 330 core\n";
constexpr const char* kTexturedHeader = "#version 330 core\n#define TEXTURED\n";

std::string withHeader(const char* header, const char* source) {
    // The sources start with their own #version line; the header replaces it.
    std::string body(source);
    body.erase(0, body.find('\n') + 1);
    return header + body;
}

}  // namespace

EffectsRenderer::EffectsRenderer() = default;

EffectsRenderer::~EffectsRenderer() {
    // Handles of a context that is gone went with it.
    if (ready_ && context_ == gl::currentContext()) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
    }
    shader_.reset();
    textured_.reset();
}

bool EffectsRenderer::init(std::string& error) {
    if (ready_) return true;
    shader_ = std::make_unique<Shader>();
    textured_ = std::make_unique<Shader>();
    if (!shader_->build(withHeader(kVersion, kVertexSource), withHeader(kVersion, kFragmentSource), error) ||
        !textured_->build(withHeader(kTexturedHeader, kVertexSource), withHeader(kTexturedHeader, kFragmentSource),
                          error)) {
        shader_.reset();
        textured_.reset();
        return false;
    }
    context_ = gl::currentContext();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, corner)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    ready_ = true;
    return true;
}

void EffectsRenderer::ensureIndices(std::size_t quads) {
    if (quads <= indexQuads_) return;
    // Grows rarely and by doubling; the pattern is the same for every batch (base vertex differs).
    const std::size_t n = std::max(quads, std::max<std::size_t>(256, indexQuads_ * 2));
    indices_.resize(n * 6);
    for (std::size_t q = 0; q < n; ++q) {
        const auto v = std::uint32_t(q * 4);
        std::uint32_t* i = &indices_[q * 6];
        i[0] = v;
        i[1] = v + 1;
        i[2] = v + 2;
        i[3] = v;
        i[4] = v + 2;
        i[5] = v + 3;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
                 GL_STATIC_DRAW);
    indexQuads_ = n;
}

void EffectsRenderer::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec4& ca, const Vec4& cb,
                           const Vec4& cc, const Vec4& cd, bool ribbon, float u0, float u1, float v1) {
    // Corners a, b, c, d go round the quad; a ribbon's run along it, so only the width is soft.
    // A ribbon's a and b sit at u0 (its older end), c and d at u1; a and d along v 0, b and c at v1.
    static constexpr float kSpot[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    static constexpr float kStrip[4][2] = {{0, -1}, {0, 1}, {0, 1}, {0, -1}};
    const Vec3* p[4] = {&a, &b, &c, &d};
    const Vec4* col[4] = {&ca, &cb, &cc, &cd};
    const float us[4] = {u0, u0, u1, u1}, vs[4] = {0.0f, v1, v1, 0.0f};
    for (int k = 0; k < 4; ++k) {
        Vertex& v = vertices_.emplace_back();
        put(v.position, *p[k]);
        v.corner[0] = ribbon ? kStrip[k][0] : kSpot[k][0];
        v.corner[1] = ribbon ? kStrip[k][1] : kSpot[k][1];
        put(v.color, *col[k]);
        v.uv[0] = us[k];
        v.uv[1] = vs[k];
    }
}

void EffectsRenderer::addParticles(const ParticleSystem& system, const Mat4& view, const Vec3& eye, bool orthographic) {
    const std::vector<ParticleSystem::Particle>& ps = system.particles();
    const bool local = system.simulationSpace == SimulationSpace::Local;
    const Mat4& model = system.transform().localToWorldMatrix();
    const Mat4 modelTurn = local ? Mat4(glm::mat3(model)) : Mat4(1.0f);
    const Vec3 right = glm::normalize(Vec3(view[0][0], view[1][0], view[2][0]));
    const Vec3 up = glm::normalize(Vec3(view[0][1], view[1][1], view[2][1]));
    const Vec3 ahead = glm::normalize(Vec3(view[0][2], view[1][2], view[2][2]));

    // Alpha blending needs the far particles first; additive light adds up in any order.
    order_.clear();
    for (std::size_t i = 0; i < ps.size(); ++i) {
        const Vec3 w = local ? Vec3(model * Vec4(ps[i].position, 1.0f)) : ps[i].position;
        order_.emplace_back(system.blend == EffectBlend::Alpha ? viewDepth(view, w) : 0.0f, std::uint32_t(i));
    }
    if (system.blend == EffectBlend::Alpha) {
        std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
    }

    Batch batch{viewDepth(view, system.bounds().center), std::uint32_t(vertices_.size()), 0, system.blend};
    for (const auto& [depth, index] : order_) {
        const ParticleSystem::Particle& p = ps[index];
        const Vec3 centre = local ? Vec3(model * Vec4(p.position, 1.0f)) : p.position;
        const float half = 0.5f * system.sizeOf(p);
        if (half <= 0.0f) continue;
        const Vec4 color = system.colorOf(p);
        if (color.a <= 0.0f) continue;
        Vec3 along = right * half;
        Vec3 across = up * half;
        if (system.horizontal) {
            along = Vec3(half, 0.0f, 0.0f);
            across = Vec3(0.0f, 0.0f, half);
        } else if (system.velocityStretch > 0.0f) {
            // Stretched along the motion as seen from the eye.
            const Vec3 v = local ? Vec3(modelTurn * Vec4(p.velocity, 0.0f)) : p.velocity;
            const Vec3 facing = orthographic ? ahead : glm::normalize(centre - eye);
            const Vec3 onScreen = v - facing * glm::dot(v, facing);
            const float speed = glm::length(onScreen);
            if (speed > 1e-4f) {
                const Vec3 dir = onScreen / speed;
                along = dir * (half + 0.5f * system.velocityStretch * speed);
                across = glm::normalize(glm::cross(facing, dir)) * half;
            }
        }
        quad(centre - along - across, centre + along - across, centre + along + across, centre - along + across, color,
             color, color, color, false);
        ++batch.quads;
    }
    if (batch.quads == 0) return;
    stats_.particles += batch.quads;
    batches_.push_back(batch);
}

void EffectsRenderer::addTrail(const TrailRenderer& trail, const Mat4& view, const Vec3& eye, bool orthographic) {
    ribbon_.clear();
    for (const TrailRenderer::Point& p : trail.points()) {
        ribbon_.push_back({p.position, trail.ageOf(p), Vec3(0.0f), 0.0f});
    }
    if (trail.emitting && trail.gameObject().activeInHierarchy()) {
        const Vec3 head = trail.transform().position();
        if (ribbon_.empty() || glm::distance(ribbon_.back().position, head) > 1e-4f) {
            ribbon_.push_back({head, 0.0f, Vec3(0.0f), 0.0f});
        }
    }
    if (ribbon_.size() < 2) return;
    const bool flat = trail.alignment == TrailAlignment::Flat;
    const Vec3 ahead = glm::normalize(Vec3(view[0][2], view[1][2], view[2][2]));
    Vec3 lastSide = flat ? math::kRight : glm::normalize(Vec3(view[0][1], view[1][1], view[2][1]));
    const std::size_t n = ribbon_.size();
    Vec3 lo = ribbon_.front().position, hi = lo;
    for (std::size_t i = 0; i < n; ++i) {
        RibbonPoint& r = ribbon_[i];
        lo = glm::min(lo, r.position);
        hi = glm::max(hi, r.position);
        if (i > 0) r.along = ribbon_[i - 1].along + glm::distance(ribbon_[i - 1].position, r.position);
        const Vec3 tangent = ribbon_[std::min(i + 1, n - 1)].position - ribbon_[i > 0 ? i - 1 : 0].position;
        // Lying flat, the ribbon faces up; otherwise it turns to the eye.
        const Vec3 facing = flat ? math::kUp : (orthographic ? ahead : r.position - eye);
        Vec3 side = glm::cross(tangent, facing);
        const float len = glm::length(side);
        // Seen end on, the last good direction stands in.
        side = len > 1e-6f ? side / len : lastSide;
        lastSide = side;
        r.side = side * (0.5f * std::max(0.0f, trail.widthAt(r.age)));
    }
    // The picture stretches once over the ribbon's length (u 0 at its oldest point, 1 at the
    // object), times the texture scale.
    const Material* look = trail.material.get();
    const unsigned texture = look && look->texture && pictures_ ? pictures_->textureFor(look->texture) : 0;
    const Vec2 scale = look ? look->textureScale : Vec2(1.0f);
    const float length = ribbon_.back().along;
    const float uPerUnit = length > 1e-6f ? scale.x / length : 0.0f;
    Batch batch{viewDepth(view, (lo + hi) * 0.5f), std::uint32_t(vertices_.size()), 0, trail.blend, texture};
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const RibbonPoint& a = ribbon_[i];
        const RibbonPoint& b = ribbon_[i + 1];
        const Vec4 ca = trail.colorAt(a.age), cb = trail.colorAt(b.age);
        quad(a.position - a.side, a.position + a.side, b.position + b.side, b.position - b.side, ca, ca, cb, cb, true,
             a.along * uPerUnit, b.along * uPerUnit, scale.y);
        ++batch.quads;
    }
    stats_.trailSegments += batch.quads;
    batches_.push_back(batch);
}

void EffectsRenderer::draw(const Camera& camera, const Mat4& view, const Mat4& projection, int width, int height) {
    stats_ = {};
    if (!ready_ || width <= 0 || height <= 0) return;
    const float aspect = float(width) / float(height);
    const Vec3 eye = camera.transform().position();
    const FogSettings& fog = RenderSettings::fog();
    // Past the fog's end (by view depth) an effect is fog colour or nothing; orthographic views
    // (the minimap) are never fogged, as in the opaque pass.
    const bool fogged = fog.enabled && !camera.orthographic;
    const float fogCull = fogged ? std::max(fog.endDistance, fog.startDistance) : -1.0f;
    auto seen = [&](const GameObject& g, const Bounds& box) {
        if (!(camera.cullingMask & (1u << std::uint32_t(g.layer())))) return false;
        if (fogCull >= 0.0f && viewDepth(view, box.center) - 0.5f * glm::length(box.size) > fogCull) return false;
        return VisibilitySystem::inFrustum(camera, box, aspect);
    };

    vertices_.clear();
    batches_.clear();
    for (const ParticleSystem* s : ParticleSystem::enabledSystems()) {
        if (s->particleCount() == 0 || !s->isActiveAndEnabled() || !seen(s->gameObject(), s->bounds())) continue;
        addParticles(*s, view, eye, camera.orthographic);
    }
    for (const TrailRenderer* t : TrailRenderer::enabledTrails()) {
        if (!t->isActiveAndEnabled() || t->points().empty()) continue;
        if (!(camera.cullingMask & (1u << std::uint32_t(t->gameObject().layer())))) continue;
        addTrail(*t, view, eye, camera.orthographic);
    }
    if (batches_.empty()) return;
    // Alpha-blended effects far to near, then the additive ones, whose light adds up in any order
    // (those with a picture after the others, by picture, so they share calls); ties by build
    // order, so the picture does not depend on the sort (and nothing is allocated, as a stable
    // sort would).
    std::sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
        if (a.blend != b.blend) return a.blend == EffectBlend::Alpha;
        if (a.blend == EffectBlend::Alpha && a.depth != b.depth) return a.depth > b.depth;
        if (a.blend == EffectBlend::Additive && a.texture != b.texture) return a.texture < b.texture;
        return a.firstVertex < b.firstVertex;
    });
    // Laid out in that order, each run of one blend and picture is one draw call however many
    // effects it holds.
    sorted_.clear();
    runs_.clear();
    for (const Batch& b : batches_) {
        if (runs_.empty() || runs_.back().blend != b.blend || runs_.back().texture != b.texture) {
            runs_.push_back({b.depth, std::uint32_t(sorted_.size()), 0, b.blend, b.texture});
        }
        const auto first = vertices_.begin() + b.firstVertex;
        sorted_.insert(sorted_.end(), first, first + std::ptrdiff_t(b.quads) * 4);
        runs_.back().quads += b.quads;
    }

    // The opaque pass's state comes back afterwards, as the UI pass expects it.
    GLboolean depthWrite = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
                    blend = glIsEnabled(GL_BLEND);
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = sorted_.size() * sizeof(Vertex);
    if (bytes > vboBytes_) {
        vboBytes_ = std::max(bytes, vboBytes_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), sorted_.data());
    std::size_t most = 0;
    for (const Batch& b : runs_) most = std::max<std::size_t>(most, b.quads);
    ensureIndices(most);

    Shader* current = nullptr;
    for (const Batch& b : runs_) {
        Shader* wanted = b.texture ? textured_.get() : shader_.get();
        if (wanted != current) {
            current = wanted;
            current->use();
            current->set("uView", view);
            current->set("uProjection", projection);
            current->set("uFogColor", fog.color);
            current->set("uFogRange", Vec2(fog.startDistance, fog.endDistance));
            current->set("uFogOn", fogged ? 1.0f : 0.0f);
        }
        if (b.texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, b.texture);  // the sampler reads unit 0
        }
        const bool additive = b.blend == EffectBlend::Additive;
        // The framebuffer's alpha stays as the opaque pass left it.
        glBlendFuncSeparate(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        current->set("uAdditive", additive ? 1.0f : 0.0f);
        glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(b.quads * 6), GL_UNSIGNED_INT, nullptr, GLint(b.firstVertex));
        ++stats_.drawCalls;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);

    glDepthMask(depthWrite);
    if (!depthTest) glDisable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
}

}  // namespace kestrel::engine
