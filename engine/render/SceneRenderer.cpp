#include "engine/render/SceneRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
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
// come per instance, so renderers sharing a mesh go out in one draw call.
constexpr const char* kVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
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
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
flat out vec4 vTint;
void main() {
    vec4 world = MODEL * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = NORMAL_MATRIX * aNormal;
    vColor = aColor;
    vTint = TINT;
    gl_Position = uViewProjection * world;
}
)";
const std::string kVertexSource = std::string("#version 330 core\n") + kVertexBody;
const std::string kInstancedVertexSource = std::string("#version 330 core\n#define INSTANCED\n") + kVertexBody;

// Both vertex stages hand the material colour over flat, so a renderer's pixels do not depend on
// which path drew it.
constexpr const char* kFragmentSource = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
flat in vec4 vTint;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uFogColor;
uniform vec2 uFogRange;
uniform float uFogOn;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
    vec3 light = ambient + uSunColor * max(dot(n, -uSunDirection), 0.0);
    vec4 albedo = vColor * vTint;
    vec3 rgb = albedo.rgb * light;
    if (uFogOn > 0.5) {
        float d = distance(vWorld, uCameraPosition);
        float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-4), 0.0, 1.0);
        rgb = mix(rgb, uFogColor.rgb, f);
    }
    fragColor = vec4(rgb, albedo.a);
}
)";

// Distance from p to the nearest point of the box (0 inside).
float distanceToBox(const Vec3& p, const Bounds& b) {
    Vec3 q = glm::clamp(p, b.min(), b.max());
    return glm::length(p - q);
}

}  // namespace

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
    shader_.reset();
    instancedShader_.reset();
    if (ready_ && instanceBuffer_ != 0) glDeleteBuffers(1, &instanceBuffer_);
    // Meshes may outlive this renderer; from now on they must not touch GL.
    if (ready_) gl::endContext();
}

bool SceneRenderer::init(std::string& error) {
    if (ready_) return true;
    gl::beginContext();
    shader_ = std::make_unique<Shader>();
    if (!shader_->build(kVertexSource, kFragmentSource, error)) {
        shader_.reset();
        gl::endContext();
        return false;
    }
    instancedShader_ = std::make_unique<Shader>();
    if (!instancedShader_->build(kInstancedVertexSource, kFragmentSource, error)) {
        shader_.reset();
        instancedShader_.reset();
        gl::endContext();
        return false;
    }
    glGenBuffers(1, &instanceBuffer_);
    ready_ = true;
    return true;
}

void SceneRenderer::render(int width, int height) {
    stats_ = {};
    if (!ready_ || width <= 0 || height <= 0) return;
    const FogSettings& fog = RenderSettings::fog();
    const Vec4 sky = fog.enabled ? fog.color : skyColor;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    std::vector<Camera*> cameras;
    for (Camera* c : GameObject::findObjectsOfType<Camera>()) {
        // The minimap's overhead camera waits for the render-to-texture the HUD will show it in.
        if (c->isActiveAndEnabled() && !(c->orthographic && c->depth > 0.0f)) cameras.push_back(c);
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Outward faces wind clockwise on screen in our left-handed clip space.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    for (Shader* s : {instancedShader_.get(), shader_.get()}) {
        s->use();
        s->set("uSunDirection", glm::normalize(sunDirection));
        s->set("uSunColor", sunColor);
        s->set("uSkyAmbient", skyAmbient);
        s->set("uGroundAmbient", groundAmbient);
        s->set("uFogColor", fog.color);
        s->set("uFogRange", Vec2(fog.startDistance, fog.endDistance));
        s->set("uFogOn", fog.enabled ? 1.0f : 0.0f);
    }
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        if (i > 0) glClear(GL_DEPTH_BUFFER_BIT);  // a higher camera draws over the ones below
        drawCamera(*cameras[i], width, height);
        ++stats_.cameras;
    }
    glBindVertexArray(0);
}

