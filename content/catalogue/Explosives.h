#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace engine {
class GameObject;
}
namespace game {
class BombBehaviour;
}

namespace content {

inline constexpr int32_t kBombId = 608;
inline constexpr int32_t kTimedChargeId = 609;
inline constexpr int32_t kImpactGrenadeId = 610;
inline constexpr int32_t kClusterBombId = 611;
inline constexpr int32_t kLandmineId = 612;
inline constexpr int32_t kFireworkId = 613;
inline constexpr int32_t kFireworkBoxId = 614;

// What a body part treated with nitroglycerine turns into where a shot hits it: a bomb
// that goes off as it is made and leaves nothing behind.
inline constexpr const char* kNitroglycerineBlast = "Nitroglycerine Blast";

// The explosives page: a bomb that goes off two seconds after activation, a charge with a
// countdown set in its number parameter, a grenade that bursts on a hard hit, a cluster
// bomb, a landmine, a firework rocket and a box that launches a salvo of them.
void RegisterExplosives();

// A low thump with a long rumble: the sound of every generic blast.
engine::AudioClip::Ptr BlastSound();
// The generic explosion of the catalogue's explosives on `root`: its radius, force and top
// damage, with the blast particle, sound, shake, chain reaction and tearing they share.
game::BombBehaviour* AddExplosive(engine::GameObject& root, float radius, float force, int damage);

}  // namespace content
