/*
 * Draws real frames through the scene renderer and checks them in two ways: by colours read back
 * from the window or a texture, and by the renderer's own counts of cameras, draw calls and
 * triangles. A test builds its scene, runs frames() to step the game, then calls draw() and looks
 * at the result. Colour limits are loose where lighting shades a surface and tight where the sky
 * should show. Fog settings are global, so tests that switch fog on reset them at the end.
 */
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/LODGroup.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "tests/support/DrawingFixture.h"
#include "tests/support/DriverAllocations.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

namespace kestrel::engine {
namespace {

class SceneRendererTest : public testing::DrawingTest {
protected:
    // RGBA of pixel (x, y) counted from the top-left.
    Vec4 pixel(int x, int y) {
        // Reads the whole window back for a single pixel, so loops over many pixels call
        // readPixels() once themselves.
        std::vector<std::uint8_t> p = window->readPixels();
        // Rows follow each other without gaps, four bytes to a pixel. In a window 320 wide, pixel
        // (2, 2) starts at byte (2 * 320 + 2) * 4 = 2568.
        std::size_t i = (std::size_t(y) * std::size_t(window->width()) + std::size_t(x)) * 4;
        return Vec4(p[i], p[i + 1], p[i + 2], p[i + 3]) / 255.0f;
    }
    MeshRenderer* object(const char* name, const Vec3& at, MeshPtr mesh, const Vec4& color) {
        GameObject* g = GameObject::create(name);
        g->transform().setPosition(at);
        auto* r = g->addComponent<MeshRenderer>();
        // The mesh is taken by value and moved on. A caller who passes a MeshPtr it keeps, as the
        // instancing test does, makes several renderers share one mesh.
        r->setMesh(std::move(mesh));
        r->setColor(color);
        return r;
    }
    void draw() { render(); }
    /// Draws a frame and counts the pixels that passed the depth test, each time one did: the
    /// pixels shaded, since nothing here discards.
    std::uint64_t drawCountingWrites() {
        GLuint query = 0;
        glGenQueries(1, &query);
        // The query spans the whole render, so a pixel covered twice, far surface first, counts
        // twice.
        glBeginQuery(GL_SAMPLES_PASSED, query);
        render();
        glEndQuery(GL_SAMPLES_PASSED);
        GLuint64 passed = 0;
        // Asking for GL_QUERY_RESULT waits until the GPU has finished, so the number is final and
        // the query can be deleted.
        glGetQueryObjectui64v(query, GL_QUERY_RESULT, &passed);
        glDeleteQueries(1, &query);
        return passed;
    }
    SceneRenderer& renderer() { return *scene; }
};

TEST_F(SceneRendererTest, DrawsABoxAheadOverTheSky) {
    GameObject::create("Eye")->addComponent<Camera>();
    // The camera stands at the origin and looks along +Z, so this box is in the middle of the
    // view.
    object("Box", Vec3(0.0f, 0.0f, 5.0f), MeshBuilder::box(Vec3(1.0f)), Vec4(1, 0, 0, 1));
    frames(1);
    draw();
    EXPECT_EQ(renderer().lastFrame().cameras, 1);
    EXPECT_EQ(renderer().lastFrame().drawCalls, 1);
    // Six faces of two triangles.
    EXPECT_EQ(renderer().lastFrame().triangles, 12u);

    Vec4 centre = pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 0.4f);
    EXPECT_LT(centre.g, 0.1f);
    EXPECT_LT(centre.b, 0.1f);
    Vec4 corner = pixel(2, 2), sky = renderer().skyColor;
    EXPECT_NEAR(corner.r, sky.r, 0.02f);
    EXPECT_NEAR(corner.g, sky.g, 0.02f);
    EXPECT_NEAR(corner.b, sky.b, 0.02f);
}

TEST_F(SceneRendererTest, ASceneLightReplacesTheDefaultsWhileItIsOn) {
    GameObject::create("Eye")->addComponent<Camera>();
    object("Box", Vec3(0.0f, 0.0f, 5.0f), MeshBuilder::box(Vec3(1.0f)), Vec4(1, 1, 1, 1));
    GameObject* lamp = GameObject::create("Lamp");
    auto* light = lamp->addComponent<Light>();
    // Little ambient light, so that a face turned away from the lamp comes out nearly black.
    light->skyAmbient = light->groundAmbient = Vec3(0.05f);
    light->color = Vec3(0.9f, 0.1f, 0.1f);
    struct Row {
        const char* name;
        Vec3 travels;  // the direction the light goes
        bool on;
        float redMin, redMax, greenMin, greenMax;  // of the face the camera sees
    };
    // The camera sees the face that looks towards -Z, so light travelling along +Z strikes it and
    // light travelling along -Z leaves it dark. With the lamp inactive green must rise along with
    // red, which the red lamp could not cause.
    const Row rows[] = {
        {"red light onto the face", {0, 0, 1}, true, 0.6f, 1.0f, 0.0f, 0.15f},
        {"red light from behind", {0, 0, -1}, true, 0.0f, 0.15f, 0.0f, 0.15f},
        {"light off: the defaults, white", {0, 0, 1}, false, 0.3f, 1.0f, 0.3f, 1.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        lamp->transform().setRotation(math::lookRotation(row.travels, math::kUp));
        lamp->setActive(row.on);
        frames(1);
        draw();
        const Vec4 face = pixel(kWidth / 2, kHeight / 2);
        EXPECT_GE(face.r, row.redMin);
        EXPECT_LE(face.r, row.redMax);
        EXPECT_GE(face.g, row.greenMin);
        EXPECT_LE(face.g, row.greenMax);
    }
}

TEST_F(SceneRendererTest, CullsBackFacesMasksLayersAndFogs) {
    auto* eye = GameObject::create("Eye")->addComponent<Camera>();
    eye->transform().setPosition(Vec3(0.0f, 5.0f, 0.0f));
    eye->transform().setRotation(math::euler(90.0f, 0.0f, 0.0f));  // looking straight down
    // Green, because the later checks tell floor, sky and fog apart by the green channel.
    MeshRenderer* floor = object("Floor", Vec3(0.0f), MeshBuilder::plane(Vec2(20.0f)), Vec4(0, 1, 0, 1));
    frames(1);
    draw();
    EXPECT_GT(pixel(kWidth / 2, kHeight / 2).g, 0.4f);  // its upper side faces the camera

    // From below only its back shows: culled, so the sky is seen.
    eye->transform().setPosition(Vec3(0.0f, -5.0f, 0.0f));
    eye->transform().setRotation(math::euler(-90.0f, 0.0f, 0.0f));
    // No game frame runs between turning the camera and drawing: the renderer takes the pose as it
    // is at the time of the draw.
    draw();
    EXPECT_NEAR(pixel(kWidth / 2, kHeight / 2).g, renderer().skyColor.g, 0.02f);

    eye->transform().setPosition(Vec3(0.0f, 5.0f, 0.0f));
    eye->transform().setRotation(math::euler(90.0f, 0.0f, 0.0f));
    floor->gameObject().setLayer(9);
    // Clears bit 9 and leaves the other layers visible. The camera is back above the floor, so the
    // mask alone accounts for the missing draw call.
    eye->cullingMask = ~(1u << 9);
    draw();
    EXPECT_EQ(renderer().lastFrame().drawCalls, 0);

    // Full fog: the floor takes the fog colour, and so does the sky.
    eye->cullingMask = ~0u;
    FogSettings& fog = RenderSettings::fog();
    fog.enabled = true;
    fog.color = Vec4(1.0f, 0.0f, 1.0f, 1.0f);
    fog.startDistance = 0.0f;
    // The floor is 5 m away and the fog is complete at 1 m, so nothing of the floor's green may be
    // left.
    fog.endDistance = 1.0f;
    draw();
    Vec4 c = pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(c.r, 0.95f);
    EXPECT_LT(c.g, 0.05f);
    EXPECT_EQ(renderer().lastFrame().drawCalls, 0);  // wholly past the fog's end: not even drawn
    // The checks before this are EXPECTs, which carry on after a failure, so the reset is reached
    // and the fog does not leak into the next test.
    RenderSettings::reset();
}

TEST_F(SceneRendererTest, ALevelOfDetailGroupShowsOneLevelByItsSizeOnScreen) {
    Camera* eye = GameObject::create("Eye")->addComponent<Camera>();
    GameObject* tree = GameObject::create("Tree");
    auto* lods = tree->addComponent<LODGroup>();
    // Both levels are boxes of the same size in the same place; the colour tells which of them was
    // drawn.
    MeshRenderer* fine = object("Fine", Vec3(0.0f), MeshBuilder::box(Vec3(1.0f)), Vec4(1, 0, 0, 1));
    MeshRenderer* coarse = object("Coarse", Vec3(0.0f), MeshBuilder::box(Vec3(1.0f)), Vec4(0, 0, 1, 1));
    // Parented while everything is still at the origin, so the boxes sit exactly on the tree and
    // move with it.
    fine->transform().setParent(&tree->transform());
    coarse->transform().setParent(&tree->transform());
    lods->lods = {{0.3f, {fine}}, {0.05f, {coarse}}};
    // A 1 m box fills 0.3 of a 60-degree view's height at about 2.9 m, and 0.05 at about 17 m.
    struct Case {
        float distance;
        int drawCalls;
        bool red, blue;
    };
    // A 1 m box at distance d fills about 0.87 / d of the view's height: 0.43 at 2 m is above 0.3,
    // 0.11 at 8 m falls to the second level, and 0.02 at 40 m is below both, so nothing is drawn.
    for (const Case& c : {Case{2.0f, 1, true, false}, Case{8.0f, 1, false, true}, Case{40.0f, 0, false, false}}) {
        tree->transform().setPosition(Vec3(0.0f, 0.0f, c.distance));
        frames(1);
        draw();
        const Vec4 centre = pixel(kWidth / 2, kHeight / 2);
        EXPECT_EQ(renderer().lastFrame().drawCalls, c.drawCalls) << c.distance;
        // Two channels are tested together so that the sky, which shows at 40 m, passes for
        // neither red nor blue.
        EXPECT_EQ(centre.r > 0.3f && centre.g < 0.1f, c.red) << c.distance;
        EXPECT_EQ(centre.b > 0.3f && centre.r < 0.1f, c.blue) << c.distance;
    }
    // Switched off, the group leaves its renderers to their own flags: both draw.
    lods->setEnabled(false);
    frames(1);
    draw();
    // The tree is still at 40 m, where the group had hidden both. Each box has a mesh of its own,
    // so they take a call each.
    EXPECT_EQ(renderer().lastFrame().drawCalls, 2);
    (void)eye;
}

TEST_F(SceneRendererTest, RenderersSharingAMeshDrawInOneCallWithTheSamePixels) {
    auto* eye = GameObject::create("Eye")->addComponent<Camera>();
    eye->transform().setPosition(Vec3(0.0f, 6.0f, -2.0f));
    eye->transform().setRotation(math::euler(60.0f, 0.0f, 0.0f));
    FogSettings& fog = RenderSettings::fog();
    // Fog is on so that the comparison below also covers shading that depends on distance.
    fog.enabled = true;
    fog.color = Vec4(0.5f, 0.6f, 0.7f, 1.0f);
    fog.startDistance = 2.0f;
    fog.endDistance = 30.0f;
    // A grid of turned, stretched boxes on one mesh and one material, a second colour on a material
    // of its own, one on a hidden layer and one behind the camera.
    MeshPtr box = MeshBuilder::box(Vec3(1.0f));
    auto red = std::make_shared<Material>();
    red->color = Vec4(0.9f, 0.2f, 0.1f, 1.0f);
    auto blue = std::make_shared<Material>();
    blue->color = Vec4(0.1f, 0.3f, 0.9f, 1.0f);
    constexpr int kRed = 12;
    // Five to a row: box 13 is at column 3, row 2, so x = 1.6 and z = 6. The first 12 are red and
    // the last two blue.
    for (int i = 0; i < kRed + 2; ++i) {
        MeshRenderer* r =
            object("Box", Vec3(float(i % 5) * 1.6f - 3.2f, 0.0f, float(i / 5) * 2.0f + 2.0f), box, Vec4(1));
        r->materials = {i < kRed ? red : blue};
        // Turn and height differ from box to box, so a wrong or swapped instance transform would
        // show in the pixels.
        r->transform().setRotation(math::euler(0.0f, float(i) * 17.0f, float(i) * 5.0f));
        r->transform().setLocalScale(Vec3(1.0f, 0.5f + 0.1f * float(i), 0.8f));
    }
    // Same mesh as the grid, so if the layer mask were not applied before grouping, this box would
    // slip into the shared call.
    object("Hidden", Vec3(0.0f, 0.0f, 3.0f), box, Vec4(0, 1, 0, 1))->gameObject().setLayer(9);
    object("Behind", Vec3(0.0f, 6.0f, -8.0f), box, Vec4(0, 1, 0, 1));
    eye->cullingMask = ~(1u << 9);
    frames(1);

    // The first picture is made with one call per box and is what the instanced one is measured
    // against. No frame runs between the two draws, so the scene and the clock are the same for
    // both.
    renderer().instancing = false;
    draw();
    // 14 calls: the hidden box and the one behind the camera are left out.
    EXPECT_EQ(renderer().lastFrame().drawCalls, kRed + 2);
    const std::size_t triangles = renderer().lastFrame().triangles;
    const std::vector<std::uint8_t> single = window->readPixels();

    renderer().instancing = true;
    draw();
    // One call for both materials: a different colour does not split the group.
    EXPECT_EQ(renderer().lastFrame().drawCalls, 1);
    // The triangle count goes by instances, so 14 boxes of 12 triangles are 168 either way.
    EXPECT_EQ(renderer().lastFrame().triangles, triangles);
    const std::vector<std::uint8_t> instanced = window->readPixels();
    ASSERT_EQ(instanced.size(), single.size());
    std::size_t differing = 0;
    // Adds 1 for each byte that differs. Not even a rounding difference in a single channel is
    // allowed.
    for (std::size_t i = 0; i < single.size(); ++i) differing += single[i] != instanced[i];
    EXPECT_EQ(differing, 0u);

    // A lone renderer of another mesh goes the plain way beside the group.
    object("Lone", Vec3(0.0f, 0.0f, 8.0f), MeshBuilder::box(Vec3(1.0f)), Vec4(1, 1, 0, 1));
    draw();
    // One call for the group and one for the box whose mesh nobody shares.
    EXPECT_EQ(renderer().lastFrame().drawCalls, 2);
    RenderSettings::reset();
}

TEST_F(SceneRendererTest, ACameraWithATargetTextureDrawsIntoItAndNotOnTheScreen) {
    GameObject::create("Eye")->addComponent<Camera>();
    object("Box", Vec3(0.0f, 0.0f, 5.0f), MeshBuilder::box(Vec3(1.0f)), Vec4(1, 0, 0, 1));
    // Higher in depth than the screen's camera: without its picture it would cover the screen.
    auto* map = GameObject::create("Map")->addComponent<Camera>();
    map->orthographic = true;
    map->orthographicSize = 2.0f;
    map->depth = 1.0f;
    map->transform().setPosition(Vec3(100.0f, 10.0f, 0.0f));
    map->transform().setRotation(math::euler(90.0f, 0.0f, 0.0f));
    // Twice as wide as high. With an orthographic size of 2 the picture covers 8 m by 4 m, well
    // inside the 20 m field.
    map->targetTexture = std::make_shared<RenderTexture>(64, 32);
    object("Field", Vec3(100.0f, 0.0f, 0.0f), MeshBuilder::plane(Vec2(20.0f)), Vec4(0, 1, 0, 1));
    frames(1);
    draw();
    EXPECT_EQ(renderer().lastFrame().cameras, 2);
    EXPECT_GT(pixel(kWidth / 2, kHeight / 2).r, 0.4f);
    // The corner must still be sky: a green field drawn over the screen would show here.
    EXPECT_NEAR(pixel(2, 2).b, renderer().skyColor.b, 0.02f);

    ASSERT_NE(map->targetTexture->colorTexture(), 0u);
    // glReadPixels reads from the framebuffer that is bound, so the texture's own has to be bound
    // first.
    ASSERT_TRUE(map->targetTexture->bindForDrawing());
    std::vector<std::uint8_t> picture(64 * 32 * 4);
    glReadPixels(0, 0, 64, 32, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    // Back to the window's framebuffer, so that later reads and draws go there again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Row 16, column 32, four bytes each: 4224. glReadPixels starts at the bottom row, which makes
    // no difference in the middle of an evenly coloured picture.
    const std::size_t middle = (16 * 64 + 32) * 4;
    EXPECT_GT(picture[middle + 1], 100);  // the field, seen from above
    EXPECT_LT(picture[middle], 30);
}

TEST_F(SceneRendererTest, ATexturedMaterialRepeatsItsPictureByItsScale) {
    auto* eye = GameObject::create("Eye")->addComponent<Camera>();
    eye->orthographic = true;
    eye->orthographicSize = 1.0f;  // 90 pixels to the metre
    eye->transform().setPosition(Vec3(0.0f, 5.0f, 0.0f));
    eye->transform().setRotation(math::euler(90.0f, 0.0f, 0.0f));
    MeshRenderer* floor = object("Floor", Vec3(0.0f), MeshBuilder::plane(Vec2(2.0f)), Vec4(1));
    auto picture = std::make_shared<Sprite>();
    picture->width = 2;
    picture->height = 1;
    // Four bytes a pixel, 2 by 1 pixels, so 8 bytes.
    picture->rgba = {255, 0, 0, 255, 0, 0, 255, 255};  // red | blue along the plane's x
    auto material = std::make_shared<Material>();
    material->texture = picture;
    floor->materials = {material};
    frames(1);
    // Pixel columns at a fraction of the plane's width (it spans columns 70 to 250).
    auto column = [](float u) { return int(70.0f + 180.0f * u); };
    struct Case {
        float scale, u;
        bool red;
    };
    // The texture coordinate is u times the scale, wrapped at 1. At scale 2, u = 0.625 gives 1.25,
    // which wraps to 0.25 and is red again. The points chosen fall on 0.25 or 0.75, the middles of
    // the two texels, where blending between neighbours has no effect.
    for (const Case& c : {Case{1, 0.25f, true}, Case{1, 0.75f, false}, Case{2, 0.125f, true}, Case{2, 0.375f, false},
                          Case{2, 0.625f, true}}) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " at " << c.u);
        // The floor holds this same material object, so the change counts from the next draw
        // without setting the material again.
        material->textureScale = Vec2(c.scale, 1.0f);
        draw();
        Vec4 p = pixel(column(c.u), kHeight / 2);
        EXPECT_GT(c.red ? p.r : p.b, 0.4f);
        EXPECT_LT(c.red ? p.b : p.r, 0.1f);
    }
}

TEST_F(SceneRendererTest, WaterUnderTheLandIsNeverShaded) {
    // Looking down at a slant on land that fills the view, with a sea under it whose box reaches
    // far nearer the eye than the land's: hidden pixels must not be shaded first.
    auto* eye = GameObject::create("Eye")->addComponent<Camera>();
    eye->transform().setPosition(Vec3(0.0f, 20.0f, 0.0f));
    // The view is 60 degrees high, so even its top edge looks 40 degrees down and meets the land
    // about 23 m ahead, far inside its 100 m reach. No sky or open sea is in view.
    eye->transform().setRotation(math::euler(70.0f, 0.0f, 0.0f));
    object("Land", Vec3(0.0f, 1.0f, 0.0f), MeshBuilder::plane(Vec2(200.0f)), Vec4(0, 1, 0, 1));
    MeshRenderer* sea = object("Sea", Vec3(0.0f), MeshBuilder::plane(Vec2(4000.0f)), Vec4(0, 0, 1, 1));
    auto water = std::make_shared<Material>();
    water->shader = "Water";
    water->textureScale = Vec2(1000.0f);
    sea->materials = {water};
    frames(1);
    // Equal to the number of pixels in the window, so each was written once. Sea drawn before the
    // land would pass the depth test as well and raise the count.
    EXPECT_EQ(drawCountingWrites(), std::uint64_t(kWidth * kHeight));
    EXPECT_GT(pixel(kWidth / 2, kHeight / 2).g, 0.4f);
}

TEST_F(SceneRendererTest, WaterBandsMoveWithTime) {
    auto* eye = GameObject::create("Eye")->addComponent<Camera>();
    eye->transform().setPosition(Vec3(0.0f, 10.0f, 0.0f));
    eye->transform().setRotation(math::euler(60.0f, 0.0f, 0.0f));
    MeshRenderer* sea = object("Sea", Vec3(0.0f), MeshBuilder::plane(Vec2(400.0f)), Vec4(0.1f, 0.3f, 0.5f, 1.0f));
    auto water = std::make_shared<Material>();
    water->shader = "Water";
    water->textureScale = Vec2(100.0f);
    sea->materials = {water};
    // The camera and the sea stay where they are from here on, so time is the one thing that can
    // change the picture.
    frames(1);
    draw();
    const std::vector<std::uint8_t> before = window->readPixels();
    frames(30);
    draw();
    const std::vector<std::uint8_t> after = window->readPixels();
    std::size_t changed = 0;
    // Steps a pixel at a time and compares the blue byte.
    for (std::size_t i = 0; i < before.size(); i += 4) changed += before[i + 2] != after[i + 2];
    // size / 4 is the number of pixels; more than one in twenty must have changed, which a few
    // stray pixels could not reach.
    EXPECT_GT(changed, before.size() / 4 / 20);  // a good part of the view has shifted its band
}

}  // namespace
}  // namespace kestrel::engine
