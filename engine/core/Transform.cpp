/*
 * Stores a local pose per transform and derives the world pose from it when asked. Setters write
 * the local fields, converting world values through the parent, and end in markDirty, which
 * notifies the watcher and flags the subtree. The next world read goes through updateWorld, which
 * brings the ancestors up to date first. parent_ and children_ describe the same link from both
 * ends, so setParent changes them together.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace kestrel::engine {

Transform::Transform(GameObject& owner) : Object(std::string()), owner_(&owner) {}

Transform::~Transform() {
    if (watchSlot_ && unwatchHook) unwatchHook(watchSlot_);
}

void Transform::markDirty() {
    // Done before the early return, so a transform that is already dirty still reports each move:
    // two setPosition calls in a row raise version_ by 2.
    ++version_;
    if (watchSlot_ && watchHook) watchHook(watchSlot_);
    // A dirty transform's descendants are dirty too (cleaning one cleans its ancestors first).
    if (dirty_) return;
    dirty_ = true;
    // The children live apart in memory: ask for all of them before walking the first.
    for (Transform* c : children_) {
        // The 1 asks for the cache line for writing, since markDirty starts by incrementing
        // version_.
        __builtin_prefetch(&c->version_, 1);
        __builtin_prefetch(&c->children_);
    }
    for (Transform* c : children_) c->markDirty();
}

void Transform::updateWorld() const {
    if (!dirty_) return;
    Mat4 local = math::trs(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // Reading the parent cleans it first, up to the root. So a clean transform never has a
        // dirty ancestor, the rule markDirty's early return rests on.
        world_ = parent_->localToWorldMatrix() * local;
        // Composed from quaternions because the matrix also carries scale; normalizing keeps
        // rounding from growing down the chain.
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    worldPosition_ = Vec3(world_[3]);
    dirty_ = false;
}

const Mat4& Transform::localToWorldMatrix() const {
    updateWorld();
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const {
    updateWorld();
    return worldPosition_;
}

Quat Transform::rotation() const {
    updateWorld();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // A local scale of 2 under a parent scaled 3 gives 6 on that axis.
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::setPosition(const Vec3& p) {
    if (parent_) {
        localPosition_ = Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1.0f));
    } else {
        localPosition_ = p;
    }
    markDirty();
}

void Transform::setRotation(const Quat& q) {
    // World rotation is parent * local, so the local one is inverse(parent) * world.
    localRotation_ = parent_ ? glm::normalize(math::inverse(parent_->rotation()) * q) : glm::normalize(q);
    markDirty();
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    // One change of the pose: the parent is read as it stands, as the two setters would read it.
    if (parent_) {
        localRotation_ = glm::normalize(math::inverse(parent_->rotation()) * q);
        localPosition_ = Vec3(parent_->worldToLocalMatrix() * Vec4(p, 1.0f));
    } else {
        localRotation_ = glm::normalize(q);
        localPosition_ = p;
    }
    markDirty();
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    markDirty();
}

void Transform::setLocalPositionAndRotation(const Vec3& p, const Quat& q) {
    localPosition_ = p;
    localRotation_ = glm::normalize(q);
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}

void Transform::translate(const Vec3& delta, Space space) {
    // Self applies rotation but no scale, so a delta of length 1 moves the object one world unit
    // however large it is.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    Quat r = math::euler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying r on the right turns about the object's own axes; on the left, as below,
        // about the world's.
        setLocalRotation(localRotation_ * r);
    } else {
        setRotation(r * rotation());
    }
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    Quat r = math::angleAxis(degrees, axis);
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * r);
    } else {
        setRotation(r * rotation());
    }
}

void Transform::lookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    Vec3 dir = worldPoint - position();
    // Closer than 1e-6 units there is no usable direction, so the rotation stays as it is.
    if (math::sqrLength(dir) < 1e-12f) return;
    setRotation(math::lookRotation(dir, worldUp));
}

Vec3 Transform::transformPoint(const Vec3& local) const { return Vec3(localToWorldMatrix() * Vec4(local, 1.0f)); }

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // Starts at this transform, so it counts as its own child; setParent relies on that to refuse
    // a transform as its own parent.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->isChildOf(*this)) {
        Log::error("Transform: cannot put '{}' under its own descendant '{}'", owner_->name(),
                   newParent->gameObject().name());
        return;
    }
    // Taken before the links change: afterwards the same calls would go through the new parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();

    if (parent_) std::erase(parent_->children_, this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);

    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = Vec3(parent_->worldToLocalMatrix() * Vec4(worldPos, 1.0f));
            localRotation_ = glm::normalize(math::inverse(parent_->rotation()) * worldRot);
            Vec3 ps = parent_->lossyScale();
            // Per axis, a world scale of 6 under a parent scale of 3 becomes 2; a parent scale of
            // 0 gives 0 instead of a division by zero.
            localScale_ = Vec3(ps.x != 0 ? worldScale.x / ps.x : 0.0f, ps.y != 0 ? worldScale.y / ps.y : 0.0f,
                               ps.z != 0 ? worldScale.z / ps.z : 0.0f);
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    markDirty();
    owner_->onParentChanged();
}

Transform* Transform::find(std::string_view childName) const {
    for (Transform* c : children_) {
        if (c->gameObject().name() == childName) return c;
    }
    return nullptr;
}

Transform* Transform::findDeep(std::string_view childName) const {
    // Each child's whole subtree is searched before the next sibling, so a grandchild under the
    // first child wins over a second child of the same name.
    for (Transform* c : children_) {
        if (c->gameObject().name() == childName) return c;
        if (Transform* d = c->findDeep(childName)) return d;
    }
    return nullptr;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return int(it - parent_->children_.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    // Clamped after the removal, when the list is one shorter: among 3 siblings, index 5 becomes
    // 2, the last place.
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
}

}  // namespace kestrel::engine
