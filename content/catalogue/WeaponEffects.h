#pragma once
#include "engine/base/Vec2.h"

namespace engine {
class GameObject;
}

namespace game {
class GlobalVars;
class WeaponBehaviour;
}  // namespace game

namespace content {

// The pellet an airsoft gun throws.
inline constexpr const char* kAirsoftPellet = "Airsoft Pellet";

// The tracer, shell, spark and pellet templates the firearms share.
void RegisterWeaponEffects();
// Gives a firearm its tracer, ricochet spark and spent cases: a physical shell (or, with
// physical shells off in the options, a puff of brass) ejected at `ejectAt` (local units)
// by a short "Shoot" animation after each shot.
void DressFirearm(engine::GameObject& root, game::WeaponBehaviour& gun, engine::Vec2 ejectAt);
// The scene's shared gun sounds: the quiet shots of silenced guns and the dry click of an
// empty chamber.
void FillWeaponSounds(game::GlobalVars& vars);

}  // namespace content
