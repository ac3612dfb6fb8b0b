/*
 * Keeps one fog record for the whole program; fog() hands out a reference, which reset()
 * overwrites in place.
 */
#include "engine/render/RenderSettings.h"

namespace kestrel::engine {
namespace {

FogSettings& current() {
    static FogSettings fog;
    return fog;
}

}  // namespace

FogSettings& RenderSettings::fog() { return current(); }
void RenderSettings::reset() { current() = FogSettings{}; }

}  // namespace kestrel::engine
