/*
 * Shows a marker object and hides it again through a timed call that each new hit restarts.
 */
#include "game/match/Hitmarker.h"

namespace kestrel {

using namespace engine;

namespace {
constexpr const char* kHide = "Hidehit";
}  // namespace

void Hitmarker::Awake() {
    publish();
    Hidehit();
}

void Hitmarker::Showhit() {
    if (GameObject* mark = Marker.get()) mark->setActive(true);
    // Drops the hide still due from an earlier hit, which would cut this one short.
    cancelInvoke(kHide);
    invoke(kHide, Showtime, [this] { Hidehit(); });
    if (AudioSource* source = Soundsource.get(); source && Hitsound) source->playOneShot(Hitsound);
}

void Hitmarker::Hidehit() {
    if (GameObject* mark = Marker.get()) mark->setActive(false);
}

}  // namespace kestrel
