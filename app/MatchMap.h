#pragma once
// A picture of the match from above: the island shaded by height, the sea, the buildings, the
// transport's line, the player's route (on foot, gliding, by car, swimming, each its own colour),
// the pickups taken and the eliminations (the player's in their own colour), from the match's
// record. No window is needed.
#include "engine/math/Math.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace kestrel::app {

/// Size of the picture in pixels (square), two metres a pixel.
inline constexpr int kMapSize = 512;

/// The colours of what the picture shows.
namespace mapcolour {
using Rgb = std::array<std::uint8_t, 3>;
inline constexpr Rgb kFoot{255, 220, 0};
inline constexpr Rgb kGlide{0, 210, 255};
inline constexpr Rgb kCar{255, 40, 200};
inline constexpr Rgb kSwim{30, 60, 255};
inline constexpr Rgb kTransport{25, 25, 25};
inline constexpr Rgb kElimination{200, 0, 0};
inline constexpr Rgb kPlayerElimination{255, 120, 0};
inline constexpr Rgb kPickup{255, 255, 255};
/// The landing spot: where the player first stood on foot.
inline constexpr Rgb kLanding{0, 255, 0};
}  // namespace mapcolour

/// The pixel (column, row from the top) of a world point; may lie outside the picture.
std::array<int, 2> mapPixel(const engine::Vec3& world);

/// The picture of the battle being played, RGB rows from the top; empty without a match record.
std::vector<std::uint8_t> drawMatchMap();
/// Draws it and writes it as a PNG; false when there is nothing to draw or the file cannot be written.
bool writeMatchMap(const std::filesystem::path& file);

}  // namespace kestrel::app
