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

namespace kestrel::engine {

namespace {

constexpr const char* kVertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kFragmentSource = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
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
    vec4 albedo = vColor * uColor;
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
    shader_->use();
    shader_->set("uSunDirection", glm::normalize(sunDirection));
    shader_->set("uSunColor", sunColor);
    shader_->set("uSkyAmbient", skyAmbient);
    shader_->set("uGroundAmbient", groundAmbient);
    shader_->set("uFogColor", fog.color);
    shader_->set("uFogRange", Vec2(fog.startDistance, fog.endDistance));
    shader_->set("uFogOn", fog.enabled ? 1.0f : 0.0f);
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
    shader_->set("uViewProjection", projection * view);
    shader_->set("uCameraPosition", eye);
    // Past the fog's end everything is the sky's colour already.
    const FogSettings& fog = RenderSettings::fog();
    const float fogCull = fog.enabled ? std::max(fog.endDistance, fog.startDistance) : -1.0f;

    for (MeshRenderer* r : MeshRenderer::enabledRenderers()) {
        Mesh* mesh = r->mesh().get();
        if (!mesh || mesh->indices.empty() || !r->isActiveAndEnabled()) continue;
        const GameObject& g = r->gameObject();
        if (!(camera.cullingMask & (1u << std::uint32_t(g.layer())))) continue;
        const Bounds box = r->worldBounds();
        if (fogCull >= 0.0f && distanceToBox(eye, box) > fogCull) continue;
        if (!VisibilitySystem::inFrustum(camera, box, aspect)) continue;
        const Mat4& model = r->transform().localToWorldMatrix();
        const Material* material = r->material();
        shader_->set("uModel", model);
        shader_->set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
        shader_->set("uColor", material ? material->color : Vec4(1.0f));
        if (mesh->draw()) {
            ++stats_.drawCalls;
            stats_.triangles += mesh->triangleCount();
        }
    }
}

}  // namespace kestrel::engine
