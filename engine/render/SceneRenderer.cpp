#include "engine/render/SceneRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectsRenderer.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PictureTextures.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Visibility.h"

#include <epoxy/gl.h>
#include <glm/ext/matrix_clip_space.hpp>

#include <algorithm>
#include <cmath>
#include <string>

namespace kestrel::engine {

namespace {

// One vertex stage for both paths: instanced, the model matrix, normal matrix and material colour
// come per instance, so renderers sharing a mesh go out in one draw call. Light is worked out per
// vertex: every surface is flat-faced, so a face's corners agree and the result is the same as
// per pixel, at a fraction of a software rasteriser's cost. The colour is flat: a triangle takes
// its last corner's, so meshes can share corners between faces of different normals (the
// terrain's grid does) and every face still shows its own light. Fog fades by view depth, which is
// affine across a triangle, so the per-vertex value interpolates exactly even over the sea's one
// huge quad.
constexpr const char* kVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 11) in vec2 aUv;
#ifdef INSTANCED
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
#define MODEL iModel
#define NORMAL_MATRIX mat3(iNormal0, iNormal1, iNormal2)
#define TINT iColor
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
#define MODEL uModel
#define NORMAL_MATRIX uNormalMatrix
#define TINT uColor
#endif
uniform mat4 uViewProjection;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec2 uFogRange;
flat out vec4 vColor;
out float vFog;
#ifdef SURFACE_UV
out vec2 vUv;
#endif
void main() {
    vec4 world = MODEL * vec4(aPosition, 1.0);
    vec3 n = normalize(NORMAL_MATRIX * aNormal);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
    vec3 light = ambient + uSunColor * max(dot(n, -uSunDirection), 0.0);
    vec4 albedo = aColor * TINT;
    vColor = vec4(albedo.rgb * light, albedo.a);
    float depth = dot(world.xyz - uCameraPosition, uCameraForward);
    vFog = (depth - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4);
#ifdef SURFACE_UV
    vUv = aUv;
#endif
    gl_Position = uViewProjection * world;
}
)";
// A textured surface multiplies its picture in per pixel. Water lays slow bands of light over its
// colour from three crossing waves, stepped rather than smooth to keep with the flat faces. Each
// kind is a variant of its own: a software rasteriser pays for every varying and branch on every
// pixel, and most of the world needs neither.
constexpr const char* kFragmentBody = R"(
flat in vec4 vColor;
in float vFog;
uniform vec4 uFogColor;
uniform float uFogOn;
#ifdef SURFACE_UV
in vec2 vUv;
uniform vec2 uTextureScale;
#endif
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
#ifdef WATER
uniform float uTime;
#endif
out vec4 fragColor;
void main() {
    vec4 c = vColor;
#ifdef SURFACE_UV
    vec2 uv = vUv * uTextureScale;
#endif
#ifdef TEXTURED
    c *= texture(uTexture, uv);
#endif
#ifdef WATER
    float w = sin(uv.x * 0.9 + uTime * 1.1) + sin(uv.y * 0.7 - uTime * 0.8)
            + 0.6 * sin((uv.x + uv.y) * 1.7 + uTime * 1.9);
    c.rgb *= 1.0 + 0.045 * floor(w * 1.2);
#endif
    fragColor = vec4(mix(c.rgb, uFogColor.rgb, clamp(vFog, 0.0, 1.0) * uFogOn), c.a);
}
)";

// The variant's defines: bit 0 textured, bit 1 water, bit 2 instanced.
std::string variantHeader(int variant) {
    std::string h = "#version 330 core\n";
    if (variant & SceneRenderer::kTexturedBit) h += "#define TEXTURED\n";
    if (variant & SceneRenderer::kWaterBit) h += "#define WATER\n";
    if (variant & (SceneRenderer::kTexturedBit | SceneRenderer::kWaterBit)) h += "#define SURFACE_UV\n";
    if (variant & SceneRenderer::kInstancedBit) h += "#define INSTANCED\n";
    return h;
}

