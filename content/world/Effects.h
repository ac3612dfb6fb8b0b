#pragma once
// The looks of the battle's effects, built from particles, trails and small meshes: the pool's
// impacts, bullet hole, tracer, explosion and board crash, and the guns' muzzle flashes. Every
// effect plays each time its object is shown, so pooled copies replay where they are placed.
#include <string_view>

namespace kestrel::engine {
class GameObject;
class ParticleSystem;
}  // namespace kestrel::engine

namespace kestrel::content::effects {

/// Adds the look of the pool template at `path` ("Effects/Fleshimpact", ...) to its root.
/// A path without a look is a content fault and is logged.
void addPoolLook(engine::GameObject& root, std::string_view path);

/// A flash at the muzzle while the object is shown: a burst when shown, a flicker while it stays
/// (guns keep the flash shown through a run of shots). Points along the object's +Z.
void addMuzzleFlash(engine::GameObject& flash);

/// The swimmer's water at the surface, neither playing until the water probe starts it: the
/// splash (spray thrown up round the body, looping while it plays) and the ripples (rings that
/// spread over the water and fade, looping). Return the particle systems they added.
engine::ParticleSystem* addWaterSplash(engine::GameObject& on);
engine::ParticleSystem* addWaterRipple(engine::GameObject& on);

}  // namespace kestrel::content::effects
