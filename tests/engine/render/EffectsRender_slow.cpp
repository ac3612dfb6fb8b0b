// Particles and a trail drawn through a real GL context (offscreen driver) over an opaque wall:
// they show where they are, blend with what is behind, hide behind nearer surfaces and fade in fog.
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/DrawingFixture.h"
#include "tests/support/DriverAllocations.h"

#include <epoxy/gl.h>
#include <glm/ext/matrix_clip_space.hpp>

#include <cstdlib>
#include <memory>

namespace kestrel::engine {
namespace {

class EffectsRender : public testing::DrawingTest {
protected:
    void draw(bool withEffects) {
        scene->effects = withEffects;
        render();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
    Mat4 projection(const Camera& eye) const {
        return glm::perspectiveLH_NO(math::kDeg2Rad * eye.fieldOfView, float(kWidth) / float(kHeight),
                                     eye.nearClipPlane, eye.farClipPlane);
    }
    // RGB where a world point lands on screen.
    Vec3 at(const Camera& eye, const Vec3& world) {
        const Vec4 clip = projection(eye) * eye.transform().worldToLocalMatrix() * Vec4(world, 1.0f);
        const int x = int((clip.x / clip.w * 0.5f + 0.5f) * kWidth);
        const int y = int((0.5f - clip.y / clip.w * 0.5f) * kHeight);  // from the top
        const std::vector<std::uint8_t> p = window->readPixels();
        const std::size_t i = (std::size_t(y) * std::size_t(kWidth) + std::size_t(x)) * 4;
        return Vec3(p[i], p[i + 1], p[i + 2]) / 255.0f;
    }
    ParticleSystem* burst(const char* name, const Vec3& where, const Vec4& color, EffectBlend blend) {
        GameObject* g = GameObject::create(name);
        g->transform().setPosition(where);
        auto* s = g->addComponent<ParticleSystem>();
        s->rateOverTime = 0.0f;
        s->bursts = {{0.0f, 20}};
        s->startSpeed = {0.0f, 0.0f};
        s->shapeRadius = 0.2f;
        s->startLifetime = {10.0f, 10.0f};
        s->startSize = {1.5f, 1.5f};
        s->startColor = {color, color};
        s->blend = blend;
        return s;
    }
};

TEST_F(EffectsRender, BurstsAndTrailsShowOverTheWorldAndHideBehindIt) {
    auto* eye = GameObject::create("Eye")->addComponent<Camera>();
    GameObject* wall = GameObject::create("Wall");
    wall->transform().setPosition(Vec3(0.0f, 0.0f, 20.0f));
    auto* look = wall->addComponent<MeshRenderer>();
    look->setMesh(MeshBuilder::box(Vec3(60.0f, 40.0f, 1.0f)));
    look->setColor(Vec4(0.2f, 0.2f, 0.2f, 1.0f));

    const Vec3 flame(-3.0f, 1.0f, 10.0f), hidden(3.0f, 2.0f, 30.0f), trailMiddle(3.0f, -2.0f, 10.0f);
    burst("Flame", flame, Vec4(1.0f, 0.8f, 0.3f, 1.0f), EffectBlend::Additive);
    burst("Hidden", hidden, Vec4(0.0f, 1.0f, 0.0f, 1.0f), EffectBlend::Alpha);
    GameObject* mover = GameObject::create("Mover");
    auto* trail = mover->addComponent<TrailRenderer>();
    trail->time = 10.0f;
    trail->startWidth = trail->endWidth = 0.6f;
    trail->startColor = trail->endColor = Vec4(1.0f, 0.0f, 0.0f, 1.0f);
    trail->blend = EffectBlend::Alpha;
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i <= 16; ++i) {
        mover->transform().setPosition(Vec3(1.0f + 0.25f * float(i), -2.0f, 10.0f));
        frames(1);
    }

