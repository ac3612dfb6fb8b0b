/*
 * Passes the surface's wake-up and rebake to the navigation system's bake, and its destruction to
 * drop if that system exists.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Core.h"
#include "engine/nav/NavigationSystem.h"

namespace kestrel::engine {

void NavMeshSurface::Awake() {
    rebake();
}

void NavMeshSurface::OnDestroy() {
    if (NavigationSystem* nav = findSubsystem<NavigationSystem>()) nav->drop(*this);
}

void NavMeshSurface::rebake() {
    NavigationSystem::current().bake(*this);
}

}  // namespace kestrel::engine
