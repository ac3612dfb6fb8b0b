// The closest-hit ray walk. Bullet's rayTest visits every object whose box meets the whole ray,
// and in a height field every cell under the whole ray, however near the first hit is; most of a
// line of sight's cost was terrain triangles beyond the point where it had already met the ground.
//
// This walk keeps Bullet's order and arithmetic: the broadphase trees in the same depth-first
// order with the same box test, other shapes through Bullet's own rayTestSingle, and height-field
// cells in the order of Bullet's two-level grid walk, each cell's triangles built and tested as
// Bullet does. It only leaves out what cannot change the answer of a closest-hit callback (which
// takes a hit only when it is nearer than the one it holds):
//   - objects whose box begins beyond the hit in hand,
//   - height-field cells that begin beyond it,
//   - height-field cells the ray passes wholly above (no triangle of theirs can cross it).
// Each test keeps a margin far wider than rounding, so a cell or object is left out only when none
// of its triangles could report a hit at or before the current one.
#include "engine/physics/RayWalk.h"

#include "engine/physics/RayWalkCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace kestrel::engine::detail {

namespace {

bool fullWalk = false;

// ---------------------------------------------------------------------------------------------
// Height fields

/// The field's grid as Bullet holds it. A pointer to a base's protected member may be formed
/// through a derived class, which is all this class is for.
struct FieldView : btHeightfieldTerrainShape {
    using Shape = btHeightfieldTerrainShape;
    template <typename T>
    static const T& get(const Shape& s, T Shape::*member) {
        return s.*member;
    }
    static const float* heights(const Shape& s) { return get(s, &FieldView::m_heightfieldDataFloat); }
    static const btVector3& origin(const Shape& s) { return get(s, &FieldView::m_localOrigin); }
    static int stickWidth(const Shape& s) { return get(s, &FieldView::m_heightStickWidth); }
    static int stickLength(const Shape& s) { return get(s, &FieldView::m_heightStickLength); }
    static btScalar width(const Shape& s) { return get(s, &FieldView::m_width); }
    static btScalar length(const Shape& s) { return get(s, &FieldView::m_length); }
    static const btAlignedObjectArray<Range>& chunks(const Shape& s) {
        return get(s, &FieldView::m_vboundsGrid);
    }
    static int chunkCols(const Shape& s) { return get(s, &FieldView::m_vboundsGridWidth); }
    static int chunkRows(const Shape& s) { return get(s, &FieldView::m_vboundsGridLength); }
    static int chunkSize(const Shape& s) { return get(s, &FieldView::m_vboundsChunkSize); }
    /// Float heights, Y up, every cell split the default way: the layout this walk knows.
    static bool plain(const Shape& s) {
        return get(s, &FieldView::m_heightDataType) == PHY_FLOAT && get(s, &FieldView::m_upAxis) == 1 &&
               !get(s, &FieldView::m_flipQuadEdges) && !get(s, &FieldView::m_useDiamondSubdivision) &&
               !get(s, &FieldView::m_flipTriangleWinding);
    }
};

/// Where the grid walk stands: the cell it just left (prev) and the ray's flat distance at its
/// entry and exit, in the walk's own units.
struct GridStep {
    int x = 0, z = 0, prevX = 0, prevZ = 0;
    btScalar param = 0, prevParam = 0, flatLength = 0, length = 0;
};

/// Bullet's 2D walk over unit cells from begin to end (x and z), calling visit(step) for each
/// cell in order until it returns false. Same float operations, same cells.
template <typename Visit>
void walkGrid(const btVector3& begin, const btVector3& end, Visit&& visit) {
    GridStep s;
    s.length = begin.distance(end);
    if (s.length < 0.0001) return;  // compared in double, as Bullet does
    btScalar dx = end.x() - begin.x(), dz = end.z() - begin.z();
    s.flatLength = btSqrt(dx * dx + dz * dz);
    if (s.flatLength < 0.0001) {
        dx = 0;
        dz = 0;
    } else {
        dx /= s.flatLength;
        dz /= s.flatLength;
    }
    const int stepX = dx > 0 ? 1 : dx < 0 ? -1 : 0;
    const int stepZ = dz > 0 ? 1 : dz < 0 ? -1 : 0;
    constexpr float never = 9999999;
    const btScalar deltaX = stepX != 0 ? 1.f / btFabs(dx) : never;
    const btScalar deltaZ = stepZ != 0 ? 1.f / btFabs(dz) : never;
    auto firstCross = [](int step, btScalar at, btScalar delta) -> btScalar {
        if (step == 0) return never;
        return step == 1 ? (std::ceil(at) - at) * delta : (at - std::floor(at)) * delta;
    };
    btScalar crossX = firstCross(stepX, begin.x(), deltaX);
    btScalar crossZ = firstCross(stepZ, begin.z(), deltaZ);
    s.x = static_cast<int>(std::floor(begin.x()));
    s.z = static_cast<int>(std::floor(begin.z()));
    // Starting on a cell edge: the cell behind it is not on the way.
    if (crossX == 0.0) {
        crossX += deltaX;
        if (stepX == -1) s.x -= 1;
    }
    if (crossZ == 0.0) {
        crossZ += deltaZ;
        if (stepZ == -1) s.z -= 1;
    }
    s.param = 0;
    for (;;) {
        s.prevX = s.x;
        s.prevZ = s.z;
        s.prevParam = s.param;
        if (crossX < crossZ) {
            s.x += stepX;
            s.param = crossX;
            crossX += deltaX;
        } else {
            s.z += stepZ;
            s.param = crossZ;
            crossZ += deltaZ;
        }
        const bool last = s.param > s.flatLength;
        if (last) s.param = s.flatLength;
        if (!visit(s) || last) return;
    }
}

/// Bullet's bridge from triangle hits to a world query's callback.
struct TerrainHits final : btTriangleRaycastCallback {
    TerrainHits(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& r,
                const btCollisionObject* o, const btTransform& world)
        : btTriangleRaycastCallback(from, to, r.m_flags), result(r), object(o), basis(world.getBasis()) {}
    btScalar reportHit(const btVector3& normal, btScalar fraction, int part, int triangle) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = part;
        info.m_triangleIndex = triangle;
        btCollisionWorld::LocalRayResult hit(object, &info, basis * normal, fraction);
        return result.addSingleResult(hit, true);
    }
    btCollisionWorld::RayResultCallback& result;
    const btCollisionObject* object;
    btMatrix3x3 basis;
};

