#include "engine/nav/NavGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/nav/OffMeshLink.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>

namespace kestrel::engine {

namespace {

Vec3 apply(const Mat4& m, const Vec3& p) {
    return Vec3(m * Vec4(p, 1.0f));
}

/// A collider's local frame in the world: its object's transform with the collider's centre.
Mat4 colliderToWorld(const Collider& c) {
    return glm::translate(c.transform().localToWorldMatrix(), c.center());
}

float cross2(const Vec2& o, const Vec2& a, const Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// Convex hull (monotone chain) of a few points.
std::vector<Vec2> convexHull(std::vector<Vec2> points) {
    std::sort(points.begin(), points.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vec2> hull(points.size() * 2);
    std::size_t k = 0;
    for (const Vec2& p : points) {
        while (k >= 2 && cross2(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross2(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    hull.resize(k > 1 ? k - 1 : k);
    return hull;
}

}  // namespace

namespace {

NavGeometry gatherOf(int layerMask, const std::vector<Collider*>& colliders,
                     const std::vector<OffMeshLink*>& links) {
    NavGeometry g;
    for (Collider* c : colliders) {
        if (!c->enabled() || c->isTrigger()) continue;
        if ((std::uint32_t(layerMask) & (1u << unsigned(c->gameObject().layer() & 31))) == 0) continue;
        // Anything under a body (kinematic ones too) can move, so it is not part of the mesh.
        if (c->gameObject().getComponentInParent<Rigidbody>()) continue;
        if (auto* t = dynamic_cast<TerrainCollider*>(c)) {
            g.addTerrain(*t);
        } else if (auto* b = dynamic_cast<BoxCollider*>(c)) {
            g.addBox(*b);
        } else if (auto* m = dynamic_cast<MeshCollider*>(c)) {
            g.addMesh(*m);
        }
    }
    for (OffMeshLink* link : links) {
        if (!link->enabled() || !link->startPoint || !link->endPoint) continue;
        g.links.push_back({link->startPoint->position(), link->endPoint->position(), link->biDirectional});
    }
    return g;
}

bool ownFlagsOn(const GameObject& g) {
    for (const Transform* t = &g.transform(); t; t = t->parent()) {
        if (!t->gameObject().activeSelf()) return false;
    }
    return true;
}

}  // namespace

NavGeometry NavGeometry::gather(int layerMask) {
    return gatherOf(layerMask, GameObject::findObjectsOfType<Collider>(),
                    GameObject::findObjectsOfType<OffMeshLink>());
}

NavGeometry NavGeometry::gatherFrom(int layerMask, const std::vector<GameObject*>& roots) {
    std::vector<Collider*> colliders;
    std::vector<OffMeshLink*> links;
    for (GameObject* root : roots) root->getComponentsInChildren<Collider>(colliders, true);
    for (GameObject* root : roots) root->getComponentsInChildren<OffMeshLink>(links, true);
    std::erase_if(colliders, [](const Collider* c) { return !ownFlagsOn(c->gameObject()); });
    std::erase_if(links, [](const OffMeshLink* l) { return !ownFlagsOn(l->gameObject()); });
    return gatherOf(layerMask, colliders, links);
}

void NavGeometry::addTerrain(const TerrainCollider& terrain) {
    const int rows = terrain.rows(), cols = terrain.cols();
    const float cell = terrain.cellSize();
    if (rows < 2 || cols < 2 || !(cell > 0.0f) ||
        terrain.heights().size() != std::size_t(rows) * std::size_t(cols)) {
        return;  // the collider has no shape either, and has said so
    }
    const Mat4 m = colliderToWorld(terrain);
    const auto base = std::uint32_t(vertices.size());
    vertices.reserve(vertices.size() + std::size_t(rows) * std::size_t(cols));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c)
            vertices.push_back(apply(m, Vec3(float(c) * cell, terrain.height(r, c), float(r) * cell)));
    }
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    triangles.reserve(triangles.size() + std::size_t(rows - 1) * std::size_t(cols - 1) * 6);
    auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        triangles.insert(triangles.end(), {a, mirrored ? c : b, mirrored ? b : c});
        ground.push_back(1);
    };
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < cols; ++c) {
            auto at = [&](int rr, int cc) { return base + std::uint32_t(rr * cols + cc); };
            // The physics split: the diagonal from (c, r + 1) to (c + 1, r).
            tri(at(r, c), at(r + 1, c), at(r, c + 1));
            tri(at(r, c + 1), at(r + 1, c), at(r + 1, c + 1));
        }
    }
}

void NavGeometry::addBox(const BoxCollider& box) {
    addBox(glm::scale(colliderToWorld(box), box.size()));
}

void NavGeometry::addBox(const Mat4& boxToWorld) {
    std::array<Vec3, 8> local, world;
    for (int i = 0; i < 8; ++i) {
        local[std::size_t(i)] = Vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        world[std::size_t(i)] = apply(boxToWorld, local[std::size_t(i)]);
    }
    const bool mirrored = glm::determinant(glm::mat3(boxToWorld)) < 0.0f;
    const auto base = std::uint32_t(vertices.size());
    vertices.insert(vertices.end(), world.begin(), world.end());
    // Each face as a quad around its axis, wound so that its normal points out of the box.
    for (int axis = 0; axis < 3; ++axis) {
        const int b = (axis + 1) % 3, c = (axis + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            std::array<std::uint32_t, 4> quad{};
            const int around[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (int k = 0; k < 4; ++k) {
                quad[std::size_t(k)] =
                    std::uint32_t((side << axis) | (around[k][0] << b) | (around[k][1] << c));
            }
            Vec3 outward(0.0f);
            outward[axis] = side ? 1.0f : -1.0f;
            const Vec3 n = glm::cross(local[quad[1]] - local[quad[0]], local[quad[2]] - local[quad[0]]);
            if ((glm::dot(n, outward) < 0.0f) != mirrored) std::swap(quad[1], quad[3]);
            triangles.insert(triangles.end(), {base + quad[0], base + quad[1], base + quad[2]});
            triangles.insert(triangles.end(), {base + quad[0], base + quad[2], base + quad[3]});
            ground.insert(ground.end(), {0, 0});
        }
    }
    // The solid part: under the lowest of the four highest corners (the top itself for an upright box).
    std::array<float, 8> heights{};
    std::vector<Vec2> points;
    for (std::size_t i = 0; i < 8; ++i) {
        heights[i] = world[i].y;
        points.emplace_back(world[i].x, world[i].z);
    }
    std::sort(heights.begin(), heights.end());
    Solid solid;
    solid.footprint = convexHull(std::move(points));
    solid.top = heights[4];
    if (solid.footprint.size() >= 3) solids.push_back(std::move(solid));
}

void NavGeometry::addMesh(const MeshCollider& mesh) {
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    if (idx.size() % 3 != 0) return;
    for (std::uint32_t i : idx) {
        if (i >= v.size()) return;  // the collider has no shape either, and has said so
    }
    const Mat4 m = colliderToWorld(mesh);
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0.0f;
    const auto base = std::uint32_t(vertices.size());
    for (const Vec3& p : v) vertices.push_back(apply(m, p));
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        triangles.insert(triangles.end(), {base + idx[i], base + idx[mirrored ? i + 2 : i + 1],
                                           base + idx[mirrored ? i + 1 : i + 2]});
        ground.push_back(0);
    }
}

void NavGeometry::bounds(Vec3& min, Vec3& max) const {
    if (vertices.empty()) {
        min = max = Vec3(0.0f);
        return;
    }
    min = max = vertices.front();
    for (const Vec3& p : vertices) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

}  // namespace kestrel::engine
