#pragma once
// A picture: size in pixels and, when drawn, its RGBA8 pixels (UI images, material textures).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kestrel::engine {

struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom; may be empty headless
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace kestrel::engine
