#pragma once

#include "game/core/MaterialType.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace content {

// Template names of the pieces broken props leave, of the dust of hard landings and of
// what shots throw up from props and water.
inline constexpr const char* kGlassDebris = "Glass Debris";
inline constexpr const char* kWoodDebris = "Wood Debris";
inline constexpr const char* kBurnedWoodDebris = "Burned Wood Debris";
inline constexpr const char* kLandingDust = "Landing Dust";
inline constexpr const char* kMetalSparks = "Metal Hit Sparks";
inline constexpr const char* kWoodChips = "Wood Hit Chips";
inline constexpr const char* kStoneChips = "Stone Hit Chips";
inline constexpr const char* kGlassChips = "Glass Hit Chips";
inline constexpr const char* kWaterSplash = "Water Splash";

// The debris packs, the dust, chips and splash. Calling it again adds nothing twice.
void RegisterPropDebris();

// A wooden prop (already flammable) breaks under a heavy blow, blasts or shots into planks,
// charred planks once its fire has eaten into it.
void MakeSplintering(engine::GameObject& root, float mass);
// A puff of dust where the prop lands hard, and chips of its material where a shot hits it.
void DressPropSurface(engine::GameObject& root, game::MaterialType material);

}  // namespace content
