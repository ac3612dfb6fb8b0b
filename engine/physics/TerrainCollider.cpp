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
    int rows = 0, cols = 0;
    float middle = 0.0f;                // Bullet's field is centred between lowest and highest
    btVector3 scale{1.0f, 1.0f, 1.0f};  // the shape's local scaling

    // Clear when no triangle's box meets the box, the test Bullet puts each triangle to first,
    // here on the raw grid. The box grows by a millimetre so that rounding never clears a
    // triangle Bullet would have tried.
    bool clearOf(const btVector3& lo, const btVector3& hi) const override {
        const btVector3 hair(1e-3f, 1e-3f, 1e-3f);
        const btVector3 bLo = lo - hair, bHi = hi + hair;
        const float halfCols = 0.5f * float(cols - 1), halfRows = 0.5f * float(rows - 1);
        int c0 = std::clamp(int(std::floor(bLo.x() / scale.x() + halfCols)), 0, cols - 2);
        int c1 = std::clamp(int(std::floor(bHi.x() / scale.x() + halfCols)), 0, cols - 2);
        int r0 = std::clamp(int(std::floor(bLo.z() / scale.z() + halfRows)), 0, rows - 2);
        int r1 = std::clamp(int(std::floor(bHi.z() / scale.z() + halfRows)), 0, rows - 2);
        auto point = [&](int r, int c) {
            return btVector3(
                (float(c) - halfCols) * scale.x(),
                (heights[std::size_t(r) * std::size_t(cols) + std::size_t(c)] - middle) * scale.y(),
                (float(r) - halfRows) * scale.z());
        };
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                btVector3 p00 = point(r, c), p01 = point(r + 1, c), p10 = point(r, c + 1),
                          p11 = point(r + 1, c + 1);
                btVector3 first[3] = {p00, p01, p10}, second[3] = {p10, p01, p11};
                if (TestTriangleAgainstAabb2(first, bLo, bHi) || TestTriangleAgainstAabb2(second, bLo, bHi))
                    return false;
            }
        }
        return true;
    }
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
    storage->rows = rows_;
    storage->cols = cols_;
    storage->middle = (minHeight + maxHeight) * 0.5f;
    storage->scale = shape->getLocalScaling();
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
