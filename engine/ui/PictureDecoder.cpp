/*
 * Decodes a picture held in memory into a sprite, reading the header first so that size limits
 * apply before pixel memory is allocated. The caller gets a sprite in every case: on failure it
 * carries just the name, and failures after the header read starts are logged.
 */
#include "engine/ui/PictureDecoder.h"

#include "engine/core/Log.h"

#include <stb_image.h>

#include <climits>
#include <memory>

namespace kestrel::engine {

SpritePtr decodePicture(std::string_view bytes, std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    // stb_image takes the length as an int, so longer input must stop here before the cast.
    if (bytes.empty() || bytes.size() > std::size_t(INT_MAX)) return sprite;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = int(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)) {
        Log::warning("picture {}: not a picture ({})", sprite->name, stbi_failure_reason());
        return sprite;
    }
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
        Log::warning("picture {}: {} x {} is over the limit of {}", sprite->name, width, height, kMaxPictureSide);
        return sprite;
    }
    // The final 4 forces RGBA output whatever the source holds; channels still reports the
    // source's own count.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &width, &height, &channels, 4);
    if (!pixels) {
        Log::warning("picture {}: could not be decoded ({})", sprite->name, stbi_failure_reason());
        return sprite;
    }
    sprite->width = width;
    sprite->height = height;
    sprite->rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(pixels);
    return sprite;
}

}  // namespace kestrel::engine
