/*
 * Spawns a shell, pushes it along the mortar's firing direction and pushes the mortar the other
 * way. Interact is the entry point: it starts the cooldown, plays the effects, creates the shell,
 * hands it to Fire and then registers it. Start prepares the mortar's own parts so that they don't
 * collide with each other.
 */
#include "game/items/weapons/MortarBehaviour.h"

#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/physics/Physics2D.h"
#include "game/core/ParameterBehaviour.h"
#include "game/items/weapons/LaunchSteps.h"
#include "game/items/weapons/ProjectileBehaviour.h"

namespace game {

using engine::Random;
using engine::Vec2;

void MortarBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &MortarBehaviour::Interact); }

void MortarBehaviour::Start() {
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  // Starting j at i + 1 visits each pair once and skips a part with itself: three parts give three
  // pairs.
  for (size_t i = 0; i < objectParts.size(); ++i)
    for (size_t j = i + 1; j < objectParts.size(); ++j)
      if (objectParts[i] && objectParts[j])
        engine::Physics2D::IgnoreCollision(objectParts[i].get(), objectParts[j].get(), true);
}

engine::Routine MortarBehaviour::Cooldown() {
  isCooldown = true;
  co_await engine::wait::Seconds(cooldownTime);
  isCooldown = false;
}

void MortarBehaviour::Interact() {
  if (isCooldown) return;
  // Comes before the prefab check, so a mortar without a minePrefab still cools down and plays its
  // effects.
  StartCoroutine(Cooldown());
  if (audioSource && interactSound) audioSource->PlayOneShot(interactSound);
  if (particle) particle->Play();
  if (!minePrefab) return;
  engine::Transform* at = minePosition ? minePosition.get() : transform();
  engine::Vec3 spawn = at->position();
  // Shifts the spawn point along world y only.
  if (spawnSpread > 0) spawn.y += Random::Range(-spawnSpread, spawnSpread);
  engine::GameObject* shell = engine::Instantiate(minePrefab.get(), spawn, at->rotation());
  if (!shell) return;
  Fire(shell);
  launch::Register(shell);
}

void MortarBehaviour::Fire(engine::GameObject* shell) {
  // The signed x scale, not just its sign: a mirrored mortar fires the other way, and its size
  // scales the push when directionRight is set.
  float facing = transform()->lossyScale().x;
  Vec2 recoil = directionRight ? transform()->right() * facing : transform()->up();
  // Only shells with a ProjectileBehaviour are launched and kept from hitting collidersToIgnore.
  // The recoil below applies to other shells as well.
  if (shell->GetComponent<ProjectileBehaviour>()) {
    if (auto* own = shell->GetComponent<engine::Collider2D>())
      for (auto& c : collidersToIgnore)
        if (c) engine::Physics2D::IgnoreCollision(own, c.get(), true);
    // With a parameter of 2000 and the default spread of 500, the force lies between 1499 and
    // 2500.
    float f = (parameterBehaviour ? parameterBehaviour->_float : 0) - Random::Range(-spread, spread + 1);
    Vec2 direction = directionRight ? shell->transform()->right() * facing : shell->transform()->up();
    if (auto* rb = shell->GetComponent<engine::Rigidbody2D>()) rb->AddForce(direction * f);
  }
  if (mortarRigidbody) mortarRigidbody->AddForce(-recoil * static_cast<float>(recoilForce));
}

}  // namespace game
