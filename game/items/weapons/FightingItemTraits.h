#pragma once
#include "engine/object/GameObject.h"
#include "game/living/BerserkModBehaviour.h"

namespace game {

// How the fighting mode sees an item of this subsystem: grenades and light bombs it throws,
// stun batons it swings, and the blast radius it keeps clear of.
BerserkModBehaviour::WeaponTraits ReadFightingItemTraits(const engine::GameObject& item);

}  // namespace game