// Margins, in cells and raw height units: far above rounding and Bullet's edge tolerance (about
// 1e-4 of a triangle's edge), far below a cell.
constexpr double kCellSlack = 0.01;
constexpr double kHeightSlack = 0.01;

/// One ray through one height field, in grid units (cells, raw heights).
class FieldRay {
  public:
    FieldRay(const btHeightfieldTerrainShape& shape, TerrainHits& hits, const btVector3& begin,
             const btVector3& end)
        : shape_(shape),
          hits_(hits),
          heights_(FieldView::heights(shape)),
          stickWidth_(FieldView::stickWidth(shape)),
          cellCols_(FieldView::stickWidth(shape) - 1),
          cellRows_(FieldView::stickLength(shape) - 1),
          halfWidth_(-FieldView::width(shape) / btScalar(2.0)),
          halfLength_(-FieldView::length(shape) / btScalar(2.0)),
          middle_(FieldView::origin(shape).getY()),
          scaling_(shape.getLocalScaling()),
          bx_(begin.x()),
          by_(begin.y()),
          bz_(begin.z()) {
        const double dx = double(end.x()) - bx_, dz = double(end.z()) - bz_;
        flat_ = std::sqrt(dx * dx + dz * dz);
        dy_ = double(end.y()) - by_;
        if (flat_ > 1e-3) {
            ux_ = dx / flat_;
            uz_ = dz / flat_;
            invX_ = ux_ == 0.0 ? 0.0 : 1.0 / ux_;
            invZ_ = uz_ == 0.0 ? 0.0 : 1.0 / uz_;
            shortens_ = true;
        }
    }

