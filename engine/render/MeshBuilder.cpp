/*
 * Builds triangle meshes from primitives, terrain regions and other meshes, appending each to the
 * mesh under construction until build() hands it over. Shapes reduce to a few paths: boxes and
 * planes become quads, while spheres, capsules and cylinders become profiles turned around the Y
 * axis. Vertices go through one helper that keeps the position, normal, colour and texture
 * coordinate arrays equally long, and indices are offset by what the mesh already holds. Triangles
 * wind counter-clockwise seen from the side their normal points to. The static functions wrap one
 * shape in a builder of its own.
 */
#include "engine/render/MeshBuilder.h"

#include "engine/physics/TerrainCollider.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kestrel::engine {

namespace {

Vec3 apply(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1.0f)); }

// Unit normal by the right-hand rule: the side from which a, b, c run counter-clockwise.
Vec3 faceNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    // A degenerate triangle draws nothing; any unit normal keeps the data well formed.
    return len > 1e-12f ? n / len : math::kUp;
}

}  // namespace

// Appends to all four arrays together, because Mesh::upload refuses a mesh whose normals or
// colours differ in number from its positions. Returns the new vertex's index.
std::uint32_t MeshBuilder::vertex(const Vec3& p, const Vec3& n, const Vec4& c, const Vec2& uv) {
    mesh_->positions.push_back(p);
    mesh_->normals.push_back(n);
    mesh_->colors.push_back(c);
    mesh_->uvs.push_back(uv);
    return std::uint32_t(mesh_->positions.size() - 1);
}

// The corners are not shared with neighbouring triangles, so the face keeps its own flat normal.
void MeshBuilder::addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec4& color) {
    Vec3 n = faceNormal(a, b, c);
    std::uint32_t i = vertex(a, n, color);
    vertex(b, n, color);
    vertex(c, n, color);
    mesh_->indices.insert(mesh_->indices.end(), {i, i + 1, i + 2});
}

