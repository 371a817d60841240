#pragma once
#include "content/maps/BuiltInMap.h"

namespace content {

// The built-in maps' scene names, which are also their menu cells' names.
inline constexpr const char* kDesertScene = "Desert";
inline constexpr const char* kSpaceScene = "Space";
inline constexpr const char* kVolcanoScene = "Volcano";
inline constexpr const char* kBunkerScene = "Bunker";
inline constexpr const char* kHalloweenScene = "Halloween";
inline constexpr const char* kMoonScene = "Moon";
inline constexpr const char* kShadowKeeperScene = "Shadow Keeper";

// Dunes with an oasis, tumbleweeds and far dunes that drift with the view.
BuiltInMap DesertMap();
// An asteroid under weak gravity with drifting rocks and a field without gravity.
BuiltInMap SpaceMap();
// A crater with a lava pit that a valve floods, with its alarm lamps.
BuiltInMap VolcanoMap();
// A research base: keypad door, lore computer, hinged and swing doors, zones, and a
// bunker that only a nuclear blast uncovers.
BuiltInMap BunkerMap();
// A graveyard whose totem calls the Halloween boss once five souls are brought back to it.
BuiltInMap HalloweenMap();
// A crater under weak gravity whose cave keeper a moon charge calls out.
BuiltInMap MoonMap();
// A cavern whose keeper only blasts in its lair can hurt; its defeat opens the forest above.
BuiltInMap ShadowKeeperMap();

}  // namespace content
