#pragma once
// The twenty guns of the shop and the player's slots: names, class and handling values, and
// the names of their model objects.
#include <array>
#include <string>

namespace kestrel::content {

enum class GunClass { Pistol, Smg, Rifle, Shotgun, Sniper, Launcher, Special };

struct GunInfo {
    const char* name;  // shop name
    GunClass gunClass;
    int magazine;
    float sendRate;         // seconds between shots
    float zoomFieldOfView;  // degrees while zoomed
    const char* model;      // model object, first child of the slot ("" for our own models)
    const char* keptMesh;   // the mesh the model filter keeps
};

inline constexpr int kGunCount = 20;
const std::array<GunInfo, kGunCount>& guns();

}  // namespace kestrel::content
