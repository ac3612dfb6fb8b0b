#pragma once
// What a humanoid looks like: a box per body part along its bones, sized and coloured by its
// style, so the pose shows. Guns get a box in their slot.
#include "content/Weapons.h"
#include "content/characters/Humanoid.h"

#include <vector>

namespace kestrel::engine {
class GameObject;
class MeshRenderer;
}  // namespace kestrel::engine

namespace kestrel::content::characters {

/// The renderers of a character's look: the big parts that still read from afar, and the rest.
struct CharacterParts {
    std::vector<engine::MeshRenderer*> major;
    std::vector<engine::MeshRenderer*> minor;
};

/// Adds a "Look" child with a box to each bone of the rig (and a hair cap on the head), on `layer`.
CharacterParts addCharacterLook(const Humanoid& rig, int layer);

/// Distance levels for a character seen by the hundred: every part up close, the big parts
/// further off, and far away one box the size of the body (a "Silhouette" on the hips). The
/// group sits on `holder`.
void addDistanceLevels(engine::GameObject& holder, const Humanoid& rig, const CharacterParts& parts, int layer);

/// Adds a gun-shaped box to a gun's mesh object: pointing along the slot's +Z (where the muzzle
/// is), its length by the gun's class.
void addGunLook(engine::GameObject& mesh, const GunInfo& gun, int layer);

}  // namespace kestrel::content::characters