// The nearest view depth of a box: how far along the camera's forward axis its closest corner is.
float nearestDepth(const Vec3& eye, const Vec3& forward, const Bounds& b) {
    return glm::dot(b.center - eye, forward) - 0.5f * glm::dot(b.size, glm::abs(forward));
}

}  // namespace

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
    effects_.reset();
    pictures_.reset();
    for (auto& shader : shaders_) shader.reset();
    if (ready_ && instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
    // Meshes may outlive this renderer; from now on they must not touch GL.
    if (ready_) gl::endContext();
}

bool SceneRenderer::init(std::string& error) {
    if (ready_) return true;
    gl::beginContext();
    auto fail = [this] {
        effects_.reset();
        pictures_.reset();
        for (auto& shader : shaders_) shader.reset();
        gl::endContext();
        return false;
    };
    for (int v = 0; v < kVariants; ++v) {
        shaders_[std::size_t(v)] = std::make_unique<Shader>();
        const std::string header = variantHeader(v);
        if (!shaders_[std::size_t(v)]->build(header + kVertexBody, header + kFragmentBody, error)) return fail();
    }
    pictures_ = std::make_unique<PictureTextures>(true);
    effects_ = std::make_unique<EffectsRenderer>();
    if (!effects_->init(error)) return fail();
    effects_->setPictures(pictures_.get());
    glGenBuffers(1, &instanceBuffer_);
    ready_ = true;
    return true;
}

