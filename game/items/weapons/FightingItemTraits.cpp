/*
 * Sorts an item by the components it carries and picks one blast radius for it. The result is
 * built fresh on each call, and an item with none of these components returns the default traits.
 */
#include "game/items/weapons/FightingItemTraits.h"

#include "game/items/weapons/BombBehaviour.h"
#include "game/items/weapons/FlashbangGrenadeBehaviour.h"
#include "game/items/weapons/ImpulseGrenadeBehaviour.h"
#include "game/items/weapons/NailGrenadeBehaviour.h"
#include "game/items/weapons/ParticleGrenadeBehaviour.h"
#include "game/items/weapons/StunBatonBehaviour.h"

namespace game {

BerserkModBehaviour::WeaponTraits ReadFightingItemTraits(const engine::GameObject& item) {
  BerserkModBehaviour::WeaponTraits traits;
  auto* flashbang = item.GetComponent<FlashbangGrenadeBehaviour>();
  auto* impulse = item.GetComponent<ImpulseGrenadeBehaviour>();
  auto* bomb = item.GetComponent<BombBehaviour>();
  traits.isGrenade = flashbang || impulse || item.GetComponent<NailGrenadeBehaviour>() ||
                     item.GetComponent<ParticleGrenadeBehaviour>();
  traits.isBomb = bomb != nullptr;
  traits.isStunBaton = item.GetComponent<StunBatonBehaviour>() != nullptr;
  // The first match wins: bomb, then flashbang, then impulse. Nail and particle grenades are
  // marked as grenades but leave blastRadius at its default.
  if (bomb) traits.blastRadius = bomb->explosionRadius;
  else if (flashbang) traits.blastRadius = flashbang->radius;
  else if (impulse) traits.blastRadius = impulse->radius;
  return traits;
}

}  // namespace game