void SceneRenderer::drawCamera(const Camera& camera, int width, int height) {
    const float aspect = float(width) / float(height);
    const Mat4 view = camera.transform().worldToLocalMatrix();
    // Camera space is left-handed with +Z ahead, so the LH projections keep the handedness.
    const Mat4 projection =
        camera.orthographic
            ? glm::orthoLH_NO(-camera.orthographicSize * aspect, camera.orthographicSize * aspect,
                              -camera.orthographicSize, camera.orthographicSize, camera.nearClipPlane,
                              camera.farClipPlane)
            : glm::perspectiveLH_NO(math::kDeg2Rad * camera.fieldOfView, aspect, camera.nearClipPlane,
                                    camera.farClipPlane);
    const Vec3 eye = camera.transform().position();
    const Mat4 viewProjection = projection * view;
    // Past the fog's end everything is the sky's colour already.
    const FogSettings& fog = RenderSettings::fog();
    const float fogCull = fog.enabled ? std::max(fog.endDistance, fog.startDistance) : -1.0f;

    visible_.clear();
    for (MeshRenderer* r : MeshRenderer::enabledRenderers()) {
        Mesh* mesh = r->mesh().get();
        if (!mesh || mesh->indices.empty() || !r->isActiveAndEnabled()) continue;
        const GameObject& g = r->gameObject();
        if (!(camera.cullingMask & (1u << std::uint32_t(g.layer())))) continue;
        const Bounds box = r->worldBounds();
        if (fogCull >= 0.0f && distanceToBox(eye, box) > fogCull) continue;
        if (!VisibilitySystem::inFrustum(camera, box, aspect)) continue;
        visible_.push_back({mesh, r});
    }
    // Renderers of one mesh side by side, each mesh's in the order they were enabled. The shader
    // reads nothing of a material but its colour, which goes per instance, so the mesh alone
    // decides what can share a draw call.
    std::stable_sort(visible_.begin(), visible_.end(),
                     [](const Visible& a, const Visible& b) { return std::less<const Mesh*>()(a.mesh, b.mesh); });

    // Groups of one, and everything when instancing is off, take the plain path.
    shader_->use();
    shader_->set("uViewProjection", viewProjection);
    shader_->set("uCameraPosition", eye);
    std::size_t instances = 0;
    for (std::size_t begin = 0, end = 0; begin < visible_.size(); begin = end) {
        end = begin + 1;
        while (end < visible_.size() && visible_[end].mesh == visible_[begin].mesh) ++end;
        if (instancing && end - begin > 1) {
            instances += end - begin;
            continue;
        }
        for (std::size_t i = begin; i < end; ++i) {
            const Mat4& model = visible_[i].renderer->transform().localToWorldMatrix();
            const Material* material = visible_[i].renderer->material();
            shader_->set("uModel", model);
            shader_->set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
            shader_->set("uColor", material ? material->color : Vec4(1.0f));
            if (visible_[i].mesh->draw()) {
                ++stats_.drawCalls;
                stats_.triangles += visible_[i].mesh->triangleCount();
            }
        }
    }
    if (instances == 0) return;

    // Every instance of this camera goes up in one buffer; each group points its attributes at
    // its own stretch of it.
    instanceData_.clear();
    instanceData_.reserve(instances);
    for (std::size_t begin = 0, end = 0; begin < visible_.size(); begin = end) {
        end = begin + 1;
        while (end < visible_.size() && visible_[end].mesh == visible_[begin].mesh) ++end;
        if (end - begin < 2) continue;
        for (std::size_t i = begin; i < end; ++i) {
            const Mat4& model = visible_[i].renderer->transform().localToWorldMatrix();
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
            const Material* material = visible_[i].renderer->material();
            const Vec4 color = material ? material->color : Vec4(1.0f);
            InstanceData& d = instanceData_.emplace_back();
            std::copy_n(&model[0][0], 16, d.model);
            std::copy_n(&normal[0][0], 9, d.normal);
            std::copy_n(&color[0], 4, d.color);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(InstanceData)), instanceData_.data(),
                 GL_STREAM_DRAW);
    instancedShader_->use();
    instancedShader_->set("uViewProjection", viewProjection);
    instancedShader_->set("uCameraPosition", eye);
    const auto stride = GLsizei(sizeof(InstanceData));
    std::size_t first = 0;
    for (std::size_t begin = 0, end = 0; begin < visible_.size(); begin = end) {
        end = begin + 1;
        while (end < visible_.size() && visible_[end].mesh == visible_[begin].mesh) ++end;
        const std::size_t count = end - begin;
        if (count < 2) continue;
        const std::size_t offset = first * sizeof(InstanceData);
        first += count;
        Mesh* mesh = visible_[begin].mesh;
        if (!mesh->bind()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (GLuint c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(3 + c);
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offset + offsetof(InstanceData, model) + c * 4 * sizeof(float)));
            glVertexAttribDivisor(3 + c, 1);
        }
        for (GLuint c = 0; c < 3; ++c) {
            glEnableVertexAttribArray(7 + c);
            glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offset + offsetof(InstanceData, normal) + c * 3 * sizeof(float)));
            glVertexAttribDivisor(7 + c, 1);
        }
        glEnableVertexAttribArray(10);
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset + offsetof(InstanceData, color)));
        glVertexAttribDivisor(10, 1);
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(mesh->indices.size()), GL_UNSIGNED_INT, nullptr,
                                GLsizei(count));
        // Off again, so the plain path never fetches from a stretch the buffer may have lost.
        for (GLuint a = 3; a <= 10; ++a) glDisableVertexAttribArray(a);
        ++stats_.drawCalls;
        stats_.triangles += mesh->triangleCount() * count;
    }
}

}  // namespace kestrel::engine
