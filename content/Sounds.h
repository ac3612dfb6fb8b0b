#pragma once
// The game's sounds, synthesised once on first use.
#include "engine/audio/AudioClip.h"

namespace kestrel::content::sounds {

/// Wind and distant birds, for looping under the battle.
engine::AudioClipPtr battleAmbience();
/// A soft click down (zoom off) and up (zoom on).
engine::AudioClipPtr zoomOff();
engine::AudioClipPtr zoomOn();
/// A rising fanfare and a falling phrase for the result pages.
engine::AudioClipPtr levelComplete();
engine::AudioClipPtr levelFail();
/// A ticking chime for the revive offer.
engine::AudioClipPtr revivePage();

/// Footsteps on land (two variants) and splashes in water (two variants).
engine::AudioClipPtr footstep(int variant);
engine::AudioClipPtr waterStep(int variant);
/// A gunshot for each class of gun (see content/Weapons.h): a crack of noise over a low thump,
/// longer and deeper for bigger guns.
engine::AudioClipPtr gunshot(int gunClass);

/// The player's jump grunt and hurt cries (two variants).
engine::AudioClipPtr jump();
engine::AudioClipPtr hurt(int variant);

/// A grenade's or a barrel's blast: a crack and a rolling rumble.
engine::AudioClipPtr explosion();
/// The transport's rotor, a seamless one-second loop.
engine::AudioClipPtr rotorLoop();
/// A short tick for interface buttons.
engine::AudioClipPtr click();
/// The menu's two music loops: the main menu's and the item pages' (a brighter one).
engine::AudioClipPtr menuMusic();
engine::AudioClipPtr selectionMusic();
/// The player's shot striking a combatant: a dry, bright double tick, unlike any gunshot.
engine::AudioClipPtr hitMarker();

}  // namespace kestrel::content::sounds
