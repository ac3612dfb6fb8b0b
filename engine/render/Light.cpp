/*
 * Keeps the enabled lights in a list ordered by when they were enabled, so the back is the newest.
 * Enabling removes any earlier entry first, which keeps a light from being listed twice.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace kestrel::engine {

std::vector<Light*>& Light::enabled() {
    static std::vector<Light*> list;
    return list;
}

Vec3 Light::direction() const { return transform().forward(); }

const Light* Light::current() { return enabled().empty() ? nullptr : enabled().back(); }

Light::~Light() { unlist(); }

void Light::OnEnable() {
    unlist();
    enabled().push_back(this);
}

void Light::OnDisable() { unlist(); }

void Light::unlist() {
    auto& list = enabled();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

}  // namespace kestrel::engine