// Corners go around the quad in order. The normal comes from a, b and c alone, so d should lie in
// their plane; the quad is split along the edge from a to c.
void MeshBuilder::addQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec4& color) {
    Vec3 n = faceNormal(a, b, c);
    std::uint32_t i = vertex(a, n, color, Vec2(0, 0));
    vertex(b, n, color, Vec2(0, 1));
    vertex(c, n, color, Vec2(1, 1));
    vertex(d, n, color, Vec2(1, 0));
    mesh_->indices.insert(mesh_->indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void MeshBuilder::addBox(const Vec3& size, const Vec4& color, const Mat4& transform) {
    const Vec3 h = size * 0.5f;
    // Per face: outward normal n and tangents u, v with v x u = n, so the quad winds outwards.
    struct Face {
        Vec3 n, u, v;
    };
    // For the top face, u is +X and v is +Z, and Z x X = +Y, which is its normal. A new entry must
    // keep that relation or its quad faces inwards.
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        // The corners are transformed before addQuad derives the normal from them, so uneven
        // scaling needs no separate normal matrix here.
        Vec3 c = f.n * h, u = f.u * h, v = f.v * h;
        addQuad(apply(transform, c - u - v), apply(transform, c - u + v), apply(transform, c + u + v),
                apply(transform, c + u - v), color);
    }
}

// Turns a profile of (radius, height) points around the Y axis. The profile has to run from bottom
// to top for the surface to face outwards, and profileNormals needs an entry for each profile
// point.
void MeshBuilder::addLathe(const std::vector<Vec2>& profile, const std::vector<Vec2>& profileNormals, const Vec4& color,
                           const Mat4& transform, int segments) {
    segments = std::max(segments, 3);
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling. The
    // transform must be invertible.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const std::uint32_t first = std::uint32_t(mesh_->positions.size());
    // The last column repeats the first one's positions with u = 1 instead of 0, so the texture
    // does not run backwards across the final segment.
    const std::uint32_t ring = std::uint32_t(segments + 1);  // the seam is doubled
    for (std::size_t k = 0; k < profile.size(); ++k) {
        for (int j = 0; j <= segments; ++j) {
            float a = 2.0f * 3.14159265f * float(j) / float(segments);
            float ca = std::cos(a), sa = std::sin(a);
            Vec3 p(profile[k].x * ca, profile[k].y, profile[k].x * sa);
            Vec3 n(profileNormals[k].x * ca, profileNormals[k].y, profileNormals[k].x * sa);
            const Vec2 uv(float(j) / float(segments), float(k) / float(std::max<std::size_t>(profile.size() - 1, 1)));
            vertex(apply(transform, p), glm::normalize(normalMatrix * n), color, uv);
        }
    }
    for (std::uint32_t k = 0; k + 1 < profile.size(); ++k) {
        for (std::uint32_t j = 0; j < std::uint32_t(segments); ++j) {
            // Two neighbouring rings make a band. With 16 segments a ring has 17 vertices, so on
            // an empty mesh k = 1, j = 0 gives a = 17, b = 18, d = 34, c = 35.
            std::uint32_t a = first + k * ring + j, b = a + 1, d = a + ring, c = d + 1;
            mesh_->indices.insert(mesh_->indices.end(), {a, d, c, a, c, b});
        }
    }
}

void MeshBuilder::addSphere(float radius, const Vec4& color, const Mat4& transform, int segments, int rings) {
    addCapsule(radius, 2.0f * radius, color, transform, segments, rings);
}

void MeshBuilder::addCapsule(float radius, float height, const Vec4& color, const Mat4& transform, int segments,
                             int rings) {
    rings = std::max(rings, 2);
    // Half the length of the straight part, since height includes both caps. Radius 0.5 and height
    // 2 give 0.5, so the profile runs from -1 to 1; a height below twice the radius gives 0 and a
    // plain sphere.
    const float half = std::max(0.0f, 0.5f * height - radius);
    // Each half gets the same number of bands, so an odd count rounds up: 5 rings become 3 per
    // half.
    const int halfRings = (rings + 1) / 2;
    std::vector<Vec2> profile, normals;
    // South pole to equator around the lower centre, then equator to north pole around the upper.
    for (int side = 0; side < 2; ++side) {
        float cy = side == 0 ? -half : half;
        for (int i = 0; i <= halfRings; ++i) {
            // With 8 rings a sphere has 5 + 4 = 9 profile points. A capsule keeps both equators,
            // 10 points, and the band between them is its straight wall.
            if (side == 1 && i == 0 && half == 0.0f) continue;                  // a sphere shares its equator
            float t = float(i) / float(halfRings) - (side == 0 ? 1.0f : 0.0f);  // -1..0 below, 0..1 above
            float phi = 0.5f * 3.14159265f * t;
            Vec2 n(std::cos(phi), std::sin(phi));
            normals.push_back(n);
            profile.push_back(Vec2(radius * n.x, cy + radius * n.y));
        }
    }
    addLathe(profile, normals, color, transform, segments);
}

void MeshBuilder::addCylinder(float radius, float height, const Vec4& color, const Mat4& transform, int segments) {
    const float h = 0.5f * height;
    // The rim points appear twice, once with the cap's normal and once with the wall's, which
    // keeps the edge hard. The bands between such twins have no area.
    const std::vector<Vec2> profile{{0, -h}, {radius, -h}, {radius, -h}, {radius, h}, {radius, h}, {0, h}};
    const std::vector<Vec2> normals{{0, -1}, {0, -1}, {1, 0}, {1, 0}, {0, 1}, {0, 1}};
    addLathe(profile, normals, color, transform, segments);
}

// Lies in the XZ plane facing +Y before the transform; size.y is the extent along Z.
void MeshBuilder::addPlane(const Vec2& size, const Vec4& color, const Mat4& transform) {
    const float x = 0.5f * size.x, z = 0.5f * size.y;
    addQuad(apply(transform, Vec3(-x, 0, -z)), apply(transform, Vec3(-x, 0, z)), apply(transform, Vec3(x, 0, z)),
            apply(transform, Vec3(x, 0, -z)), color);
}

void MeshBuilder::addTerrain(const std::vector<float>& heights, int rows, int cols, float cellSize, int row0, int col0,
                             int cellRows, int cellCols, const TerrainColor& colorOf, int step, float skirt) {
    // The region is clipped to the grid. A negative row0 or col0 loses the cells outside instead
    // of shifting the region, and a region with no cells left adds nothing.
    const int r0 = std::max(row0, 0), c0 = std::max(col0, 0);
    const int r1 = std::min(row0 + cellRows, rows - 1), c1 = std::min(col0 + cellCols, cols - 1);
    if (heights.size() != std::size_t(rows) * std::size_t(cols) || r1 <= r0 || c1 <= c0) return;
    step = std::max(step, 1);
    auto point = [&](int c, int r) {
        return Vec3(float(c) * cellSize, heights[std::size_t(r) * std::size_t(cols) + std::size_t(c)],
                    float(r) * cellSize);
    };
    // The points taken: every step-th, and always the region's last row and column.
    auto next = [step](int i, int last) { return std::min(i + step, last); };
    std::vector<int> rs, cs;
    for (int r = r0;; r = next(r, r1)) {
        rs.push_back(r);
        if (r == r1) break;
    }
    for (int c = c0;; c = next(c, c1)) {
        cs.push_back(c);
        if (c == c1) break;
    }
    const std::size_t nr = rs.size(), nc = cs.size();
    // Corners are shared. A triangle's colour comes from its last corner (the renderer's colours
    // are flat), so each triangle ends on a corner of its own that carries its normal and colour:
    // the cell's first triangle (p00, p01, p10) on an "a" corner at p10, its second (p10, p01,
    // p11) on a "b" corner at p11. Other corners use whichever copy the point has.
    constexpr std::uint32_t kNone = ~std::uint32_t(0);
    std::vector<std::uint32_t> a(nr * nc, kNone), b(nr * nc, kNone);
    auto at = [&](std::size_t i, std::size_t j) { return i * nc + j; };
    auto pointAt = [&](std::size_t i, std::size_t j) { return point(cs[j], rs[i]); };
    // At most two copies per point, one from each array.
    mesh_->positions.reserve(mesh_->positions.size() + 2 * nr * nc);
    // This pass creates the corners that own a triangle, and the indices wait for a second pass
    // because a cell also uses corners that belong to its neighbours.
    for (std::size_t i = 0; i + 1 < nr; ++i) {
        for (std::size_t j = 0; j + 1 < nc; ++j) {
            const Vec3 p00 = pointAt(i, j), p01 = pointAt(i + 1, j), p10 = pointAt(i, j + 1),
                       p11 = pointAt(i + 1, j + 1);
            const Vec3 n1 = faceNormal(p00, p01, p10), n2 = faceNormal(p10, p01, p11);
            // The colour is picked at the triangle's centre with its own normal; without a colour
            // function the ground is white.
            a[at(i, j + 1)] = vertex(p10, n1, colorOf ? colorOf((p00 + p01 + p10) / 3.0f, n1) : Vec4(1.0f));
            b[at(i + 1, j + 1)] = vertex(p11, n2, colorOf ? colorOf((p10 + p01 + p11) / 3.0f, n2) : Vec4(1.0f));
        }
    }
    auto any = [&](std::size_t i, std::size_t j) {
        // Held by reference so that a corner created here is stored, and the cell in the next row
        // finds it instead of adding another.
        std::uint32_t& v = a[at(i, j)];
        if (v == kNone) v = b[at(i, j)];
        if (v == kNone) v = vertex(pointAt(i, j), math::kUp, Vec4(1.0f));  // the first column
        return v;
    };
    for (std::size_t i = 0; i + 1 < nr; ++i) {
        for (std::size_t j = 0; j + 1 < nc; ++j) {
            const std::uint32_t v00 = any(i, j), v01 = any(i + 1, j);
            const std::uint32_t a10 = a[at(i, j + 1)], b11 = b[at(i + 1, j + 1)];
            mesh_->indices.insert(mesh_->indices.end(), {v00, v01, a10, a10, v01, b11});
        }
    }
    // The skirt is a strip hanging from the four borders. It walks the same stepped points as the
    // surface, so its top edge meets the ground exactly.
    if (skirt <= 0.0f) return;
    const Vec3 down(0.0f, -skirt, 0.0f);
    auto hang = [&](Vec3 a, Vec3 b, const Vec3& outward) {
        // Wound so the strip faces out of the region: from outside it covers the gap.
        if (glm::dot(faceNormal(a, b, a + down), outward) < 0.0f) std::swap(a, b);
        // Lit as the ground it hangs from: where a crack shows it, it reads as ground, not as a seam.
        const Vec4 color = colorOf ? colorOf(0.5f * (a + b), math::kUp) : Vec4(1.0f);
        const std::uint32_t i = vertex(a, math::kUp, color);
        vertex(b, math::kUp, color);
        vertex(a + down, math::kUp, color);
        vertex(b + down, math::kUp, color);
        mesh_->indices.insert(mesh_->indices.end(), {i, i + 1, i + 2, i + 1, i + 3, i + 2});
    };
    for (int c = c0; c < c1; c = next(c, c1)) {
        hang(point(c, r0), point(next(c, c1), r0), Vec3(0, 0, -1));
        hang(point(c, r1), point(next(c, c1), r1), Vec3(0, 0, 1));
    }
    for (int r = r0; r < r1; r = next(r, r1)) {
        hang(point(c0, r), point(c0, next(r, r1)), Vec3(-1, 0, 0));
        hang(point(c1, r), point(c1, next(r, r1)), Vec3(1, 0, 0));
    }
}

void MeshBuilder::addMesh(const Mesh& mesh, const Mat4& transform, const Vec4& tint) {
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const std::uint32_t first = std::uint32_t(mesh_->positions.size());
    // Arrays shorter than the positions are filled in with an up normal, white and zero
    // coordinates. A normal of zero length also becomes up, as normalizing it would give NaN.
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        Vec3 n = i < mesh.normals.size() ? normalMatrix * mesh.normals[i] : math::kUp;
        Vec4 c = i < mesh.colors.size() ? mesh.colors[i] : Vec4(1.0f);
        Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
        vertex(apply(transform, mesh.positions[i]), glm::length(n) > 0.0f ? glm::normalize(n) : math::kUp, c * tint,
               uv);
    }
    // Shifted past the vertices already present: with 24 of them, index 5 becomes 29.
    for (std::uint32_t i : mesh.indices) mesh_->indices.push_back(first + i);
}

