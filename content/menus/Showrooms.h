#pragma once
// The menu scene's three showrooms behind the item pages: the weapons, the characters and the
// cars, each on a turning stand in a lit studio with a camera of its own. They stand far from the
// menu's other objects (and from each other), so each camera sees only its own room.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

#include <vector>

namespace kestrel {
class CheckUpgradecharacteranims;
}

namespace kestrel::content::showrooms {

/// Where each room stands (its floor's middle).
inline constexpr engine::Vec3 kWeaponRoom{0.0f, 0.0f, 5500.0f};
inline constexpr engine::Vec3 kCharacterRoom{0.0f, 0.0f, 5000.0f};
inline constexpr engine::Vec3 kVehicleRoom{0.0f, 0.0f, 6000.0f};

struct WeaponRoom {
    engine::GameObject* allweapons = nullptr;  // the models' group, at the room's place
    std::vector<engine::GameObject*> guns;     // by weapon index, 7 units apart along -x, inactive
    engine::GameObject* cameraobj = nullptr;   // slides along x; carries the camera
    engine::GameObject* camera = nullptr;      // the page camera, off
};
/// The weapons' room; the camera starts before weapon `shown`.
WeaponRoom buildWeaponRoom(int shown);

struct CharacterRoom {
    engine::GameObject* set = nullptr;  // the whole room with its camera, inactive
    std::vector<CheckUpgradecharacteranims*> models;
    engine::GameObject* lightparticle = nullptr;
    engine::GameObject* effect = nullptr;  // the switch's burst, replayed when shown
    engine::AudioSource* whoosh = nullptr;
};
/// One model per player character, parked out of view but for `shown`, which stands on the stand.
CharacterRoom buildCharacterRoom(int shown);

struct VehicleRoom {
    engine::GameObject* set = nullptr;  // the whole room with its camera, inactive
    engine::GameObject* row = nullptr;  // carries the cars, 300 units apart along -x
    std::vector<engine::GameObject*> vehicles;
    engine::GameObject* camobj = nullptr;
    engine::GameObject* camlook = nullptr;
    engine::AudioSource* slideSource = nullptr;
    engine::AudioClipPtr slide, reverseSlide;
};
/// The row starts with car `shown` on the stand.
VehicleRoom buildVehicleRoom(int shown);

/// The menu scene's light, for the rooms (and anything else the menu draws).
void buildMenuLight();

/// The click of the weapon page and a whoosh, synthesised once.
engine::AudioClipPtr weaponClick();

}  // namespace kestrel::content::showrooms
