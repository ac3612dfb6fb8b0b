/*
 * Keeps at most one hide pending: showing cancels the old one before scheduling, and hiding
 * cancels it as well.
 */
#include "game/weapons/DestroyAfter.h"

#include "engine/core/GameObject.h"

namespace kestrel {

namespace {
constexpr const char* kHide = "Setfalse";
}  // namespace

void DestroyAfter::OnEnable() {
    cancelInvoke(kHide);
    invoke(kHide, destroyAfter, [this] { Setfalse(); });
}

void DestroyAfter::OnDisable() { cancelInvoke(kHide); }

void DestroyAfter::Setfalse() { gameObject().setActive(false); }

}  // namespace kestrel
