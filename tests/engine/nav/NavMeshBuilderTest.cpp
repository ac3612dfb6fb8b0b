/*
 * Bakes a small box scene and checks two promises of the builder: the output does not depend on
 * the thread count, and bad input is refused with a telling message. The first test resolves
 * bounds from the scene, bakes with one, three and eight threads, and holds the later results
 * against the first, tile by tile and byte by byte. The second feeds bake() unusable settings,
 * bounds or geometry and expects an error text and an untouched mesh.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

namespace kestrel::engine {
namespace {

/// A floor with a few rotated boxes on it, built by hand.
NavGeometry yard() {
    NavGeometry g;
    g.addBox(glm::scale(glm::translate(Mat4(1.0f), Vec3(0.0f, -0.5f, 0.0f)), Vec3(60.0f, 1.0f, 60.0f)));
    for (int i = 0; i < 6; ++i) {
        // glm multiplies on the right, so a box is scaled first, then turned, then moved. For i =
        // 5 that is 8 m tall, turned 85 degrees, at x = 20, z = 8.
        Mat4 m = glm::translate(Mat4(1.0f), Vec3(-20.0f + 8.0f * float(i), 1.0f, 4.0f * float(i % 3)));
        m = glm::rotate(m, glm::radians(17.0f * float(i)), Vec3(0.0f, 1.0f, 0.0f));
        g.addBox(glm::scale(m, Vec3(3.0f, 3.0f + float(i), 5.0f)));
    }
    return g;
}

TEST(NavMeshBuilderTest, TheSameBytesWhateverTheThreads) {
    const NavGeometry g = yard();
    NavMeshBuildSettings settings;
    settings.tileSize = 24;
    Vec3 min, max;
    NavMeshBuilder::resolveBounds(g, Vec3(0.0f), Vec3(0.0f), min, max);
    std::vector<BakedNavMesh> meshes;
    for (int threads : {1, 3, 8}) {
        BakedNavMesh mesh;
        std::string error;
        std::vector<std::string> problems;
        ASSERT_TRUE(NavMeshBuilder::bake(g, settings, min, max, mesh, error, problems, threads)) << error;
        EXPECT_TRUE(problems.empty());
        meshes.push_back(std::move(mesh));
    }
    // Tiles of 24 cells of 0.3 m are 7.2 m wide, so the 60 m floor takes about 9 by 9 of them.
    // With too few tiles the threads would have little to put in the wrong order.
    ASSERT_GT(meshes[0].tiles.size(), 40u);
    for (std::size_t m = 1; m < meshes.size(); ++m) {
        ASSERT_EQ(meshes[m].tiles.size(), meshes[0].tiles.size());
        EXPECT_EQ(meshes[m].polygonCount, meshes[0].polygonCount);
        for (std::size_t t = 0; t < meshes[0].tiles.size(); ++t) {
            EXPECT_EQ(meshes[m].tiles[t].x, meshes[0].tiles[t].x);
            EXPECT_EQ(meshes[m].tiles[t].y, meshes[0].tiles[t].y);
            EXPECT_EQ(meshes[m].tiles[t].data, meshes[0].tiles[t].data) << "tile " << t;
        }
    }
}

TEST(NavMeshBuilderTest, RefusesWhatItCannotBuild) {
    const NavGeometry g = yard();
    struct Case {
        const char* what;
        NavMeshBuildSettings settings;
        Vec3 min, max;
        const char* says;
    };
    NavMeshBuildSettings tiny;
    // 12000 / 2.4 is 5000 tiles a side, 25 million in all, which takes 25 of the 32 bits.
    tiny.tileSize = 8;
    NavMeshBuildSettings flat;
    flat.cellSize = 0.0f;
    // The empty bounds are flat in x alone (5 to 5), so one axis without extent is enough. The
    // last box is well formed but starts at 100 m, far beyond the floor's edge at 30 m.
    const Case cases[] = {
        // 2.4 m tiles over 12 km leave no room for polygon bits in a 32-bit reference.
        {"too many tiles", tiny, Vec3(-6000.0f, -5.0f, -6000.0f), Vec3(6000.0f, 5.0f, 6000.0f),
         "polygon bits"},
        {"a cell size of 0", flat, Vec3(-30.0f, -5.0f, -30.0f), Vec3(30.0f, 5.0f, 30.0f), "out of range"},
        {"empty bounds", NavMeshBuildSettings{}, Vec3(5.0f, -5.0f, 5.0f), Vec3(5.0f, 5.0f, 9.0f),
         "empty bounds"},
        {"nothing inside", NavMeshBuildSettings{}, Vec3(100.0f, -5.0f, 100.0f), Vec3(150.0f, 5.0f, 150.0f),
         "no walkable surface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BakedNavMesh mesh;
        std::string error;
        std::vector<std::string> problems;
        EXPECT_FALSE(NavMeshBuilder::bake(g, c.settings, c.min, c.max, mesh, error, problems));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(mesh.tiles.empty());
    }
    NavGeometry none;
    BakedNavMesh mesh;
    std::string error;
    std::vector<std::string> problems;
    EXPECT_FALSE(
        NavMeshBuilder::bake(none, NavMeshBuildSettings{}, Vec3(-1.0f), Vec3(1.0f), mesh, error, problems));
}

}  // namespace
}  // namespace kestrel::engine