MeshPtr MeshBuilder::build() {
    // The builder gives up its mesh and starts an empty one, so it can be used again and later
    // additions do not reach the mesh it returned.
    MeshPtr out = std::move(mesh_);
    mesh_ = std::make_shared<Mesh>();
    return out;
}

MeshPtr MeshBuilder::box(const Vec3& size, const Vec4& color) {
    MeshBuilder b;
    b.addBox(size, color);
    return b.build();
}

MeshPtr MeshBuilder::sphere(float radius, const Vec4& color, int segments, int rings) {
    MeshBuilder b;
    b.addSphere(radius, color, Mat4(1.0f), segments, rings);
    return b.build();
}

MeshPtr MeshBuilder::capsule(float radius, float height, const Vec4& color, int segments, int rings) {
    MeshBuilder b;
    b.addCapsule(radius, height, color, Mat4(1.0f), segments, rings);
    return b.build();
}

MeshPtr MeshBuilder::cylinder(float radius, float height, const Vec4& color, int segments) {
    MeshBuilder b;
    b.addCylinder(radius, height, color, Mat4(1.0f), segments);
    return b.build();
}

MeshPtr MeshBuilder::plane(const Vec2& size, const Vec4& color) {
    MeshBuilder b;
    b.addPlane(size, color);
    return b.build();
}

MeshPtr MeshBuilder::terrainChunk(const TerrainCollider& terrain, int row0, int col0, int cellRows, int cellCols,
                                  const TerrainColor& colorOf, int step, float skirt) {
    MeshBuilder b;
    // Vertices stay in the terrain's own coordinates, not relative to row0 and col0, so
    // neighbouring chunks line up under the same transform.
    b.addTerrain(terrain.heights(), terrain.rows(), terrain.cols(), terrain.cellSize(), row0, col0, cellRows, cellCols,
                 colorOf, step, skirt);
    return b.build();
}

}  // namespace kestrel::engine
