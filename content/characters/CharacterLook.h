#pragma once
// What a humanoid looks like: a box per body part along its bones, sized and coloured by its
// style, so the pose shows. Guns get a box in their slot.
#include "content/Weapons.h"
#include "content/characters/Humanoid.h"

namespace kestrel::content::characters {

/// Adds a "Look" child with a box to each bone of the rig (and a hair cap on the head), on `layer`.
void addCharacterLook(const Humanoid& rig, int layer);

/// Adds a gun-shaped box to a gun's mesh object: pointing along the slot's +Z (where the muzzle
/// is), its length by the gun's class.
void addGunLook(engine::GameObject& mesh, const GunInfo& gun, int layer);

}  // namespace kestrel::content::characters