    /// Flat distance from the ray's start past which nothing can beat the hit in hand.
    double cutoff() const {
        return double(hits_.result.m_closestHitFraction) * flat_ * (1.0 + 1e-5) + kCellSlack;
    }

    /// Span [in, out] of flat distance over which the ray crosses the square [x0, x0 + size] x
    /// [z0, z0 + size], widened by the slack; false when it misses it even so.
    bool span(double x0, double z0, double size, double& in, double& out) const {
        in = -std::numeric_limits<double>::infinity();
        out = std::numeric_limits<double>::infinity();
        auto axis = [&](double b, double u, double inv, double lo) {
            if (u == 0.0) return b >= lo - kCellSlack && b <= lo + size + kCellSlack;
            double t0 = (lo - kCellSlack - b) * inv, t1 = (lo + size + kCellSlack - b) * inv;
            in = std::max(in, std::min(t0, t1));
            out = std::min(out, std::max(t0, t1));
            return true;
        };
        return axis(bx_, ux_, invX_, x0) && axis(bz_, uz_, invZ_, z0) && in <= out;
    }

    /// The cell's two triangles, unless it cannot hold a hit nearer than the one in hand. False
    /// when no later cell of the walk can either.
    bool cell(int x, int z) {
        if (x < 0 || z < 0 || x >= cellCols_ || z >= cellRows_) return true;
        const float h00 = raw(x, z), h01 = raw(x, z + 1), h10 = raw(x + 1, z), h11 = raw(x + 1, z + 1);
        double in, out;
        if (shortens_ && span(double(x), double(z), 1.0, in, out)) {
            const double cut = cutoff();
            if (in > cut + 1.0) return false;  // the walk only goes further from here
            if (in > cut) return true;
            // Wholly above the cell's highest corner over the part of the ray that crosses it.
            const double s0 = std::clamp(in, 0.0, flat_), s1 = std::clamp(out, 0.0, flat_);
            const double yLow = by_ + dy_ * (dy_ >= 0.0 ? s0 : s1) / flat_;
            const float hi = std::max(std::max(h00, h01), std::max(h10, h11));
            const float lo = std::min(std::min(h00, h01), std::min(h10, h11));
            if (yLow > double(hi) + kHeightSlack + 0.02 * double(hi - lo)) return true;
        }
        btVector3 v[3];
        v[0] = vertex(x, z, h00);
        v[1] = vertex(x, z + 1, h01);
        v[2] = vertex(x + 1, z, h10);
        hits_.processTriangle(v, x, z);
        v[0] = vertex(x + 1, z, h10);
        v[1] = vertex(x, z + 1, h01);
        v[2] = vertex(x + 1, z + 1, h11);
        hits_.processTriangle(v, x, z);
        return true;
    }

    /// Bullet's cell-level walk from begin to end.
    void cells(const btVector3& begin, const btVector3& end) {
        walkGrid(begin, end, [&](const GridStep& s) { return cell(s.prevX, s.prevZ); });
    }

