/*
 * Waits out a fuse, then sets off the blast effects and hands the throwing of bodies to a separate
 * shockwave object. Interact starts the Fuse coroutine once, and Fuse ends in Explosion. Explosion
 * is also registered as an operation of its own, so it can run without any fuse.
 */
#include "game/items/weapons/NuclearBombBehaviour.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "game/core/ShakeManager.h"
#include "game/items/weapons/BlastEffects.h"
#include "game/items/weapons/NuclearShockwaveBehaviour.h"

namespace game {

void NuclearBombBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &NuclearBombBehaviour::Interact);
  t.Op("Explosion", &NuclearBombBehaviour::Explosion);
}

void NuclearBombBehaviour::Interact() {
  if (isEnabled) return;
  isEnabled = true;
  StartCoroutine(Fuse());
}

engine::Routine NuclearBombBehaviour::Fuse() {
  co_await engine::wait::Seconds(timeToExplosion);
  Explosion();
}

void NuclearBombBehaviour::Explosion() {
  engine::Vec3 at = transform()->position();
  blast::PlaySound(explosionSound, at);
  if (ShakeManager::Instance) ShakeManager::Instance->Shake(1.5f, 15, false, {});
  // Off before the ring exists, so the ring never throws its own bomb.
  blast::DisableColliders(colliders);
  if (shockwavePrefab) {
    engine::GameObject* ring = engine::Instantiate(shockwavePrefab.get(), at, engine::Quaternion::identity());
    // The ring gets its values here because its Start derives the fade size from maxSize: 500
    // makes it fade from 250. A ring without this component keeps whatever it has.
    if (auto* wave = ring ? ring->GetComponent<NuclearShockwaveBehaviour>() : nullptr) {
      wave->explosionPosition = at;
      wave->throwForce = throwForce;
      wave->growthRate = shockwaveSpeed;
      wave->maxSize = shockwaveRadius;
    }
  }
  // Keeps the prefab's own rotation, unlike the ring, which gets none.
  if (particle) blast::SpawnActive(particle.get(), at, particle->transform()->rotation());
  blast::Scorch(decal.get(), engine::Vec2(at), decalRadius);
  // Invoked before Destroy, so listeners are called before the bomb is told to go.
  onExplode.Invoke();
  engine::Object::Destroy(gameObject());
}

}  // namespace game
