#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace content {

// Template names of the pieces broken props leave and of the dust of hard landings.
inline constexpr const char* kGlassDebris = "Glass Debris";
inline constexpr const char* kWoodDebris = "Wood Debris";
inline constexpr const char* kBurnedWoodDebris = "Burned Wood Debris";
inline constexpr const char* kLandingDust = "Landing Dust";

// The debris packs and the dust. Calling it again adds nothing twice.
void RegisterPropDebris();

// A glass prop (already shatterable) also leaves shards: loose bodies that clearing the
// world removes with the rest of the debris.
void LeaveGlassDebris(engine::GameObject& root);
// A wooden prop (already flammable) breaks under a heavy blow, blasts or shots into planks,
// charred planks once its fire has eaten into it.
void MakeSplintering(engine::GameObject& root, float mass);
// A puff of dust where the prop lands hard.
void RaiseDustOnLanding(engine::GameObject& root);

}  // namespace content
