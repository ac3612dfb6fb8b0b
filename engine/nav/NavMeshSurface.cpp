#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavigationSystem.h"

namespace kestrel::engine {

void NavMeshSurface::Awake() {
    rebake();
}

void NavMeshSurface::OnDestroy() {
    if (Engine::exists()) Engine::current().navigation().drop(*this);
}

void NavMeshSurface::rebake() {
    Engine::current().navigation().bake(*this);
}

}  // namespace kestrel::engine
