#pragma once
// Shared by the navigation sources only: Recast/Detour headers and small conversions. Nothing
// outside engine/nav includes it.
#include "engine/math/Math.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <cstdint>

// Debian's build keeps Recast's and Detour's asserts live, but the headers declare the hooks
// that catch them only when NDEBUG is off. Same signatures as the library's own.
using NavAssertFailFunc = void(const char* expression, const char* file, int line);
void rcAssertFailSetCustom(NavAssertFailFunc* assertFailFunc);
void dtAssertFailSetCustom(NavAssertFailFunc* assertFailFunc);

namespace kestrel::engine::detail {

/// Routes Recast's and Detour's assertion failures to the engine log instead of aborting. Safe to
/// call more than once and from any thread.
void installNavAssertHandlers();

/// Poly flags: bit n for area n, so an area mask is an include-flags mask.
inline unsigned short areaFlags(int area) {
    return static_cast<unsigned short>(1u << unsigned(area));
}
inline unsigned short maskFlags(int areaMask) {
    return static_cast<unsigned short>(std::uint32_t(areaMask) & 0xffffu);
}

inline void toDt(const Vec3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
inline Vec3 fromDt(const float* v) {
    return Vec3(v[0], v[1], v[2]);
}

}  // namespace kestrel::engine::detail
