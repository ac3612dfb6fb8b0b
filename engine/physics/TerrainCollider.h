#pragma once
// A height-field collider. The grid has rows along local +Z and columns along local +X, one
// height per point (row-major: heights[row * cols + col]), spaced cellSize apart; point (0, 0)
// sits at the object's origin (plus centre), so the field covers
// [0, (cols - 1) * cellSize] x [0, (rows - 1) * cellSize] locally.
//
// Each cell is split into two triangles along the diagonal from (col, row + 1) to (col + 1, row):
//   {(c, r), (c, r + 1), (c + 1, r)} and {(c + 1, r), (c, r + 1), (c + 1, r + 1)}.
// That is Bullet's default split; render and navigation meshes of the terrain must use the same
// one, and sampleHeight() interpolates on it. Queries do not hit the field from below.
#include "engine/physics/Collider.h"

#include <vector>

namespace kestrel::engine {

class TerrainCollider final : public Collider {
  public:
    TerrainCollider() = default;
    TerrainCollider(int rows, int cols, float cellSize, std::vector<float> heights);

    /// Replaces the grid (at least 2 x 2 points, heights.size() == rows * cols; otherwise the
    /// collider has no shape and says so in the log). The collider owns the heights.
    void setHeights(int rows, int cols, float cellSize, std::vector<float> heights);
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    float cellSize() const { return cellSize_; }
    const std::vector<float>& heights() const { return heights_; }
    /// Height of grid point (row, col), local.
    float height(int row, int col) const {
        return heights_[std::size_t(row) * std::size_t(cols_) + std::size_t(col)];
    }
    /// Height of the surface at (x, z) measured from grid point (0, 0), in the collider's local
    /// units, interpolated on the triangle split above; clamped to the grid's edge outside it.
    float sampleHeight(float x, float z) const;

  private:
    bool buildShape(const Vec3& scale, detail::ShapeBuild& out) const override;
    int rows_ = 0;
    int cols_ = 0;
    float cellSize_ = 1.0f;
    std::vector<float> heights_;
};

}  // namespace kestrel::engine
