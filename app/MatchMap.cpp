/*
 * Paints the match into an RGB buffer and can save it as a PNG. Two conversions tie picture and
 * world together: pixel to ground point for shading, and its inverse for placing what was
 * recorded. Layers go down in order, later ones covering earlier: ground, buildings, transport
 * line, route, pickups, eliminations, landing spot. Without a match record the buffer is empty,
 * which the file writer reports as failure.
 */
#include "app/MatchMap.h"

#include "content/world/Island.h"
#include "game/autopilot/Matchrecord.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace kestrel::app {

using namespace engine;
namespace island = content::island;

namespace {

constexpr float kMetresPerPixel = island::kExtent / float(kMapSize);

struct Canvas {
    // Rows are packed without padding, three bytes a pixel: (1, 1) starts at byte (512 + 1) * 3 =
    // 1539.
    std::vector<std::uint8_t> rgb = std::vector<std::uint8_t>(std::size_t(kMapSize) * kMapSize * 3);
    void put(int x, int y, const mapcolour::Rgb& c) {
        // Pixels off the picture are dropped here, so the shapes below need no clipping of their
        // own.
        if (x < 0 || y < 0 || x >= kMapSize || y >= kMapSize) return;
        std::copy(c.begin(), c.end(), rgb.begin() + (std::size_t(y) * kMapSize + std::size_t(x)) * 3);
    }
    void dot(int x, int y, int radius, const mapcolour::Rgb& c) {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) put(x + dx, y + dy, c);
    }
    void cross(int x, int y, int radius, const mapcolour::Rgb& c) {
        for (int d = -radius; d <= radius; ++d) {
            put(x + d, y + d, c);
            put(x + d, y - d, c);
            put(x + d + 1, y + d, c);
            put(x + d + 1, y - d, c);
        }
    }
    void line(std::array<int, 2> a, std::array<int, 2> b, const mapcolour::Rgb& c) {
        // Stepping along the longer axis leaves no gaps: (0, 0) to (4, 2) takes 4 steps and puts 5
        // pixels.
        const int steps = std::max(std::abs(b[0] - a[0]), std::abs(b[1] - a[1]));
        for (int i = 0; i <= steps; ++i) {
            // Equal ends give zero steps; the test avoids 0 / 0 and still puts one pixel.
            const float t = steps == 0 ? 0.0f : float(i) / float(steps);
            put(int(std::lround(float(a[0]) + float(b[0] - a[0]) * t)),
                int(std::lround(float(a[1]) + float(b[1] - a[1]) * t)), c);
        }
    }
};

// Takes the pixel's centre, hence the 0.5, so mapPixel leads back to the same pixel. Row 0 has the
// greatest z.
Vec3 worldOf(int column, int row) {
    return Vec3(island::kOriginX + (float(column) + 0.5f) * kMetresPerPixel, 0.0f,
                island::kOriginZ + island::kExtent - (float(row) + 0.5f) * kMetresPerPixel);
}

/// The ground: the sea in blues by depth, the land from green through brown to grey by height,
/// lit from the north-west so the hills stand out.
void drawGround(Canvas& canvas) {
    for (int row = 0; row < kMapSize; ++row) {
        for (int column = 0; column < kMapSize; ++column) {
            const Vec3 p = worldOf(column, row);
            const float h = island::terrainHeight(p.x, p.z);
            mapcolour::Rgb c;
            if (h < island::kSeaLevel) {
                // A height of -10 gives 0.5 and the colour (27, 80, 145); below -20 the blue no
                // longer changes.
                const float depth = math::clamp(-h / 20.0f, 0.0f, 1.0f);
                c = {std::uint8_t(40 - 25 * depth), std::uint8_t(110 - 60 * depth), std::uint8_t(170 - 50 * depth)};
            } else {
                const float slope = island::terrainHeight(p.x - 2.0f, p.z + 2.0f) - h;
                const float light = math::clamp(0.85f + slope * 0.12f, 0.5f, 1.15f);
                const float t = math::clamp(h / 60.0f, 0.0f, 1.0f);
                const float r = (70.0f + 90.0f * t) * light, g = (140.0f - 40.0f * t) * light,
                            b = (60.0f + 30.0f * t) * light;
                c = {std::uint8_t(std::min(r, 255.0f)), std::uint8_t(std::min(g, 255.0f)),
                     std::uint8_t(std::min(b, 255.0f))};
            }
            canvas.put(column, row, c);
        }
    }
    // Buildings as grey blocks, turned as they stand.
    for (const island::Box& b : island::buildings()) {
        const float yaw = b.yaw * math::kDeg2Rad, cy = std::cos(yaw), sy = std::sin(yaw);
        // Half the diagonal reaches the corners at any yaw, so the pixel box below holds the whole
        // footprint.
        const float reach = 0.5f * std::sqrt(b.size.x * b.size.x + b.size.z * b.size.z);
        const auto lo = mapPixel(b.centre + Vec3(-reach, 0.0f, reach));
        const auto hi = mapPixel(b.centre + Vec3(reach, 0.0f, -reach));
        for (int row = lo[1]; row <= hi[1]; ++row) {
            for (int column = lo[0]; column <= hi[0]; ++column) {
                const Vec3 d = worldOf(column, row) - b.centre;
                // Turns the offset back by the yaw into the building's own axes, where the
                // footprint is a plain half-size test.
                const float lx = d.x * cy - d.z * sy, lz = d.x * sy + d.z * cy;
                if (std::abs(lx) <= b.size.x * 0.5f && std::abs(lz) <= b.size.z * 0.5f)
                    canvas.put(column, row, {150, 150, 150});
            }
        }
    }
}

}  // namespace

