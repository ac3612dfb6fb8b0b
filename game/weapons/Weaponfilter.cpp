/*
 * Walks the slot table and, for the gun at each slot in the player's three lists, moves the
 * unwanted meshes under the holder. Update turns the request flag into one run of Removenow, which
 * needs both the player and the holder and otherwise only logs a warning.
 */
#include "game/weapons/Weaponfilter.h"

#include "engine/core/Log.h"
#include "game/player/Playercontrol.h"

#include <vector>

namespace kestrel {

using namespace engine;

// The number indexes all three gun lists, and the names are compared exactly, so they must match
// the scene objects letter for letter, spaces and "(Clone)" included.
const Weaponfilter::Slot Weaponfilter::kSlots[11] = {
    {1, "WEPP_Kriss", "WEPM_Kriss_LOD2(Clone)"},
    {2, "WEPP_Crossbow", "WEPM_Crossbow_LOD1(Clone)"},
    {3, "WEPP_Shotgun", "WEPM_Shotgun_LOD1(Clone)"},
    {4, "WEPP_SniperRifle", "WEPM_SniperRifle_LOD1(Clone)"},
    {5, "WEPP_AssaultRifle", "WEPM_AssaultRifle_LOD1(Clone)"},
    {6, "WEPP_AssaultRifle_Heavy", "WEPM_AssaultRifle_Heavy_LOD1(Clone)"},
    {7, "WEPP_SniperRifle_SR", "WEPM_SniperRifle_SR_LOD1(Clone)"},
    {8, "WEPP_SMG", "WEPM_SMG_LOD1(Clone)"},
    {9, "WEPP_GrenadeLauncher", "WEPM_GrenadeLauncher_LOD1(Clone)"},
    {10, "WEPP_Flamethrower_2", "WEPM_Flamethroer_2_LOD2(Clone)"},
    {11, "WEPP_Energy Gun", "WEPM_Energy Gun_LOD1(Clone)"},
};

namespace {

using Guns = std::vector<Ref<GameObject>>;

// Lists may be shorter than the table or hold empty entries; both give null and the slot is
// skipped.
GameObject* at(const Guns& guns, int slot) {
    return slot >= 0 && std::size_t(slot) < guns.size() ? guns[std::size_t(slot)].get() : nullptr;
}

void activate(const Guns& guns, bool on) {
    for (const Ref<GameObject>& g : guns) {
        if (GameObject* gun = g.get()) gun->setActive(on);
    }
}

// Every child of `parent` but the kept mesh goes under the holder (the list is taken first: the
// moves change the children).
void keepOnly(Transform& parent, std::string_view kept, Transform& holder) {
    std::vector<Transform*> children = parent.children();
    for (Transform* child : children) {
        // If no child bears the kept name, all of them are moved.
        if (child->gameObject().name() != kept) child->setParent(&holder, true);
    }
}

// A back or sight model: its first child must be the gun's model object.
void stripModel(GameObject* slotObject, const Weaponfilter::Slot& slot, Transform& holder) {
    if (!slotObject) return;
    Transform* model = slotObject->transform().child(0);
    // For slot 8 the first child must be "WEPP_SMG"; under it only "WEPM_SMG_LOD1(Clone)" stays.
    // Any other first child leaves the gun untouched.
    if (!model || model->gameObject().name() != slot.model) return;
    keepOnly(*model, slot.kept, holder);
}

}  // namespace

void Weaponfilter::Update() {
    if (!Removenowval) return;
    Removenow();
    // Cleared even when Removenow gave up early, so a failed request is not retried each frame.
    Removenowval = false;
}

void Weaponfilter::Removenow() {
    Playercontrol* player = Playercontrolref.get();
    GameObject* holder = Removeditems.get();
    if (!player || !holder) {
        Log::warning("Weapon filter: no player or no holder for the removed meshes");
        return;
    }
    activate(player->Allguns, true);
    activate(player->Allassaultgunszoom, true);
    activate(player->Gunsatspine, true);
    for (const Slot& slot : kSlots) {
        stripModel(at(player->Gunsatspine, slot.slot), slot, holder->transform());
        // In the hands the meshes hang directly under the slot object, with no model object
        // between, so no model name is checked.
        if (GameObject* hands = at(player->Gunsinhands, slot.slot))
            keepOnly(hands->transform(), slot.kept, holder->transform());
        stripModel(at(player->Allassaultgunszoom, slot.slot), slot, holder->transform());
    }
    // These three lists end up hidden whatever was shown before; Gunsinhands is never switched
    // here.
    activate(player->Allguns, false);
    activate(player->Allassaultgunszoom, false);
    activate(player->Gunsatspine, false);
    Log::info("Weapon filter: every gun model keeps its one mesh");
}

}  // namespace kestrel