    /// Bullet's chunk-level walk: chunks the ray passes wholly above or below are left out, the
    /// cells of the others walked in turn.
    void chunks(const btVector3& begin, const btVector3& end) {
        const auto& ranges = FieldView::chunks(shape_);
        const int cols = FieldView::chunkCols(shape_), rows = FieldView::chunkRows(shape_);
        const int size = FieldView::chunkSize(shape_);
        const btVector3 dir = (end - begin).normalized();
        walkGrid(begin / btScalar(size), end / btScalar(size), [&](const GridStep& s) {
            const int x = s.prevX, z = s.prevZ;
            if (x < 0 || z < 0 || x >= cols || z >= rows) return true;
            double in, out;
            if (shortens_ && span(double(x) * size, double(z) * size, double(size), in, out) && in > cutoff())
                return false;
            const btHeightfieldTerrainShape::Range chunk = ranges[x + z * cols];
            btVector3 enter, exit;
            if (s.flatLength > 0.0001) {
                const btScalar flatTo3d = size * s.length / s.flatLength;
                enter = begin + dir * (s.prevParam * flatTo3d);
                exit = begin + dir * (s.param * flatTo3d);
                if (enter[1] > chunk.max && exit[1] > chunk.max) return true;
                if (enter[1] < chunk.min && exit[1] < chunk.min) return true;
            } else {
                enter = begin;
                exit = end;
            }
            cells(enter, exit);
            return true;
        });
    }

  private:
    float raw(int x, int z) const { return heights_[z * stickWidth_ + x]; }
    btVector3 vertex(int x, int z, float h) const {
        btVector3 v(halfWidth_ + btScalar(x), h - middle_, halfLength_ + btScalar(z));
        v *= scaling_;
        return v;
    }

    const btHeightfieldTerrainShape& shape_;
    TerrainHits& hits_;
    const float* heights_;
    int stickWidth_, cellCols_, cellRows_;
    btScalar halfWidth_, halfLength_, middle_;
    btVector3 scaling_;
    double bx_, by_, bz_;
    double ux_ = 0.0, uz_ = 0.0, invX_ = 0.0, invZ_ = 0.0, dy_ = 0.0, flat_ = 0.0;
    bool shortens_ = false;  // the ray runs across the grid, not straight up or down
};

/// Bullet's height-field ray, in the shape's space (from and to already brought into it).
void fieldRay(const btHeightfieldTerrainShape& shape, TerrainHits& hits, const btVector3& from,
              const btVector3& to) {
    btVector3 begin = from / shape.getLocalScaling();
    btVector3 end = to / shape.getLocalScaling();
    begin += FieldView::origin(shape);
    end += FieldView::origin(shape);
    FieldRay ray(shape, hits, begin, end);
    const int beginX = static_cast<int>(std::floor(begin.x())),
              beginZ = static_cast<int>(std::floor(begin.z()));
    const int endX = static_cast<int>(std::floor(end.x())), endZ = static_cast<int>(std::floor(end.z()));
    if (beginX == endX && beginZ == endZ) {
        ray.cell(beginX, endZ);
        return;
    }
    if (FieldView::chunks(shape).size() == 0) {
        ray.cells(begin, end);
        return;
    }
    const btVector3 diff = end - begin;
    const btScalar flat2 = diff.x() * diff.x() + diff.z() * diff.z();
    const int size = FieldView::chunkSize(shape);
    // A ray shorter than a chunk walks the cells first, then the chunks too, as Bullet does.
    if (flat2 < size * size) ray.cells(begin, end);
    ray.chunks(begin, end);
}