    draw(false);
    const Vec3 away(-8.0f, -5.0f, 19.0f);
    const Vec3 flameBefore = at(*eye, flame), hiddenBefore = at(*eye, hidden), trailBefore = at(*eye, trailMiddle),
               awayBefore = at(*eye, away);
    draw(true);
    if (const char* shot = std::getenv("KESTREL_EFFECTS_SHOT")) window->saveScreenshot(shot);
    const EffectsStats& s = scene->lastEffects();
    EXPECT_EQ(s.drawCalls, 2);  // the alpha-blended burst and trail together, then the additive flame
    EXPECT_EQ(s.particles, 40u);
    EXPECT_GE(s.trailSegments, 6u);

    const Vec3 flameAfter = at(*eye, flame);
    EXPECT_GT(flameAfter.r, flameBefore.r + 0.4f);  // light added on the dark wall
    EXPECT_GT(flameAfter.g, flameBefore.g + 0.3f);
    EXPECT_TRUE(math::approxEqual(at(*eye, hidden), hiddenBefore, 0.01f));  // behind the wall
    const Vec3 trailAfter = at(*eye, trailMiddle);
    EXPECT_GT(trailAfter.r, trailBefore.r + 0.3f);
    EXPECT_LT(trailAfter.g, trailBefore.g + 0.02f);  // red covers the grey: no green added
    // Well off the effects the wall is as it was.
    EXPECT_TRUE(math::approxEqual(at(*eye, away), awayBefore, 0.0f));