void SceneRenderer::render(int width, int height) {
    stats_ = {};
    effectStats_ = {};
    if (!ready_ || width <= 0 || height <= 0) return;
    const FogSettings& fog = RenderSettings::fog();
    const Vec4 sky = fog.enabled ? fog.color : skyColor;

    std::vector<Camera*>& cameras = cameras_;
    cameras.clear();
    for (Camera* c : VisibilitySystem::current().cameras()) {
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    }
    // Cameras drawing into pictures go first, so the screen's cameras and the UI can show them.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        if (bool(a->targetTexture) != bool(b->targetTexture)) return bool(a->targetTexture);
        return a->depth < b->depth;
    });

    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Outward faces wind clockwise on screen in our left-handed clip space.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // A scene's own light, when it has one, replaces the defaults.
    const Light* light = Light::current();
    const Vec3 sun = light ? light->direction() : sunDirection;
    for (auto& s : shaders_) {
        s->use();
        s->set("uSunDirection", glm::normalize(sun));
        s->set("uSunColor", light ? light->color : sunColor);
        s->set("uSkyAmbient", light ? light->skyAmbient : skyAmbient);
        s->set("uGroundAmbient", light ? light->groundAmbient : groundAmbient);
        s->set("uFogColor", fog.color);
        s->set("uFogRange", Vec2(fog.startDistance, fog.endDistance));
    }
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    bool screenCleared = false;
    for (Camera* camera : cameras) {
        if (RenderTexture* target = camera->targetTexture.get()) {
            if (!target->bindForDrawing()) continue;
            glViewport(0, 0, target->width(), target->height());
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            drawCamera(*camera, target->width(), target->height());
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        } else {
            glViewport(0, 0, width, height);
            // The first screen camera clears everything; a higher one draws over the ones below.
            glClear(screenCleared ? GLbitfield(GL_DEPTH_BUFFER_BIT)
                                  : GLbitfield(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
            screenCleared = true;
            drawCamera(*camera, width, height);
        }
        ++stats_.cameras;
    }
    if (!screenCleared) {
        glViewport(0, 0, width, height);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glBindVertexArray(0);
}

SceneRenderer::Surface SceneRenderer::surfaceOf(const Material* material) {
    if (!material) return {};
    return {material->texture.get(), material->textureScale, material->shader == "Water"};
}

Shader& SceneRenderer::useSurface(bool instanced, const Visible& v, Shader*& current) {
    const Material* material = v.renderer->material();
    const unsigned picture = material && material->texture ? pictures_->textureFor(material->texture) : 0;
    const int variant =
        (instanced ? kInstancedBit : 0) | (picture ? kTexturedBit : 0) | (v.surface.water ? kWaterBit : 0);
    Shader& shader = *shaders_[std::size_t(variant)];
    if (current != &shader) {
        shader.use();
        current = &shader;
    }
    if (picture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, picture);
    }
    if (variant & (kTexturedBit | kWaterBit)) shader.set("uTextureScale", v.surface.scale);
    return shader;
}

void SceneRenderer::selectLevels(const Camera& camera) {
    // Renderers of the levels a group does not show are marked for this camera's pass; a renderer
    // shared with the shown level stays drawn.
    static std::uint64_t passes = 0;  // across renderers, so no two passes share a number
    lodPass_ = ++passes;
    for (const LODGroup* group : LODGroup::enabledGroups()) {
        if (!group->isActiveAndEnabled() || group->lods.empty()) continue;
        const int level = group->levelFor(camera);
        for (std::size_t i = 0; i < group->lods.size(); ++i) {
            if (int(i) == level) continue;
            for (const Ref<Renderer>& r : group->lods[i].renderers) {
                if (Renderer* renderer = r.get()) renderer->lodHiddenPass_ = lodPass_;
            }
        }
        if (level >= 0) {
            for (const Ref<Renderer>& r : group->lods[std::size_t(level)].renderers) {
                if (Renderer* renderer = r.get()) renderer->lodHiddenPass_ = 0;
            }
        }
    }
}

bool SceneRenderer::hiddenByLevel(const Renderer* r) const { return r->lodHiddenPass_ == lodPass_; }

void SceneRenderer::drawCamera(const Camera& camera, int width, int height) {
    const float aspect = float(width) / float(height);
    const Mat4 view = camera.transform().worldToLocalMatrix();
    // Camera space is left-handed with +Z ahead, so the LH projections keep the handedness.
    const Mat4 projection = camera.orthographic
                                ? glm::orthoLH_NO(-camera.orthographicSize * aspect, camera.orthographicSize * aspect,
                                                  -camera.orthographicSize, camera.orthographicSize,
                                                  camera.nearClipPlane, camera.farClipPlane)
                                : glm::perspectiveLH_NO(math::kDeg2Rad * camera.fieldOfView, aspect,
                                                        camera.nearClipPlane, camera.farClipPlane);
    const Vec3 eye = camera.transform().position();
    const Vec3 forward = glm::normalize(camera.transform().forward());
    const Mat4 viewProjection = projection * view;
    // Past the fog's end everything is the sky's colour already. A map seen straight down has
    // no viewer's distance to fade by: orthographic views are never fogged.
    const FogSettings& fog = RenderSettings::fog();
    const bool fogged = fog.enabled && !camera.orthographic;
    const float fogCull = fogged ? std::max(fog.endDistance, fog.startDistance) : -1.0f;
    selectLevels(camera);
    const VisibilitySystem::Frustum frustum(camera, aspect);

    visible_.clear();
    std::uint32_t order = 0;
    for (MeshRenderer* r : MeshRenderer::enabledRenderers()) {
        ++order;
        Mesh* mesh = r->mesh().get();
        if (!mesh || mesh->indices.empty() || !r->isActiveAndEnabled()) continue;
        const GameObject& g = r->gameObject();
        if (!(camera.cullingMask & (1u << std::uint32_t(g.layer())))) continue;
        const Bounds box = r->worldBounds();
        const float depth = nearestDepth(eye, forward, box);
        if (fogCull >= 0.0f && depth > fogCull) continue;
        if (!frustum.contains(box)) continue;
        if (hiddenByLevel(r)) continue;
        visible_.push_back({mesh, r, surfaceOf(r->material()), depth, order});
    }
    // Renderers of one mesh and surface side by side, nearest first. A material's colour goes per
    // instance, so only its picture, texture scale and water flag keep renderers apart.
    std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) {
        if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
        if (!(a.surface == b.surface)) return a.surface < b.surface;
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    groups_.clear();
    std::size_t instances = 0;
    for (std::size_t begin = 0, end = 0; begin < visible_.size(); begin = end) {
        end = begin + 1;
        while (end < visible_.size() && visible_[end].mesh == visible_[begin].mesh &&
               visible_[end].surface == visible_[begin].surface) {
            ++end;
        }
        const bool instanced = instancing && end - begin > 1;
        groups_.push_back({begin, end, instanced ? instances : 0, instanced});
        if (instanced) instances += end - begin;
    }
    // Nearest groups first, so the depth test spares the pixels they hide from shading (the
    // order never depends on where meshes happen to sit in memory). Water goes after the rest:
    // a sea is one plane under the whole view whose nearest corner is always the closest, yet the
    // land covers most of it, and its waves are the dearest pixels to shade.
    std::sort(groups_.begin(), groups_.end(), [this](const Group& a, const Group& b) {
        const Visible& x = visible_[a.begin];
        const Visible& y = visible_[b.begin];
        if (x.surface.water != y.surface.water) return y.surface.water;
        return x.depth != y.depth ? x.depth < y.depth : x.order < y.order;
    });

    if (instances > 0) {
        instanceData_.resize(instances);
        for (const Group& group : groups_) {
            if (!group.instanced) continue;
            for (std::size_t i = group.begin; i < group.end; ++i) {
                const Mat4& model = visible_[i].renderer->transform().localToWorldMatrix();
                const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
                const Material* material = visible_[i].renderer->material();
                const Vec4 color = material ? material->color : Vec4(1.0f);
                InstanceData& d = instanceData_[group.first + (i - group.begin)];
                std::copy_n(&model[0][0], 16, d.model);
                std::copy_n(&normal[0][0], 9, d.normal);
                std::copy_n(&color[0], 4, d.color);
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances * sizeof(InstanceData)), instanceData_.data(),
                     GL_STREAM_DRAW);
    }
    for (int v = 0; v < kVariants; ++v) {
        Shader& s = *shaders_[std::size_t(v)];
        s.use();
        s.set("uViewProjection", viewProjection);
        s.set("uCameraPosition", eye);
        s.set("uCameraForward", forward);
        s.set("uFogOn", fogged ? 1.0f : 0.0f);
        if (v & kWaterBit) s.set("uTime", Time::time());
    }

    Shader* current = nullptr;
    const auto stride = GLsizei(sizeof(InstanceData));
    for (const Group& group : groups_) {
        Mesh* mesh = visible_[group.begin].mesh;
        Shader& shader = useSurface(group.instanced, visible_[group.begin], current);
        if (!group.instanced) {
            for (std::size_t i = group.begin; i < group.end; ++i) {
                const Mat4& model = visible_[i].renderer->transform().localToWorldMatrix();
                const Material* material = visible_[i].renderer->material();
                shader.set("uModel", model);
                shader.set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
                shader.set("uColor", material ? material->color : Vec4(1.0f));
                if (mesh->draw()) {
                    ++stats_.drawCalls;
                    stats_.triangles += mesh->triangleCount();
                }
            }
            continue;
        }
        const std::size_t count = group.end - group.begin;
        const std::size_t offset = group.first * sizeof(InstanceData);
        if (!mesh->bind()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (GLuint c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(3 + c);
            glVertexAttribPointer(
                3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>(offset + offsetof(InstanceData, model) + c * 4 * sizeof(float)));
            glVertexAttribDivisor(3 + c, 1);
        }
        for (GLuint c = 0; c < 3; ++c) {
            glEnableVertexAttribArray(7 + c);
            glVertexAttribPointer(
                7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>(offset + offsetof(InstanceData, normal) + c * 3 * sizeof(float)));
            glVertexAttribDivisor(7 + c, 1);
        }
        glEnableVertexAttribArray(10);
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + offsetof(InstanceData, color)));
        glVertexAttribDivisor(10, 1);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(mesh->indices.size()), GL_UNSIGNED_INT, nullptr, GLsizei(count));
        // Off again, so the plain path never fetches from a stretch the buffer may have lost.
        for (GLuint a = 3; a <= 10; ++a) glDisableVertexAttribArray(a);
        ++stats_.drawCalls;
        stats_.triangles += mesh->triangleCount() * count;
    }
    glBindVertexArray(0);
    if (overlay) stats_.drawCalls += overlay->draw(camera, view, projection, width, height);
    if (!effects) return;
    effects_->draw(camera, view, projection, width, height);
    const EffectsStats& drawn = effects_->lastDraw();
    stats_.drawCalls += drawn.drawCalls;
    effectStats_.drawCalls += drawn.drawCalls;
    effectStats_.particles += drawn.particles;
    effectStats_.trailSegments += drawn.trailSegments;
}

}  // namespace kestrel::engine
