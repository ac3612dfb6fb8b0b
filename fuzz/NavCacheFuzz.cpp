// The navigation cache file. The input is the file's body after its fixed header (magic, format
// and key); the fuzzer's bytes are wrapped in the right header and checksum so that they reach
// the checks of the mesh itself, and a mesh that loads is installed by the engine's navigation.
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/NavigationSystem.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kestrel::engine::NavMeshCache;
    constexpr std::uint64_t kKey = 0x4b45535452454cull;
    std::vector<std::uint8_t> file = {'K', 'N', 'A', 'V', 'M', 'E', 'S', 'H'};
    const std::uint32_t version = NavMeshCache::kFormatVersion;
    file.insert(file.end(), reinterpret_cast<const std::uint8_t*>(&version),
                reinterpret_cast<const std::uint8_t*>(&version) + 4);
    file.insert(file.end(), reinterpret_cast<const std::uint8_t*>(&kKey),
                reinterpret_cast<const std::uint8_t*>(&kKey) + 8);
    file.insert(file.end(), data, data + size);
    const std::uint64_t sum = NavMeshCache::hash(file.data(), file.size());
    file.insert(file.end(), reinterpret_cast<const std::uint8_t*>(&sum),
                reinterpret_cast<const std::uint8_t*>(&sum) + 8);

    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kestrel-fuzz-nav-" + std::to_string(::getpid()) + ".bin");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    kestrel::engine::BakedNavMesh mesh;
    std::string why;
    if (NavMeshCache::load(path, kKey, mesh, why) != NavMeshCache::Load::Loaded) return 0;
    static kestrel::engine::NavigationSystem navigation;  // the engine's own hand-over to Detour
    navigation.install(std::move(mesh), nullptr);
    return 0;
}