    // In thick fog the additive flame fades out and the trail takes the fog's colour.
    FogSettings& fog = RenderSettings::fog();
    fog.enabled = true;
    fog.color = Vec4(0.0f, 0.0f, 1.0f, 1.0f);
    fog.startDistance = 0.0f;
    fog.endDistance = 9.0f;
    // The wall is past the fog's end and culled, so effects are over the fog-coloured sky.
    draw(false);
    const Vec3 foggedFlame = at(*eye, flame);
    draw(true);
    EXPECT_TRUE(math::approxEqual(at(*eye, flame), foggedFlame, 0.02f));
    fog.endDistance = 30.0f;
    fog.startDistance = 9.5f;
    draw(true);
    const Vec3 halfFogged = at(*eye, flame);
    EXPECT_GT(halfFogged.r, 0.3f);  // near the fog's start it still glows
}

// A picture of `stripes` pixels along, every other one white and the rest clear.
SpritePtr stripes(int n) {
    auto s = std::make_shared<Sprite>();
    s->name = "Stripes";
    s->width = n;
    s->height = 1;
    s->rgba.assign(std::size_t(n) * 4, 255);
    for (int i = 1; i < n; i += 2) s->rgba[std::size_t(i) * 4 + 3] = 0;
    return s;
}

TEST_F(EffectsRender, AFlatTrailLiesOnTheGroundWithItsPictureRepeatedByTheScale) {
    // Dark ground; a white trail 12 long along x lying just over it, its picture two stripes
    // (one white, one clear) repeated 6 times: six white dashes down its length.
    GameObject* ground = GameObject::create("Ground");
    auto* look = ground->addComponent<MeshRenderer>();
    look->setMesh(MeshBuilder::box(Vec3(60.0f, 0.2f, 60.0f)));
    look->setColor(Vec4(0.1f, 0.1f, 0.1f, 1.0f));
    ground->transform().setPosition(Vec3(0.0f, -0.1f, 0.0f));
    GameObject* mover = GameObject::create("Mover");
    auto* trail = mover->addComponent<TrailRenderer>();
    trail->time = 100.0f;
    trail->startWidth = trail->endWidth = 1.0f;
    trail->startColor = trail->endColor = Vec4(1.0f);
    trail->blend = EffectBlend::Alpha;
    trail->minVertexDistance = 0.5f;
    trail->alignment = TrailAlignment::Flat;
    auto picture = std::make_shared<Material>();
    picture->texture = stripes(2);
    picture->textureScale = Vec2(6.0f, 1.0f);
    trail->material = picture;
    for (int i = 0; i <= 24; ++i) {
        mover->transform().setPosition(Vec3(-6.0f + 0.5f * float(i), 0.05f, 0.0f));
        frames(1);
    }
    trail->emitting = false;  // the ribbon is the kept points alone: exactly 12 long

    auto* eye = GameObject::create("Eye")->addComponent<Camera>();
    struct Row {
        const char* what;
        TrailAlignment alignment;
        Vec3 from;
        int dashes;         // white runs along the trail's middle line, seen from above
        float heightAbove;  // at least, pixels the ribbon covers across from a low angle ...
        float heightBelow;  // ... and at most
    };
    const Row rows[] = {
        {"flat", TrailAlignment::Flat, Vec3(0.0f, 2.0f, -12.0f), 6, 0.0f, 2.0f},
        {"facing the eye", TrailAlignment::View, Vec3(0.0f, 2.0f, -12.0f), 6, 4.0f, 20.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        trail->alignment = row.alignment;
        // Straight down from above: the dashes.
        eye->transform().setPositionAndRotation(Vec3(0.0f, 14.0f, 0.0f), math::euler(90.0f, 0.0f, 0.0f));
        draw(true);
        if (const char* shot = std::getenv("KESTREL_TRAIL_SHOT")) window->saveScreenshot(shot);
        int runs = 0;
        bool white = false;
        for (float x = -7.0f; x <= 7.0f; x += 0.05f) {
            const bool w = at(*eye, Vec3(x, 0.05f, 0.0f)).r > 0.6f;
            if (w && !white) ++runs;
            white = w;
        }
        EXPECT_EQ(runs, row.dashes);
        // From low behind one end: lying flat it is a sliver; facing the eye, a band.
        eye->transform().setPositionAndRotation(
            row.from, math::lookRotation(math::normalized(Vec3(0.0f, 0.0f, 0.0f) - row.from)));
        draw(true);
        const std::vector<std::uint8_t> p = window->readPixels();
        int covered = 0;
        // Down the screen through the middle of a dash (the fourth, from x 0 to 1).
        const Vec4 clip = projection(*eye) * eye->transform().worldToLocalMatrix() * Vec4(0.5f, 0.05f, 0.0f, 1.0f);
        const int column = int((clip.x / clip.w * 0.5f + 0.5f) * kWidth);
        for (int y = 0; y < kHeight; ++y) {
            const std::size_t i = (std::size_t(y) * std::size_t(kWidth) + std::size_t(column)) * 4;
            if (p[i] > 150) ++covered;
        }
        EXPECT_GE(float(covered), row.heightAbove);
        EXPECT_LE(float(covered), row.heightBelow);
    }
    EXPECT_GE(scene->lastEffects().trailSegments, 20u);
}

}  // namespace
}  // namespace kestrel::engine

namespace kestrel::engine {
namespace {

TEST_F(EffectsRender, HorizontalParticlesLieFlatInsteadOfFacingTheEye) {
    scene->skyColor = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    ParticleSystem* s = burst("Ripple", Vec3(0.0f), Vec4(1.0f), EffectBlend::Alpha);
    s->shapeRadius = 0.0f;
    s->bursts = {{0.0f, 1}};
    s->startSize = {4.0f, 4.0f};
    frames(2);
    ASSERT_EQ(s->particleCount(), 1u);
    auto* eye = GameObject::create("Eye")->addComponent<Camera>();
    struct Row {
        const char* what;
        bool horizontal;
        bool fromAbove;
        bool seen;
    };
    const Row rows[] = {
        {"facing the eye, from the side", false, false, true},
        {"flat, from the side", true, false, false},
        {"flat, from above", true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        s->horizontal = row.horizontal;
        if (row.fromAbove) {
            eye->transform().setPositionAndRotation(Vec3(0.0f, 10.0f, 0.0f), math::euler(90.0f, 0.0f, 0.0f));
        } else {
            eye->transform().setPositionAndRotation(Vec3(0.0f, 0.0f, -10.0f), math::kIdentity);
        }
        draw(true);
        // A little off the middle, where a face-on spot is still bright.
        const float seen = at(*eye, row.fromAbove ? Vec3(0.6f, 0.0f, 0.0f) : Vec3(0.6f, 0.6f, 0.0f)).r;
        if (row.seen) {
            EXPECT_GT(seen, 0.4f);
        } else {
            EXPECT_LT(seen, 0.3f);
        }
    }
}

}  // namespace
}  // namespace kestrel::engine
