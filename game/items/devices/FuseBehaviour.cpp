/*
 * Marks the component's place with an optional particle prefab and an optional sound. Interact
 * reads the position once for both effects and destroys its own object last, when the caller asks
 * for that.
 */
#include "game/items/devices/FuseBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "game/core/AudioManager.h"

namespace game {

void FuseBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &FuseBehaviour::Interact); }

void FuseBehaviour::Interact(bool destroy) {
  engine::Vec3 at = transform()->position();
  if (particlePrefab) engine::Instantiate(particlePrefab->gameObject(), at, particlePrefab->rotation());
  if (sound) AudioManager::SpawnSource(at, sound, 0, 1, 1);
  if (destroy) Destroy(gameObject());
}

}  // namespace game
