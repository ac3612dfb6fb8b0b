/*
 * Checks that a baked mesh is stored on disk under a key made from its input, and that a stored
 * file is used again just when it is sound. The fixture gives the engine a private cache
 * directory; tests bake, replace the engine, bake the same world again and compare the mesh digest
 * and the fromCache flag. Damage is done in two ways: to the raw file bytes, and to tile indices
 * through TileParts, then saved by the cache so that the checksum still fits. A rejected file must
 * cost one warning and a rebake, never the mesh.
 */
#include "engine/nav/NavMeshCache.h"
#include "tests/engine/nav/NavTestSupport.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kestrel::engine::navtest {
namespace {

namespace fs = std::filesystem;

/// Engines that cache their bakes in a directory of the test's own.
class NavMeshCacheTest : public NavFixture {
  protected:
    // The process id and test name keep tests that run side by side out of one another's
    // directory, and the removal clears what an earlier run with the same id left. dir_ is set
    // before the base SetUp() so that an engine configured there through the virtual
    // engineConfig() already gets it.
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("kestrel-navcache-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        NavFixture::SetUp();
    }
    // The base class goes first, so the directory outlives whatever it tears down.
    void TearDown() override {
        NavFixture::TearDown();
        fs::remove_all(dir_);
    }
    EngineConfig engineConfig() const override {
        EngineConfig config = NavFixture::engineConfig();
        config.cacheDir = dir_;
        return config;
    }
    /// A fresh engine on the same directory, with the same little world baked in it.
    void restartAndBake() {
        // Without this reset the new engine would be constructed while the old one still lived,
        // since make_unique runs before the assignment destroys the old object.
        engine_.reset();
        engine_ = std::make_unique<Engine>(engineConfig());
        world();
        bake();
    }
    void world() {
        ground(50.0f);
        box("House", Vec3(5.0f, 2.0f, 5.0f), Vec3(8.0f, 5.0f, 8.0f));
        box("Shed", Vec3(-12.0f, 1.0f, 3.0f), Vec3(4.0f, 3.0f, 6.0f), 30.0f);
    }
    /// The world with a jump link off the house's roof, so that one tile carries a link polygon.
    void worldWithLink() {
        world();
        GameObject* link = GameObject::create("Link");
        auto* l = link->addComponent<OffMeshLink>();
        l->startPoint = &GameObject::create("Roof", &link->transform())->transform();
        l->endPoint = &GameObject::create("Ground", &link->transform())->transform();
        // The house is 5 m tall around y = 2, so its roof is at 4.5, and it reaches x = 5 + 4 = 9.
        // The link starts 1.5 m inside that edge and lands 1.5 m outside it.
        l->startPoint->setPosition(Vec3(7.5f, 4.5f, 5.0f));
        l->endPoint->setPosition(Vec3(10.5f, 0.0f, 5.0f));
    }
    // A directory that does not exist yet gives an empty list. The iteration order is unspecified,
    // so an index into the result means something only while there is a single file.
    std::vector<fs::path> files() const {
        std::vector<fs::path> out;
        if (fs::exists(dir_)) {
            for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path());
        }
        return out;
    }

    // Read by engineConfig(), so a change takes effect with the next engine built, not in the
    // running one.
    fs::path dir_;
};

TEST_F(NavMeshCacheTest, TheSecondBakeLoadsTheSameMesh) {
    world();
    bake();
    ASSERT_TRUE(NavMesh::hasMesh());
    // SetUp() emptied the directory, so the first bake has nothing to load.
    EXPECT_FALSE(nav().lastBake().fromCache);
    const std::uint64_t baked = nav().meshDigest();
    const int polygons = nav().polygonCount();
    ASSERT_EQ(files().size(), 1u);
    // The file name follows from the key alone, which is how a later engine finds it without an
    // index.
    EXPECT_EQ(files()[0].filename().string(),
              NavMeshCache::fileFor(dir_, nav().lastBake().key).filename().string());

    restartAndBake();
    EXPECT_TRUE(nav().lastBake().fromCache);
    EXPECT_EQ(nav().meshDigest(), baked);
    EXPECT_EQ(nav().polygonCount(), polygons);
    EXPECT_TRUE(warnings.empty());

    // Other geometry is another key, another file.
    engine_.reset();
    // restartAndBake() will not do here: the extra box has to be in the world before the bake.
    engine_ = std::make_unique<Engine>(engineConfig());
    world();
    box("Extra", Vec3(-5.0f, 0.5f, -15.0f), Vec3(2.0f, 1.0f, 2.0f));
    bake();
    EXPECT_FALSE(nav().lastBake().fromCache);
    // The file for the first world stays beside the new one.
    EXPECT_EQ(files().size(), 2u);
}