std::array<int, 2> mapPixel(const Vec3& world) {
    // Floor, not truncation: half a pixel west of the edge becomes column -1, which is dropped,
    // instead of column 0.
    return {int(std::floor((world.x - island::kOriginX) / kMetresPerPixel)),
            int(std::floor((island::kOriginZ + island::kExtent - world.z) / kMetresPerPixel))};
}

std::vector<std::uint8_t> drawMatchMap() {
    const Matchrecord* record = Matchrecord::Obj;
    if (!record) return {};
    Canvas canvas;
    drawGround(canvas);
    for (std::size_t i = 1; i < record->transport.size(); ++i)
        canvas.line(mapPixel(record->transport[i - 1]), mapPixel(record->transport[i]), mapcolour::kTransport);
    auto colourOf = [](Matchrecord::Mode mode) {
        switch (mode) {
            case Matchrecord::Mode::Glide: return mapcolour::kGlide;
            case Matchrecord::Mode::Car: return mapcolour::kCar;
            case Matchrecord::Mode::Swim: return mapcolour::kSwim;
            default: return mapcolour::kFoot;
        }
    };
    for (std::size_t i = 1; i < record->route.size(); ++i) {
        const Matchrecord::Point& a = record->route[i - 1];
        const Matchrecord::Point& b = record->route[i];
        // A segment takes the mode of its later point, so the ride is skipped but the first
        // stretch after leaving the transport is drawn.
        if (b.mode == Matchrecord::Mode::Aboard) continue;
        canvas.line(mapPixel(a.at), mapPixel(b.at), colourOf(b.mode));
    }
    for (const Vec3& p : record->pickups) {
        const auto px = mapPixel(p);
        canvas.dot(px[0], px[1], 1, mapcolour::kPickup);
    }
    for (const Matchrecord::Elimination& e : record->eliminations) {
        const auto px = mapPixel(e.at);
        canvas.cross(px[0], px[1], e.byPlayer ? 3 : 2,
                     e.byPlayer ? mapcolour::kPlayerElimination : mapcolour::kElimination);
    }
    // Only the first point on foot is marked, and last of all, so no other layer hides it.
    for (const Matchrecord::Point& p : record->route) {
        if (p.mode != Matchrecord::Mode::Foot) continue;
        const auto px = mapPixel(p.at);
        canvas.dot(px[0], px[1], 3, mapcolour::kLanding);
        break;
    }
    // A member is not moved out implicitly on return; without std::move the 786,432 bytes would be
    // copied.
    return std::move(canvas.rgb);
}

bool writeMatchMap(const std::filesystem::path& file) {
    const std::vector<std::uint8_t> rgb = drawMatchMap();
    if (rgb.empty()) return false;
    // The last argument is the row stride in bytes; stb returns 0 when writing fails.
    return stbi_write_png(file.string().c_str(), kMapSize, kMapSize, 3, rgb.data(), kMapSize * 3) != 0;
}

}  // namespace kestrel::app
