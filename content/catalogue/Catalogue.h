#pragma once
#include <cstdint>

namespace content {

// Catalogue ids of the built-in items; saved scenes refer to items by them, so an id,
// once given, never changes.
inline constexpr int32_t kWoodenCrateId = 1;
inline constexpr int32_t kMetalBarrelId = 2;
inline constexpr int32_t kBrickId = 3;
inline constexpr int32_t kGlassPaneId = 4;
inline constexpr int32_t kLampId = 5;
inline constexpr int32_t kFlickeringLampId = 1711;

// Registers the item templates and enters every built-in item in game::ItemCatalogue.
// Calling it again adds nothing twice.
void RegisterCatalogue();

}  // namespace content
