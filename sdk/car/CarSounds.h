#pragma once
// Car stand-in (see Car.h): the package's own sounds, synthesised once on first use. Both are
// seamless loops whose pitch the car's audio raises and lowers as it plays.
#include "engine/audio/AudioClip.h"

namespace kestrel::sdk::car {

/// An engine's note at idle: a low firing pulse with its harmonics and a little roughness, one
/// second long.
engine::AudioClipPtr engineLoop();
/// Tyres sliding on tarmac: a wavering squeal over hiss, one second long.
engine::AudioClipPtr skidLoop();

}  // namespace kestrel::sdk::car
