/*
 * Keeps one fixed table of twenty guns and hands out a read-only reference to it. A gun is known
 * by its position in the table, so the order of the rows is part of the data: moving a row changes
 * what an index such as guns()[2] in the bot builder refers to.
 */
#include "content/Weapons.h"

namespace kestrel::content {

// Rows are filled by position in the field order of GunInfo: shop name, class, magazine, seconds
// between shots, zoomed view in degrees, model object, kept mesh. A magazine of 30 at 0.1 s, for
// example, lasts 29 gaps, or 2.9 s, from first shot to last. A row beyond kGunCount fails to
// compile, but a missing one leaves a zeroed entry with null names, so change the count together
// with the rows.
const std::array<GunInfo, kGunCount>& guns() {
    // Every gun zooms through the scope picture, so even the short guns magnify a little (45);
    // at 60, the unzoomed view, the scope showed the same picture through a black ring.
    static const std::array<GunInfo, kGunCount> table = {{
        {"Ranger Pistol", GunClass::Pistol, 30, 0.1f, 45, "WEPP_Pistol", "WEPM_Pistol_LOD1(Clone)"},
        {"Kris Compact", GunClass::Smg, 30, 0.1f, 45, "WEPP_Kriss", "WEPM_Kriss_LOD2(Clone)"},
        {"Hunter Crossbow", GunClass::Special, 8, 0.8f, 40, "WEPP_Crossbow", "WEPM_Crossbow_LOD1(Clone)"},
        {"Breacher Shotgun", GunClass::Shotgun, 8, 0.8f, 45, "WEPP_Shotgun", "WEPM_Shotgun_LOD1(Clone)"},
        {"Longshot Sniper", GunClass::Sniper, 5, 1.0f, 20, "WEPP_SniperRifle", "WEPM_SniperRifle_LOD1(Clone)"},
        {"Vanguard Rifle", GunClass::Rifle, 30, 0.1f, 40, "WEPP_AssaultRifle", "WEPM_AssaultRifle_LOD1(Clone)"},
        {"Bulwark Heavy Rifle", GunClass::Rifle, 30, 0.12f, 40, "WEPP_AssaultRifle_Heavy",
         "WEPM_AssaultRifle_Heavy_LOD1(Clone)"},
        {"Stalker SR", GunClass::Sniper, 5, 1.0f, 20, "WEPP_SniperRifle_SR", "WEPM_SniperRifle_SR_LOD1(Clone)"},
        {"Hornet SMG", GunClass::Smg, 30, 0.08f, 45, "WEPP_SMG", "WEPM_SMG_LOD1(Clone)"},
        {"Thunder Launcher", GunClass::Launcher, 6, 1.0f, 40, "WEPP_GrenadeLauncher",
         "WEPM_GrenadeLauncher_LOD1(Clone)"},
        {"Dragon Flamethrower", GunClass::Special, 30, 0.1f, 45, "WEPP_Flamethrower_2",
         "WEPM_Flamethroer_2_LOD2(Clone)"},
        {"Arc Energy Gun", GunClass::Special, 30, 0.1f, 40, "WEPP_Energy Gun", "WEPM_Energy Gun_LOD1(Clone)"},
        {"Vanguard Rifle Mk2", GunClass::Rifle, 30, 0.1f, 40, "WEPP_AssaultRifle_Mk2",
         "WEPM_AssaultRifle_Mk2_LOD1(Clone)"},
        {"Hornet SMG Mk2", GunClass::Smg, 30, 0.07f, 45, "WEPP_SMG_Mk2", "WEPM_SMG_Mk2_LOD1(Clone)"},
        {"Breacher Auto", GunClass::Shotgun, 8, 0.6f, 45, "WEPP_Shotgun_Auto", "WEPM_Shotgun_Auto_LOD1(Clone)"},
        {"Longshot Mk2", GunClass::Sniper, 5, 0.9f, 20, "WEPP_SniperRifle_Mk2", "WEPM_SniperRifle_Mk2_LOD1(Clone)"},
        {"Bulwark Mk2", GunClass::Rifle, 30, 0.11f, 40, "WEPP_AssaultRifle_Heavy_Mk2",
         "WEPM_AssaultRifle_Heavy_Mk2_LOD1(Clone)"},
        {"Stalker SR Mk2", GunClass::Sniper, 5, 0.9f, 20, "WEPP_SniperRifle_SR_Mk2",
         "WEPM_SniperRifle_SR_Mk2_LOD1(Clone)"},
        {"Tempest Rifle", GunClass::Rifle, 30, 0.09f, 40, "WEPP_Tempest", "WEPM_Tempest_LOD1(Clone)"},
        {"Arc Energy Gun Mk2", GunClass::Special, 30, 0.09f, 40, "WEPP_Energy Gun_Mk2",
         "WEPM_Energy Gun_Mk2_LOD1(Clone)"},
    }};
    // The table is static, so the reference and pointers to its rows stay valid after the call.
    return table;
}

}  // namespace kestrel::content
