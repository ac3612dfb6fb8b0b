#include "engine/physics/TerrainCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace kestrel::engine {

namespace {

// Bullet reads the heights in place; the copy lives as long as the shape, so the collider's own
// grid can be replaced at any time.
struct HeightStorage final : detail::ShapeStorage {
    std::vector<float> heights;
};

}  // namespace

TerrainCollider::TerrainCollider(int rows, int cols, float cellSize, std::vector<float> heights)
    : rows_(rows), cols_(cols), cellSize_(cellSize), heights_(std::move(heights)) {}

void TerrainCollider::setHeights(int rows, int cols, float cellSize, std::vector<float> heights) {
    rows_ = rows;
    cols_ = cols;
    cellSize_ = cellSize;
    heights_ = std::move(heights);
    shapeChanged();
}

float TerrainCollider::sampleHeight(float x, float z) const {
    if (rows_ < 2 || cols_ < 2 || heights_.size() != std::size_t(rows_) * std::size_t(cols_) ||
        cellSize_ <= 0.0f) {
        return 0.0f;
    }
    float gx = std::clamp(x / cellSize_, 0.0f, float(cols_ - 1));
    float gz = std::clamp(z / cellSize_, 0.0f, float(rows_ - 1));
    int c = std::min(int(gx), cols_ - 2);
    int r = std::min(int(gz), rows_ - 2);
    float fx = gx - float(c);
    float fz = gz - float(r);
    float h00 = height(r, c), h10 = height(r, c + 1), h01 = height(r + 1, c), h11 = height(r + 1, c + 1);
    // Which side of the diagonal (c, r + 1)-(c + 1, r) the point is on.
    if (fx + fz <= 1.0f) return h00 + fx * (h10 - h00) + fz * (h01 - h00);
    return h11 + (1.0f - fx) * (h01 - h11) + (1.0f - fz) * (h10 - h11);
}

bool TerrainCollider::buildShape(const Vec3& scale, detail::ShapeBuild& out) const {
    if (rows_ < 2 || cols_ < 2 || heights_.size() != std::size_t(rows_) * std::size_t(cols_) ||
        !(cellSize_ > 0.0f)) {
        if (rows_ != 0 || cols_ != 0) {
            Log::error(
                "TerrainCollider on '{}': a {} x {} grid needs {} heights (has {}) and a cell size above 0",
                gameObject().name(), rows_, cols_,
                std::size_t(std::max(rows_, 0)) * std::size_t(std::max(cols_, 0)), heights_.size());
        }
        return false;
    }
    auto storage = std::make_unique<HeightStorage>();
    storage->heights = heights_;
    auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    float minHeight = *lo, maxHeight = *hi;
    // Bullet's width runs along X (columns), its length along Z (rows), heights row by row.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(cols_, rows_, storage->heights.data(), minHeight,
                                                             maxHeight, 1, false);
    Vec3 s = glm::abs(scale);
    shape->setLocalScaling(btVector3(cellSize_ * s.x, s.y, cellSize_ * s.z));
    shape->buildAccelerator();
    // Bullet centres the field on its origin, half-way between the lowest and highest point.
    out.offset = Vec3(float(cols_ - 1) * cellSize_ * 0.5f, (minHeight + maxHeight) * 0.5f,
                      float(rows_ - 1) * cellSize_ * 0.5f);
    out.shape = std::move(shape);
    out.storage = std::move(storage);
    out.concave = true;
    return true;
}

}  // namespace kestrel::engine
