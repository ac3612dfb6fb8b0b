/*
 * Turns a fixed table of bot nicknames into one string with a line feed between neighbouring
 * names. The table is compiled in, and its length is checked at compile time, so nothing is loaded
 * and there is no missing or empty list to handle at run time. The first call to the public
 * function joins the table and keeps the result, and later calls hand back that same string. Order
 * is preserved throughout, so a name's position in the string is its position in the table.
 */
#include "content/Nicknames.h"

#include <cstddef>
#include <iterator>

namespace kestrel::content {

namespace {

// Two entries deliberately keep an edge space ("Arrow9 " and "Kite77 "), as
// hand-typed handles often do; anything that trims names must cope with them.
// Six to a row, in columns.
// clang-format off
constexpr const char* kNames[] = {
    "Arrow9 ",      "Fate",          "Shadow9",       "Lance",         "IronHowl",      "Nova_7",
    "Ember",        "GhostPine",     "RedFalcon",     "Tundra42",      "Sparrow",       "NightOwl88",
    "Drifter",      "BoltCaster",    "Moss",          "Zephyr",        "CrimsonLeaf",   "Havoc",
    "StormChaser",  "Rook_b7",       "Jackal21",      "SilentFox",     "Outrider",      "Vex",
    "BlueMarble",   "Cinder13",      "Gravel",        "LynxPaw",       "Nomad",         "Raptor5",
    "Sleet5",       "TinCan",        "Wildcard",      "SnowYeti",      "Astro",         "Badger",
    "Cobalt",       "DuskRider",     "Echo44",        "FlintLock",     "GaleForce",     "Hex",
    "Ignis",        "Jolt",          "Karma",         "Lumen",         "Mako31",        "Nimbus2K",
    "OnyxEdge",     "Pulse",         "Quill88",       "Rift",          "Saber",         "Talon_X",
    "Umbra",        "VaporTrail",    "Warden",        "Xeno",          "Yarrow",        "Zinc_Zap",
    "AcePilot",     "BananaSplit",   "CoffeeGrounds", "DonutHole",     "EagleEye77",    "FuzzyDice",
    "GoldenToad",   "IceQueen",      "JellyBeanz",    "KoalaKing",     "LuckyPenny",    "MangoTango",
    "NachoDip",     "PickleJar",     "QuietStorm",    "RustyNail",     "SaltyPretzel",  "TurboSnail",
    "UpsideDown",   "VelvetThunder", "WaffleIron",    "YodelBoy",      "Zig_n_Zag",     "dark_matter",
    "xX_Sniper_Xx", "mr_fluffy",     "sleepy_panda",  "just_a_rock",   "not_a_bot",     "lil_pebble",
    "Cyborg",       "Blitz",         "Phantom_Ink",   "Reaper12",      "Comet",         "Maverick",
    "Viper",        "Banshee",       "Grizzly",       "Harbinger",     "Inferno",       "Kraken",
    "Leviathan",    "Marauder",      "Nightshade",    "Seer",          "Paladin",       "Quasar",
    "Ranger",       "Poltergeist",   "Tempest",       "Valkyrie",      "Wraith",        "Pinnacle",
    "Bandit",       "Catalyst",      "Dynamo",        "Eclipse",       "Fury",          "Glitch",
    "Hunter",       "Impulse",       "Javelin",       "Knight",        "Legend",        "Mirage",
    "Nebula",       "Obsidian_X",    "Prowler",       "Radiant",       "Sentinel",      "Titan",
    "Vanguard",     "Wolfpack",      "Zenith",        "Ace_of_Spades", "BlackIce",      "ColdBrew",
    "DeadEye",      "HighNoon",      "LoneComet",     "MoonHopper",    "NightHawk",     "PaperTiger",
    "SandStorm",    "ThunderClap",   "WhiteRabbit",   "Atomic",        "Chaos",         "Dagger",
    "Eagle",        "Fang",          "Goblin",        "Hornet_23",     "Iceberg",       "Jester",
    "Kodiak",       "Monk",          "Ninjabread",    "Orbit360",      "Panther",       "Quake_11",
    "Rogue",        "Scorpio",       "Tornado",       "Unicorn",       "Vulture",       "Wasp404",
    "Xenon",        "YakAttack",     "StarSign",      "Alpha7",        "Bravo2",        "Charlie9",
    "Delta4",       "Foxtrot",       "Gamma3",        "OmegaPoint",    "Sigma",         "Theta8",
    "Epsilon",      "Lambda",        "PixelKnight",   "Code_Crimson",  "DataDrift",     "LagSwitch",
    "PingPong",     "Render",        "Shader",        "SpawnPoint",    "Kite77 ",       "Frag",
    "Headshot",     "NoScope",       "Comeback",      "SpeedRun",      "Camper",        "Sniper",
    "RedDot",       "Reload",        "Flank",         "Loot_Goblin",   "Airdrop",       "Bunker",
    "Zipline",      "Parachute",     "Hydra",         "Cerberus",      "Pegasus",       "Griffin",
    "Minotaur",     "Phoenix",       "Sphinx",        "Chimera",       "Basilisk",      "Wyvern",
    "Golem",        "Kitsune",       "Banzai",        "Tsunami",       "Monsoon",       "Cyclone",
    "Whiteout",     "Avalanche",     "Hailstorm",     "FogBank",       "Solstice",      "Vernal",
    "Aurora",       "Twilight_9",    "Midnight",      "Daybreak",      "Sunrise",       "Sundown",
    "Cactus",       "Tumbleweed",    "Coyote",        "Rattler",       "Mesa",          "Canyon",
    "DuneSurfer",   "OasisDrifter",  "Glacier",       "Fjord",         "FrozenLake",    "Permafrost",
    "Polar",        "Arctic",        "Penguin",       "Walrus",        "Otter",         "Beaver",
    "Moose",        "Stallion",      "Falcon",        "Osprey",        "Condor",        "Raven",
    "Magpie",       "Pelican",       "Shark",         "Barracuda",     "Piranha",       "Marlin64",
    "Orca",         "Manta",         "SquidInk",      "Octopus",       "Cheetah",       "Leopard",
    "Ocelot",       "Hammer",        "Anvil1000",     "Wrench",        "Crowbar",       "Rivet_Red",
    "Widget",       "Sprocket",      "Gadget",        "Whatsit",       "Gizmo42",       "Biscuit",
    "Muffin",       "Pancake",       "Bagel",         "PretzelTwist",  "Noodle",        "Dumpling",
    "Ramen",        "Sushi",         "TofuTom",       "Wasabi",        "Kimchi",        "MisoHungry",
    "Sprout",       "Acorn",         "Pinecone",      "Maple",         "Willow",        "Birch",
    "Cedar",        "Sapphire",      "Ruby",          "Emerald",       "Topaz",         "Garnet",
    "OpalFox",      "JadeMoon",      "Amber",         "Copper",        "Bronze",        "Silver",
    "Platinum",     "Titanium",      "Nickel",        "SteelRain",     "Static",        "Voltage",
    "Circuit",      "OhmSweetOhm",   "FluxCap",       "Plasma",        "NeonNights",    "Carbon14",
    "ZeroGravity",  "Mr_Wobbles",    "SirLagsAlot",   "DJ_Toaster",    "ProfessorPuff", "DrSnuggles",
    "LadyLuck",     "CountDown",     "BaronVonBoom",  "KingPawn",      "QueenBee",      "Jack_of_All",
    "JokerCard",    "Wildfire",      "OneShotWonder", "TripleTap",     "DoubleJump",    "QuadKill",
    "Lag_Monster",  "NoobSlayer",    "TryHard",       "SweatyPalms",   "CasualCarl",    "AFK_Andy",
    "BrbPizza",     "GGnoRE",        "Carrot",        "Potato",        "Radish",        "StarDust",
    "MoonBeam",     "SunSpot",       "CometTail",     "Nebulon",       "Galaxia",       "Cosmo",
    "Pirate",       "Buccaneer",     "Corsair",       "Privateer",     "Deckhand",      "Skipper",
    "Bosun",        "Navigator",     "ShadowStep",    "ShadowBox",     "SilverFox",     "SilverLine",
    "GoldRush",     "IronClad",      "SteelToe",      "SteelTrap",     "StoneWall",     "StoneAge",
    "RockSlide",
};
// clang-format on

static_assert(std::size(kNames) == 379, "the bot roster expects exactly 379 names");

// Builds the list in a single pass over kNames, appending to one growing string. With 379 names it
// writes 378 line feeds, so splitting the result on '\n' gives back exactly the table, edge spaces
// included. That round trip relies on no name holding a line feed itself: a name such as "A\nB"
// would come back as two entries and shift the position of every name after it.
std::string joinNames() {
    std::string out;
    // The bound comes from the array itself, so the loop follows the table when names are added or
    // removed. The count is still pinned by the assertion above, which also catches a comma lost
    // between two names: the compiler would glue the neighbouring literals into one, leaving 378
    // entries, and the build would stop.
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
        // The separator goes before each name except the first, so the string neither starts nor
        // ends with a line feed. A trailing one could make a simple splitter report a 380th, empty
        // name. After three rounds the string is "Arrow9 ", "Fate" and "Shadow9" with two line
        // feeds, 20 characters in all.
        if (i != 0) out += '\n';
        // Appends the characters up to the literal's terminating null and copies them unchanged,
        // so the trailing space of "Arrow9 " ends up directly before the next line feed.
        out += kNames[i];
    }
    return out;
}

}  // namespace

// Returns a reference to the one shared string, so calling it often costs no copy or rebuild.
// Callers can't change the text through it, and the reference stays good until static objects are
// destroyed at program exit.
const std::string& onlinePlayerNamesList() {
    // Initialised when control first reaches this line, not at program start, so it doesn't depend
    // on the order in which other files' globals are set up. The language guarantees that if
    // several threads arrive together, one runs joinNames and the rest wait for it. If the join
    // throws for lack of memory, the string counts as not yet built and the next call tries again.
    static const std::string list = joinNames();
    return list;
}

}  // namespace kestrel::content
