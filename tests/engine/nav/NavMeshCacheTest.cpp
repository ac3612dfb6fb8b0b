#include "engine/nav/NavMeshCache.h"
#include "tests/engine/nav/NavTestSupport.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kestrel::engine::navtest {
namespace {

namespace fs = std::filesystem;

/// Engines that cache their bakes in a directory of the test's own.
class NavMeshCacheTest : public NavFixture {
  protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("kestrel-navcache-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        NavFixture::SetUp();
    }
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
    std::vector<fs::path> files() const {
        std::vector<fs::path> out;
        if (fs::exists(dir_)) {
            for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path());
        }
        return out;
    }

    fs::path dir_;
};

TEST_F(NavMeshCacheTest, TheSecondBakeLoadsTheSameMesh) {
    world();
    bake();
    ASSERT_TRUE(NavMesh::hasMesh());
    EXPECT_FALSE(nav().lastBake().fromCache);
    const std::uint64_t baked = nav().meshDigest();
    const int polygons = nav().polygonCount();
    ASSERT_EQ(files().size(), 1u);
    EXPECT_EQ(files()[0].filename().string(),
              NavMeshCache::fileFor(dir_, nav().lastBake().key).filename().string());

    restartAndBake();
    EXPECT_TRUE(nav().lastBake().fromCache);
    EXPECT_EQ(nav().meshDigest(), baked);
    EXPECT_EQ(nav().polygonCount(), polygons);
    EXPECT_TRUE(warnings.empty());

    // Other geometry is another key, another file.
    engine_.reset();
    engine_ = std::make_unique<Engine>(engineConfig());
    world();
    box("Extra", Vec3(-5.0f, 0.5f, -15.0f), Vec3(2.0f, 1.0f, 2.0f));
    bake();
    EXPECT_FALSE(nav().lastBake().fromCache);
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
    const Case cases[] = {
        {"truncated", [](std::vector<char>& b) { b.resize(b.size() / 2); }},
        {"one byte flipped", [](std::vector<char>& b) { b[b.size() / 3] ^= 0x10; }},
        {"empty", [](std::vector<char>& b) { b.clear(); }},
        {"a different file", [](std::vector<char>& b) { b.assign(4096, 'x'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> bytes = good;
        c.damage(bytes);
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), std::streamsize(bytes.size()));
        }
        warnings.clear();
        restartAndBake();
        EXPECT_FALSE(nav().lastBake().fromCache);
        EXPECT_EQ(nav().meshDigest(), baked);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("unusable"), std::string::npos);
        // The rebake replaced the file: the next engine loads it.
        restartAndBake();
        EXPECT_TRUE(nav().lastBake().fromCache);
        EXPECT_EQ(files().size(), 1u);  // no temporary files left behind
    }
}

TEST_F(NavMeshCacheTest, AFileMadeForOtherGeometryIsNotUsed) {
    world();
    bake();
    const fs::path file = files().at(0);
    // Content that checks out, under a name (key) it was not made for.
    NavMeshCache::Load result;
    BakedNavMesh mesh;
    std::string why;
    result = NavMeshCache::load(file, nav().lastBake().key + 1, mesh, why);
    EXPECT_EQ(result, NavMeshCache::Load::Damaged);
    EXPECT_NE(why.find("other geometry"), std::string::npos);
    EXPECT_TRUE(mesh.tiles.empty());
    EXPECT_EQ(NavMeshCache::load(dir_ / "missing.bin", 1, mesh, why), NavMeshCache::Load::Missing);
}

TEST_F(NavMeshCacheTest, AnUnwritableDirectoryOnlyCostsTheCache) {
    // A file where the directory should be.
    { std::ofstream(dir_.string() + ".blocker") << "x"; }
    engine_.reset();
    dir_ = dir_.string() + ".blocker";
    engine_ = std::make_unique<Engine>(engineConfig());
    world();
    bake();
    EXPECT_TRUE(NavMesh::hasMesh());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("not written"), std::string::npos);
}

}  // namespace
}  // namespace kestrel::engine::navtest
