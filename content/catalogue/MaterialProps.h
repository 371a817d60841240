#pragma once
#include <cstdint>

namespace content {

// The catalogue ids of the material props run from here, ten per material, in the order
// of their table; like every catalogue id they never change once given.
inline constexpr int32_t kFirstMaterialPropId = 101;
// A hollow steel frame, after the table.
inline constexpr int32_t kSteelFrameId = 201;

// Registers the templates of the simple props of every material (planks, beams, balls,
// wedges, arches, rings...) and enters them in game::ItemCatalogue. Calling it again adds
// nothing twice.
void RegisterMaterialProps();

}  // namespace content
