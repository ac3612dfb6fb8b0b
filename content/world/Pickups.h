#pragma once
// The battle's pickups: bundles of cash, grenade crates and health kits, most beside buildings and
// a few out in the open. Each floats and turns over a coloured ring on the ground, so it reads as a
// pickup from a distance; its trigger sits on the ignore-raycast layer and queries never meet it.
#include "content/world/Island.h"
#include "engine/math/Math.h"
#include "game/Layers.h"
#include "game/world/Checkelement.h"

#include <vector>

namespace kestrel::content::pickups {

inline constexpr int kLayer = layers::kIgnoreRaycast;
/// How far around the players' landing clearing nothing lies (tests start on foot there).
inline constexpr float kClearOfLanding = 40.0f;

/// Registers the templates "Elements/Cashbundle", "Elements/Grenades" and "Elements/Healthkit"
/// (also the placement tool's templates).
void registerPickupPrefabs();
/// The template path of a kind.
const char* templateOf(Checkelement::Elementtype kind);

struct Spot {
    float x = 0.0f, z = 0.0f;
    Checkelement::Elementtype kind = Checkelement::Elementtype::Pickupcash;
};
/// Where the pickups lie, in placement order (fixed: the same on every match).
const std::vector<Spot>& spots();

/// Places every pickup on the island's ground under "Elements", with the component that floats
/// their models.
void build(const island::Built& island);

}  // namespace kestrel::content::pickups
