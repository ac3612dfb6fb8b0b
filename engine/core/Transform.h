#pragma once
// Position, rotation and scale of a game object, local to its parent, with the world pose
// derived on demand and cached until the object or one of its ancestors moves.
#include "engine/core/Object.h"
#include "engine/math/Math.h"

#include <vector>

namespace kestrel::engine {

class GameObject;

enum class Space { World, Self };

class Transform final : public Object {
public:
    explicit Transform(GameObject& owner);
    ~Transform() override;

    GameObject& gameObject() const { return *owner_; }

    /// World pose.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    /// World rotation as Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const { return math::eulerAngles(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(math::euler(degrees)); }
    /// World scale, ignoring shear (product of the local scales along the chain).
    Vec3 lossyScale() const;

    /// Pose relative to the parent.
    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    /// Both at once (one change of the pose, as the animation pass writes bones).
    void setLocalPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 localEulerAngles() const { return math::eulerAngles(localRotation_); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(math::euler(degrees)); }
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);

    /// The world rotation applied to +Z, +X and +Y.
    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 right() const { return rotation() * math::kRight; }
    Vec3 up() const { return rotation() * math::kUp; }
    /// Turns the object so that +Z points along the given world direction.
    void setForward(const Vec3& direction) { setRotation(math::lookRotation(direction)); }

    /// Moves by a displacement, along world axes or the object's own.
    void translate(const Vec3& delta, Space space = Space::Self);
    /// Rotates by Euler angles (degrees) about the object's own axes or the world's.
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    /// Turns +Z towards a world point, keeping +Y as near the given up as possible.
    void lookAt(const Vec3& worldPoint, const Vec3& worldUp = math::kUp);

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return math::inverse(rotation()) * world; }

    Transform* parent() const { return parent_; }
    /// Re-parents (nullptr detaches). With worldPositionStays the world pose is kept, otherwise
    /// the local pose. An object cannot become its own descendant: such a call is refused.
    void setParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    std::size_t childCount() const { return children_.size(); }
    Transform* child(std::size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    /// Direct child by exact name, or nullptr.
    Transform* find(std::string_view childName) const;
    /// Any descendant by exact name, depth first, or nullptr.
    Transform* findDeep(std::string_view childName) const;
    bool isChildOf(const Transform& ancestor) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);

    /// Incremented whenever the world pose may have changed (physics keeps bodies in step by it).
    std::uint32_t version() const { return version_; }

    /// A watcher's slot for this transform (0: none): every change of the world pose calls
    /// watchHook(slot) at once, and the transform's end calls unwatchHook(slot). The physics world
    /// watches the transforms its colliders and bodies sit on, so that it looks only at what moved.
    std::uint32_t watchSlot() const { return watchSlot_; }
    void setWatchSlot(std::uint32_t slot) const { watchSlot_ = slot; }
    static inline void (*watchHook)(std::uint32_t slot) = nullptr;
    static inline void (*unwatchHook)(std::uint32_t slot) = nullptr;

private:
    friend class Core;        // unlinks whole subtrees when it frees them
    friend class GameObject;  // a layer change is news to the pose watchers
    void markDirty();
    void updateWorld() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    // What marking a subtree dirty touches, side by side: a moved bot marks thousands of
    // transforms a frame, and each is a cache miss of its own.
    std::uint32_t version_ = 0;
    mutable std::uint32_t watchSlot_ = 0;
    mutable bool dirty_ = true;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};

    mutable Mat4 world_{1.0f};
    mutable Vec3 worldPosition_{0.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace kestrel::engine
