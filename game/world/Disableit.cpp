/*
 * Arms one named timer on enable and cancels it by that name on disable, so two hides are not
 * pending together.
 */
#include "game/world/Disableit.h"

#include "engine/core/GameObject.h"

namespace kestrel {

namespace {
constexpr const char* kHide = "Disableobjnow";
}  // namespace

void Disableit::OnEnable() {
    cancelInvoke(kHide);
    invoke(kHide, Timedelay, [this] { Disableobjnow(); });
}

void Disableit::OnDisable() { cancelInvoke(kHide); }

void Disableit::Disableobjnow() { gameObject().setActive(false); }

}  // namespace kestrel
