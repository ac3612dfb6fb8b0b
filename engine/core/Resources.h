#pragma once
// Prefabs: named builders of object hierarchies, registered by content under resource paths
// ("Players/MainPlayer1") and copied into the scene at a pose.
#include "engine/math/Math.h"

#include <functional>
#include <string>
#include <string_view>

namespace kestrel::engine {

class GameObject;
class Transform;

struct Prefab {
    std::string name;                             // copies are named name + "(Clone)"
    std::function<void(GameObject& root)> build;  // fills the root (components, children)
};

class Resources {
public:
    /// Registers (or replaces) the prefab under a path; its name is the path's last segment.
    static void registerPrefab(std::string path, std::function<void(GameObject& root)> build);
    /// The prefab under a path, or nullptr (callers skip their step).
    static const Prefab* load(std::string_view path);
    /// Copies the prefab under a path at a world pose; nullptr (with a warning) when there is none.
    static GameObject* instantiate(std::string_view path, const Vec3& position, const Quat& rotation);
    /// Builds a copy of a prefab at a pose, optionally under a parent (pose then stays world).
    /// Awake and OnEnable of the copy run inside this call, after the pose is set.
    static GameObject* instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                                   Transform* parent = nullptr);
};

}  // namespace kestrel::engine