bool shortFieldRay(const btCollisionShape& shape, const btCollisionWorld::RayResultCallback& callback) {
    if (shape.getShapeType() != TERRAIN_SHAPE_PROXYTYPE ||
        (callback.m_flags & btTriangleRaycastCallback::kF_DisableHeightfieldAccelerator) != 0) {
        return false;
    }
    const auto& field = static_cast<const btHeightfieldTerrainShape&>(shape);
    if (!FieldView::plain(field)) return false;
    const btVector3& s = field.getLocalScaling();
    if (!(s.x() > 0.0f && s.y() > 0.0f && s.z() > 0.0f)) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Broadphase

struct TreeWalk {
    btTransform fromTrans, toTrans;
    btVector3 inverse;
    unsigned int signs[3];
    btScalar lambdaMax;  // Bullet's reach along the unit direction
    btScalar reach;      // this walk's: shrinks with each hit
    btCollisionWorld::RayResultCallback& callback;
    std::vector<const btDbvtNode*>& stack;

    void shorten() {
        const btScalar f = callback.m_closestHitFraction;
        reach = std::min(lambdaMax, f * lambdaMax * btScalar(1.0001) + btScalar(0.05));
    }

    void object(btCollisionObject* o) {
        if (callback.m_closestHitFraction == btScalar(0.f)) return;
        if (!callback.needsCollision(o->getBroadphaseHandle())) return;
        const btCollisionShape* shape = o->getCollisionShape();
        if (!fullWalk && shortFieldRay(*shape, callback)) {
            const btTransform& world = o->getWorldTransform();
            const btTransform toLocal = world.inverse();
            const btVector3 from = toLocal * fromTrans.getOrigin();
            const btVector3 to = toLocal * toTrans.getOrigin();
            TerrainHits hits(from, to, callback, o, world);
            hits.m_hitFraction = callback.m_closestHitFraction;
            fieldRay(static_cast<const btHeightfieldTerrainShape&>(*shape), hits, from, to);
        } else {
            btCollisionWorld::rayTestSingle(fromTrans, toTrans, o, shape, o->getWorldTransform(), callback);
        }
        shorten();
    }

    void tree(const btDbvt& t) {
        if (!t.m_root) return;
        const btVector3& from = fromTrans.getOrigin();
        stack.clear();
        stack.push_back(t.m_root);
        while (!stack.empty()) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
            btScalar tmin = 1.f;
            if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0.f, reach)) continue;
            if (node->isinternal()) {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
            } else {
                auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
                object(static_cast<btCollisionObject*>(proxy->m_clientObject));
            }
        }
    }
};

}  // namespace

void setFullRayWalk(bool on) {
    fullWalk = on;
}

bool fullRayWalk() {
    return fullWalk;
}

void closestRayTest(PhysicsWorld::Impl& impl, const btVector3& from, const btVector3& to,
                    btCollisionWorld::RayResultCallback& callback) {
    if (fullWalk) {
        impl.world.rayTest(from, to, callback);
        return;
    }
    static std::vector<const btDbvtNode*> stack;  // queries run on the main thread only
    btVector3 dir = to - from;
    dir.normalize();
    TreeWalk walk{btTransform::getIdentity(),
                  btTransform::getIdentity(),
                  btVector3(0, 0, 0),
                  {0, 0, 0},
                  0,
                  0,
                  callback,
                  stack};
    walk.fromTrans.setOrigin(from);
    walk.toTrans.setOrigin(to);
    for (int i = 0; i < 3; ++i) {
        walk.inverse[i] = dir[i] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
        walk.signs[i] = walk.inverse[i] < 0.0;
    }
    walk.lambdaMax = dir.dot(to - from);
    walk.reach = walk.lambdaMax;
    walk.shorten();
    // Bullet walks the tree of objects that moved lately, then the tree of those that stay put.
    // The settled tree goes first here: the ground it holds, usually met near by, cuts the walk
    // through the many moving boxes. Every test uses the callback's fraction only as a bar a hit
    // must get under, so the answer is the same but for ties, which Bullet gives to the object
    // it met first: a moving one. Hence the moving ones are held to a bar one step above the
    // settled hit, and the bar goes back if none got under it.
    const btScalar start = callback.m_closestHitFraction;
    walk.tree(impl.broadphase.m_sets[1]);
    const btScalar fixed = callback.m_closestHitFraction;
    const btScalar bar = fixed < start ? std::nextafter(fixed, btScalar(2)) : start;
    callback.m_closestHitFraction = bar;
    walk.shorten();
    walk.tree(impl.broadphase.m_sets[0]);
    if (callback.m_closestHitFraction == bar) callback.m_closestHitFraction = fixed;
}

}  // namespace kestrel::engine::detail
