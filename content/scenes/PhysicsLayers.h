#pragma once

namespace content {

// The physics layers of the game scenes. Objects collide only with objects on their own
// collision layer (Default, "Layer 2" or "Layer 3"), and objects taken out of collision
// (layer 7) with none; all of them rest on the ground and meet every other layer (zones,
// water, liquids, map solids) as usual.
inline constexpr int kGroundLayer = 6;
inline constexpr int kDisabledCollisionLayer = 7;
inline constexpr int kSecondCollisionLayer = 10;
inline constexpr int kThirdCollisionLayer = 11;

// Names the layers and sets which of them collide; a game scene calls it as it is built.
void SetUpPhysicsLayers();

}  // namespace content