TEST_F(NavMeshCacheTest, ADamagedFileIsReportedAndBakedAgain) {
    world();
    bake();
    const std::uint64_t baked = nav().meshDigest();
    const fs::path file = files().at(0);
    std::vector<char> good;
    {
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    struct Case {
        const char* what;
        std::function<void(std::vector<char>&)> damage;
    };
    // The cases cover a short read, a single changed bit in a file of the right length, no header
    // at all, and content that was never a mesh.
    const Case cases[] = {
        {"truncated", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
        {"one byte flipped", [](std::vector<char>& b) { b[b.size() / 3] ^= 0x10; }},
        {"empty", [](std::vector<char>& b) { b.clear(); }},
        {"a different file", [](std::vector<char>& b) { b.assign(4096, 'x'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from the good bytes again, so the damage of one case does not carry over into the
        // next.
        std::vector<char> bytes = good;
        c.damage(bytes);
        {
            // The block closes the stream, which flushes it; otherwise the next engine could read
            // a file that is only partly written.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), std::streamsize(bytes.size()));
        }
        // Cleared so that the count below covers this case's restart alone.
        warnings.clear();
        restartAndBake();
        EXPECT_FALSE(nav().lastBake().fromCache);
        // The rebake has to give the same mesh as the first bake, not just some mesh.
        EXPECT_EQ(nav().meshDigest(), baked);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("unusable"), std::string::npos);
        // The rebake replaced the file: the next engine loads it.
        restartAndBake();
        EXPECT_TRUE(nav().lastBake().fromCache);
        EXPECT_EQ(files().size(), 1u);  // no temporary files left behind
    }
}

/// One tile's Detour data laid out as dtNavMesh::addTile reads it, to be damaged in place.
struct TileParts {
    // The sections lie one after another, each rounded up to 4 bytes, so every offset depends on
    // the header counts before it. Build this before changing a count; afterwards the later
    // pointers would land elsewhere.
    explicit TileParts(std::vector<unsigned char>& data) {
        unsigned char* d = data.data();
        header = reinterpret_cast<dtMeshHeader*>(d);
        d += dtAlign4(int(sizeof(dtMeshHeader)));
        verts = reinterpret_cast<float*>(d);
        d += dtAlign4(int(sizeof(float)) * 3 * header->vertCount);
        polys = reinterpret_cast<dtPoly*>(d);
        d += dtAlign4(int(sizeof(dtPoly)) * header->polyCount);
        // Links and, below, detail vertices get no pointer, but their space must still be stepped
        // over to reach what follows.
        d += dtAlign4(int(sizeof(dtLink)) * header->maxLinkCount);
        detailMeshes = reinterpret_cast<dtPolyDetail*>(d);
        d += dtAlign4(int(sizeof(dtPolyDetail)) * header->detailMeshCount);
        d += dtAlign4(int(sizeof(float)) * 3 * header->detailVertCount);
        detailTris = d;
        d += dtAlign4(4 * header->detailTriCount);
        bvTree = reinterpret_cast<dtBVNode*>(d);
        d += dtAlign4(int(sizeof(dtBVNode)) * header->bvNodeCount);
        offMeshCons = reinterpret_cast<dtOffMeshConnection*>(d);
    }
    /// The first node of the search tree that is (or is not) a leaf.
    dtBVNode& node(bool leaf) const {
        for (int i = 0; i < header->bvNodeCount; ++i) {
            // In Detour's tree a leaf holds a polygon index, 0 or more, while an inner node holds
            // a negative number: how far to skip when its box is missed.
            if ((bvTree[i].i >= 0) == leaf) return bvTree[i];
        }
        // Records the failure without leaving the function, which must still return a reference to
        // something.
        ADD_FAILURE() << "no such node";
        return bvTree[0];
    }
    /// The first edge of polygon 0 with a neighbour inside the tile.
    unsigned short& innerNeighbour() const {
        for (int j = 0; j < polys[0].vertCount; ++j) {
            // A neighbour of 0 means a solid edge, n means polygon n - 1 of this tile, and
            // DT_EXT_LINK marks a portal to another tile with the side in its low bits. The result
            // is a reference, so a caller can overwrite the edge in place.
            if (polys[0].neis[j] != 0 && !(polys[0].neis[j] & DT_EXT_LINK)) return polys[0].neis[j];
        }
        ADD_FAILURE() << "polygon 0 has no neighbour in its tile";
        return polys[0].neis[0];
    }

    // These pointers borrow the vector given to the constructor and dangle once it is resized or
    // destroyed.
    dtMeshHeader* header;
    float* verts;
    dtPoly* polys;
    dtPolyDetail* detailMeshes;
    unsigned char* detailTris;
    dtBVNode* bvTree;
    dtOffMeshConnection* offMeshCons;
};

TEST_F(NavMeshCacheTest, ATileWhoseIndicesReachOutsideItIsNeverHandedToDetour) {
    worldWithLink();
    bake();
    const std::uint64_t baked = nav().meshDigest();
    const std::uint64_t key = nav().lastBake().key;
    const fs::path file = files().at(0);
    BakedNavMesh good;
    std::string why;
    ASSERT_EQ(NavMeshCache::load(file, key, good, why), NavMeshCache::Load::Loaded) << why;
    // The size stands for "not found", as no tile has that index; the assertion after the loop
    // relies on it.
    std::size_t withLink = good.tiles.size();
    for (std::size_t i = 0; i < good.tiles.size(); ++i) {
        if (TileParts(good.tiles[i].data).header->offMeshConCount > 0) withLink = i;
    }
    ASSERT_LT(withLink, good.tiles.size());

    // Each keeps every count and so the tile's size: only the indices go wrong. The file is
    // written through the cache itself, so its checksum is right.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        const char* reason;  // in the reason given
        std::function<void(TileParts&)> damage;
    };
    // Most values sit just past a limit. Neighbours count from 1, so with 10 ground polygons 1 to
    // 10 are valid and offMeshBase + 1 = 11 names polygon 10, the first link polygon. Detour
    // allows 6 corners, so 7 is one too many, and a leaf equal to polyCount is one past the last
    // polygon.
    const Case cases[] = {
        {"a polygon's vertex index of 60000", "vertex", [](TileParts& t) { t.polys[0].verts[1] = 60000; }},
        {"a polygon with seven corners", "corners", [](TileParts& t) { t.polys[0].vertCount = 7; }},
        {"a polygon with two corners", "corners", [](TileParts& t) { t.polys[0].vertCount = 2; }},
        {"a neighbour past the ground polygons", "neighbour",
         [](TileParts& t) { t.innerNeighbour() = static_cast<unsigned short>(t.header->offMeshBase + 1); }},
        {"a portal to a ninth side", "neighbour", [](TileParts& t) { t.innerNeighbour() = DT_EXT_LINK | 9; }},
        {"a detail mesh past the detail vertices", "detail mesh",
         [](TileParts& t) { t.detailMeshes[0].vertBase = unsigned(t.header->detailVertCount) + 1; }},
        {"a detail mesh past the detail triangles", "detail mesh",
         [](TileParts& t) { t.detailMeshes[0].triBase = unsigned(t.header->detailTriCount); }},
        {"a polygon with no detail triangles", "no detail triangles",
         [](TileParts& t) { t.detailMeshes[0].triCount = 0; }},
        {"a detail triangle's vertex past its polygon's", "detail triangle",
         [](TileParts& t) { t.detailTris[t.detailMeshes[0].triBase * 4 + 2] = 250; }},
        {"no room for links (its bytes made one more detail mesh)", "links",
         [](TileParts& t) {
             // Equal sizes let link bytes pass as detail meshes without moving any later section:
             // 5 meshes and 20 links become 25 and 0, the same number of bytes. Otherwise the
             // tile's size would change and a different check could reject it first.
             static_assert(sizeof(dtLink) == sizeof(dtPolyDetail));
             t.header->detailMeshCount += t.header->maxLinkCount;
             // Zeroed last, because the line before still needs the count.
             t.header->maxLinkCount = 0;
         }},
        {"a search tree leaf past the polygons", "search tree",
         [](TileParts& t) { t.node(true).i = t.header->polyCount; }},
        {"a search tree skip past its end", "search tree",
         [](TileParts& t) { t.node(false).i = -(t.header->bvNodeCount + 1); }},
        {"a vertex that is not a number", "not a number", [nan](TileParts& t) { t.verts[4] = nan; }},
        {"a link naming a ground polygon", "tile's link", [](TileParts& t) { t.offMeshCons[0].poly = 0; }},
        {"a ground polygon where the link polygon goes", "kind",
         [](TileParts& t) { t.polys[t.header->offMeshBase].setType(DT_POLYTYPE_GROUND); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case; tile then writes straight into that copy's bytes.
        BakedNavMesh bad = good;
        TileParts tile(bad.tiles[withLink].data);
        c.damage(tile);
        // Saving succeeds even with bad indices, so it is load() that has to find them.
        ASSERT_TRUE(NavMeshCache::save(file, key, bad, why)) << why;
        BakedNavMesh loaded;
        // An old reason left here could satisfy the search below by accident.
        why.clear();
        EXPECT_EQ(NavMeshCache::load(file, key, loaded, why), NavMeshCache::Load::Damaged);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_TRUE(loaded.tiles.empty());
    }
    // Header values no bake makes: more tile and polygon numbers than a reference holds.
    BakedNavMesh wide = good;
    wide.maxTiles = 1 << 20;
    ASSERT_TRUE(NavMeshCache::save(file, key, wide, why)) << why;
    BakedNavMesh loaded;
    EXPECT_EQ(NavMeshCache::load(file, key, loaded, why), NavMeshCache::Load::Damaged);

    // The game's own way: the bad file is reported and baked again, and the new one is used.
    BakedNavMesh crafted = good;
    // The temporary TileParts writes through to crafted, so the change outlasts it.
    TileParts(crafted.tiles[withLink].data).polys[0].verts[1] = 60000;
    ASSERT_TRUE(NavMeshCache::save(file, key, crafted, why)) << why;
    warnings.clear();
    // Done by hand because restartAndBake() builds the world without the link, which would look
    // for another key and never meet the crafted file.
    engine_.reset();
    engine_ = std::make_unique<Engine>(engineConfig());
    worldWithLink();
    bake();
    EXPECT_FALSE(nav().lastBake().fromCache);
    EXPECT_EQ(nav().meshDigest(), baked);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("unusable"), std::string::npos) << warnings[0];
    // Loading directly proves that the file on disk was replaced, not just that the engine holds a
    // good mesh.
    ASSERT_EQ(NavMeshCache::load(file, key, loaded, why), NavMeshCache::Load::Loaded) << why;
}

TEST_F(NavMeshCacheTest, AFileMadeForOtherGeometryIsNotUsed) {
    world();
    bake();
    const fs::path file = files().at(0);
    // Content that checks out, under a name (key) it was not made for.
    NavMeshCache::Load result;
    BakedNavMesh mesh;
    std::string why;
    // The path is given outright, so the file is found and read although the key differs; the key
    // stored inside must give it away.
    result = NavMeshCache::load(file, nav().lastBake().key + 1, mesh, why);
    EXPECT_EQ(result, NavMeshCache::Load::Damaged);
    EXPECT_NE(why.find("other geometry"), std::string::npos);
    EXPECT_TRUE(mesh.tiles.empty());
    // A file that is not there is a plain miss, kept apart from Damaged so that a first bake need
    // not warn.
    EXPECT_EQ(NavMeshCache::load(dir_ / "missing.bin", 1, mesh, why), NavMeshCache::Load::Missing);
}

TEST_F(NavMeshCacheTest, AnUnwritableDirectoryOnlyCostsTheCache) {
    // A file where the directory should be.
    { std::ofstream(dir_.string() + ".blocker") << "x"; }
    engine_.reset();
    // A path that names a plain file cannot hold cache files. TearDown() removes whatever dir_
    // names by then, so it deletes this blocker.
    dir_ = dir_.string() + ".blocker";
    engine_ = std::make_unique<Engine>(engineConfig());
    world();
    bake();
    // The bake must still succeed; the failed write shows up as a single warning.
    EXPECT_TRUE(NavMesh::hasMesh());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("not written"), std::string::npos);
}

}  // namespace
}  // namespace kestrel::engine::navtest
