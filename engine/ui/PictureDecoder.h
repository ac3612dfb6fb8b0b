#pragma once
// Pictures from downloaded bytes (PNG, JPEG, GIF, BMP...), decoded with stb_image into RGBA8.
#include "engine/render/Sprite.h"

#include <string>
#include <string_view>

namespace kestrel::engine {

/// Largest width or height accepted, in pixels.
inline constexpr int kMaxPictureSide = 4096;

/// The picture in `bytes`; an empty picture (0 × 0, no pixels) when the bytes are no picture the
/// decoder reads or a side is over kMaxPictureSide (checked before any pixel is decoded).
SpritePtr decodePicture(std::string_view bytes, std::string name);

}  // namespace kestrel::engine
