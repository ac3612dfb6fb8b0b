/*
 * Builds meshes and checks them by measurement: counts, bounds, normals, winding and, for terrain,
 * height against the collider it was cut from. Three helpers hold the checks shared by the shape
 * tests, with the buffer check run ahead of those that follow indices. The last test moves on from
 * geometry to the renderer that carries a mesh, and follows how its bounds decide whether a camera
 * sees it and how it enters and leaves the static list of enabled renderers.
 */
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cmath>

namespace kestrel::engine {
namespace {

// A failed ASSERT here leaves only this helper, so the calling test goes on with the same mesh.
// The index check comes after the size checks and covers positions, which the equal sizes extend
// to normals and colours.
void expectWellFormed(const Mesh& m) {
    ASSERT_EQ(m.normals.size(), m.positions.size());
    ASSERT_EQ(m.colors.size(), m.positions.size());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
    for (const Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

// Every non-degenerate triangle winds outwards: its face normal points away from the centre.
void expectOutwardWinding(const Mesh& m, const Vec3& centre) {
    // Comparing with the direction from the centre works only for shapes whose faces all look away
    // from that one point, such as convex ones around their middle.
    for (std::size_t t = 0; t < m.triangleCount(); ++t) {
        const Vec3& a = m.positions[m.indices[3 * t]];
        const Vec3& b = m.positions[m.indices[3 * t + 1]];
        const Vec3& c = m.positions[m.indices[3 * t + 2]];
        Vec3 n = glm::cross(b - a, c - a);
        // A triangle with coinciding corners has a zero normal, whose dot product could never be
        // above 0, so it is passed over.
        if (glm::length(n) < 1e-6f) continue;
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << t;
    }
}

// The mesh must also be centred on the origin, so this does not suit shapes placed elsewhere.
void expectBounds(const Mesh& m, const Vec3& size) {
    Bounds b = m.bounds();
    EXPECT_NEAR(glm::length(b.center), 0.0f, 1e-4f);
    EXPECT_NEAR(b.size.x, size.x, 1e-3f);
    EXPECT_NEAR(b.size.y, size.y, 1e-3f);
    EXPECT_NEAR(b.size.z, size.z, 1e-3f);
}

TEST(MeshBuilderTest, BoxHasSixFlatFacesWindingOutwards) {
    MeshPtr box = MeshBuilder::box(Vec3(2.0f, 4.0f, 6.0f), Vec4(1, 0, 0, 1));
    expectWellFormed(*box);
    // Four corners for each of six faces: corners are not shared, since each face needs its own
    // flat normal.
    EXPECT_EQ(box->vertexCount(), 24u);
    EXPECT_EQ(box->triangleCount(), 12u);
    expectBounds(*box, Vec3(2, 4, 6));
    expectOutwardWinding(*box, Vec3(0.0f));
    EXPECT_EQ(box->colors.front(), Vec4(1, 0, 0, 1));
}

TEST(MeshBuilderTest, RoundShapesAreClosedAndWindOutwards) {
    MeshPtr sphere = MeshBuilder::sphere(1.5f, Vec4(1.0f), 12, 8);
    expectWellFormed(*sphere);
    expectBounds(*sphere, Vec3(3.0f, 3.0f, 3.0f));
    expectOutwardWinding(*sphere, Vec3(0.0f));
    // Smooth normals of a sphere point along the radius.
    for (std::size_t i = 0; i < sphere->vertexCount(); ++i) {
        // Both vectors have length 1, so a dot product of 1 means they point the same way.
        EXPECT_NEAR(glm::dot(sphere->normals[i], sphere->positions[i] / 1.5f), 1.0f, 1e-3f);
    }

    // The 1.8 is the whole height with both round ends, not the straight part between them, which
    // is 1.8 - 2 * 0.4 = 1.0.
    MeshPtr capsule = MeshBuilder::capsule(0.4f, 1.8f, Vec4(1.0f), 12, 8);
    expectWellFormed(*capsule);
    expectBounds(*capsule, Vec3(0.8f, 1.8f, 0.8f));
    expectOutwardWinding(*capsule, Vec3(0.0f));

    MeshPtr cylinder = MeshBuilder::cylinder(0.5f, 2.0f, Vec4(1.0f), 12);
    expectWellFormed(*cylinder);
    expectBounds(*cylinder, Vec3(1.0f, 2.0f, 1.0f));
    expectOutwardWinding(*cylinder, Vec3(0.0f));
}

TEST(MeshBuilderTest, PlaneFacesUp) {
    MeshPtr plane = MeshBuilder::plane(Vec2(10.0f, 4.0f));
    expectWellFormed(*plane);
    EXPECT_EQ(plane->triangleCount(), 2u);
    expectBounds(*plane, Vec3(10.0f, 0.0f, 4.0f));
    for (const Vec3& n : plane->normals) EXPECT_EQ(n, math::kUp);
    // The reference point sits below the plane: measured from the origin, which lies in it, every
    // dot product would be 0 and fail.
    expectOutwardWinding(*plane, Vec3(0.0f, -1.0f, 0.0f));
}

TEST(MeshBuilderTest, MergedPrimitivesKeepTheirPlacement) {
    MeshBuilder b;
    b.addBox(Vec3(1.0f), Vec4(1.0f), glm::translate(Mat4(1.0f), Vec3(10, 0, 0)));
    // The rotation is applied first, so the box turns about its own centre and then moves. In the
    // other order its centre would swing round the origin and end at x -7.07.
    b.addBox(Vec3(1.0f), Vec4(1.0f),
             glm::translate(Mat4(1.0f), Vec3(-10, 0, 0)) * glm::mat4_cast(math::euler(0, 45, 0)));
    MeshPtr m = b.build();
    expectWellFormed(*m);
    EXPECT_EQ(m->triangleCount(), 24u);
    // The right box ends at 10.5 and the turned one reaches half its diagonal past -10, to
    // -10.707: 21.207 in all.
    EXPECT_NEAR(m->bounds().size.x, 20.5f + 0.5f * std::sqrt(2.0f), 1e-3f);
    EXPECT_TRUE(b.empty());  // the builder starts over
}

TEST(MeshBuilderTest, TerrainChunkFollowsTheCollidersSurface) {
    const int rows = 9, cols = 11;
    const float cell = 2.0f;
    std::vector<float> heights(std::size_t(rows * cols));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            heights[std::size_t(r * cols + c)] = std::sin(0.7f * float(c)) * 3.0f + 0.4f * float(r * r % 5);
    }
    TerrainCollider field(rows, cols, cell, heights);
    int colored = 0;
    // The arguments are first row, first column, then rows and columns of cells. The colour
    // callback runs once per triangle, two for each of the 20 cells.
    MeshPtr chunk = MeshBuilder::terrainChunk(field, 2, 3, 4, 5, [&](const Vec3&, const Vec3& n) {
        ++colored;
        EXPECT_GT(n.y, 0.0f);  // the walkable side is up
        return Vec4(0, 1, 0, 1);
    });
    expectWellFormed(*chunk);
    EXPECT_EQ(chunk->triangleCount(), std::size_t(4 * 5 * 2));
    EXPECT_EQ(colored, 4 * 5 * 2);
    Bounds b = chunk->bounds();
    // Columns run along x and rows along z: columns 3 to 8 give x 6 to 16, rows 2 to 6 give z 4 to
    // 12.
    EXPECT_NEAR(b.min().x, 3 * cell, 1e-4f);
    EXPECT_NEAR(b.max().x, 8 * cell, 1e-4f);
    EXPECT_NEAR(b.min().z, 2 * cell, 1e-4f);
    EXPECT_NEAR(b.max().z, 6 * cell, 1e-4f);
    // Points inside each triangle lie on the collider's interpolated surface, which holds only
    // when the diagonal split matches.
    for (std::size_t t = 0; t < chunk->triangleCount(); ++t) {
        const Vec3& a = chunk->positions[chunk->indices[3 * t]];
        const Vec3& p1 = chunk->positions[chunk->indices[3 * t + 1]];
        const Vec3& p2 = chunk->positions[chunk->indices[3 * t + 2]];
        // Each set of weights adds up to 1 with none at zero, so the point stays strictly inside
        // the triangle, nearest one corner.
        for (Vec3 w : {Vec3(0.6f, 0.2f, 0.2f), Vec3(0.2f, 0.6f, 0.2f), Vec3(0.2f, 0.2f, 0.6f)}) {
            Vec3 p = a * w.x + p1 * w.y + p2 * w.z;
            EXPECT_NEAR(p.y, field.sampleHeight(p.x, p.z), 1e-3f) << "triangle " << t;
        }
    }
    // A chunk reaching past the grid stops at its edge.
    EXPECT_EQ(MeshBuilder::terrainChunk(field, 6, 8, 4, 4, nullptr)->triangleCount(), std::size_t(2 * 2 * 2));
}

TEST(MeshBuilderTest, CoarseTerrainLevelsKeepTheGridsCornersAndHangSkirts) {
    const int rows = 9, cols = 9;
    const float cell = 2.0f;
    std::vector<float> heights(std::size_t(rows * cols));
    for (std::size_t i = 0; i < heights.size(); ++i) heights[i] = float((i * 7) % 5);
    TerrainCollider field(rows, cols, cell, heights);
    // Every other point over 8 x 8 cells: 4 x 4 quads, plus a skirt of 4 strips along each edge.
    const float skirt = 3.0f;
    // With no colour callback the mesh must still carry a colour per vertex, as the well-formed
    // check demands.
    MeshPtr coarse = MeshBuilder::terrainChunk(field, 0, 0, 8, 8, nullptr, 2, skirt);
    expectWellFormed(*coarse);
    EXPECT_EQ(coarse->triangleCount(), std::size_t(4 * 4 * 2 + 4 * 4 * 2));
    Bounds b = coarse->bounds();
    // The lowest height, 0, is at grid point (0, 0), a corner kept at this step and on the chunk's
    // edge, so a skirt foot hangs at -3.
    EXPECT_NEAR(b.min().y, *std::min_element(heights.begin(), heights.end()) - skirt, 1e-4f);
    // Every corner is a grid point on the collider's surface or a skirt's foot right below one,
    // so neighbours of any level meet along the chunk's edges.
    for (const Vec3& p : coarse->positions) {
        const float h = field.sampleHeight(p.x, p.z);
        EXPECT_TRUE(std::abs(p.y - h) < 1e-3f || std::abs(p.y - (h - skirt)) < 1e-3f) << p.x << " " << p.z;
    }
    // A step that does not divide the region still ends at its last row and column.
    MeshPtr odd = MeshBuilder::terrainChunk(field, 0, 0, 8, 8, nullptr, 3);
    EXPECT_NEAR(odd->bounds().max().x, 8 * cell, 1e-4f);
    // Step 3 over 8 cells keeps points 0, 3, 6 and 8, the last quad being 2 cells wide. No skirt
    // is asked for, so only the 3 x 3 quads count.
    EXPECT_EQ(odd->triangleCount(), std::size_t(3 * 3 * 2));
}

class MeshRendererTest : public testing::EngineTest {};

TEST_F(MeshRendererTest, BoundsComeFromTheMeshAndFeedVisibility) {
    GameObject* eye = GameObject::create("Eye");
    eye->addComponent<Camera>()->farClipPlane = 100.0f;
    GameObject* g = GameObject::create("Box");
    g->transform().setPosition(Vec3(0.0f, 0.0f, 20.0f));
    auto* r = g->addComponent<MeshRenderer>();
    r->setMesh(MeshBuilder::box(Vec3(2.0f, 3.0f, 4.0f)));
    EXPECT_EQ(r->localBounds.size, Vec3(2.0f, 3.0f, 4.0f));
    r->setColor(Vec4(1, 0, 0, 1));
    // No material was set by hand, so setting the colour has to have provided one.
    ASSERT_NE(r->material(), nullptr);
    EXPECT_EQ(r->material()->color, Vec4(1, 0, 0, 1));
    // The list is shared by all renderers, so a count of 1 also shows that none is left from
    // elsewhere.
    EXPECT_EQ(MeshRenderer::enabledRenderers().size(), 1u);
    frames(1);
    EXPECT_TRUE(r->isVisible());

    // Just past the edge of a 16:9 view only the mesh's width keeps it on screen.
    g->transform().setPosition(Vec3(21.2f, 0.0f, 20.0f));
    frames(1);
    EXPECT_TRUE(r->isVisible());
    // The object stays put while its near side moves from x 20.2 to 21.1, so only bounds refreshed
    // by the new mesh can change the answer.
    r->setMesh(MeshBuilder::box(Vec3(0.2f)));
    frames(1);
    EXPECT_FALSE(r->isVisible());

    // The list is read with no frame in between, so switching an object off or on must update it
    // at once. After destroy a frame runs first.
    g->setActive(false);
    EXPECT_TRUE(MeshRenderer::enabledRenderers().empty());
    g->setActive(true);
    EXPECT_EQ(MeshRenderer::enabledRenderers().size(), 1u);
    GameObject::destroy(g);
    frames(1);
    EXPECT_TRUE(MeshRenderer::enabledRenderers().empty());
}

}  // namespace
}  // namespace kestrel::engine
