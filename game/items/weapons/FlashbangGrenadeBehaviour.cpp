/*
 * Sets off a single blast that pushes bodies and knocks out humanoids in line of sight. Interact
 * latches isEnabled and starts the Fuse coroutine, which calls Explode after the delay; Explode is
 * also registered as an operation and can run without the fuse. It gathers the colliders in the
 * radius, hands each physical body to Flash and finally destroys the grenade.
 */
#include "game/items/weapons/FlashbangGrenadeBehaviour.h"

#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/physics/Physics2D.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/weapons/BlastEffects.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

void FlashbangGrenadeBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &FlashbangGrenadeBehaviour::Interact);
  t.Op("Explode", &FlashbangGrenadeBehaviour::Explode);
}

void FlashbangGrenadeBehaviour::Interact() {
  if (isEnabled) return;
  isEnabled = true;
  StartCoroutine(Fuse());
}

engine::Routine FlashbangGrenadeBehaviour::Fuse() {
  co_await engine::wait::Seconds(timeToExplosion);
  Explode();
}

void FlashbangGrenadeBehaviour::Explode() {
  Vec3 at = transform()->position();
  blast::PlaySound(explosionSound, at);
  // The grenade's listed colliders go off first, so that the overlap query and the rays Flash
  // casts from its centre do not meet them.
  blast::DisableColliders(colliders);
  blast::SpawnActive(particle.get(), at, engine::Quaternion::identity());
  std::vector<engine::Collider2D*> bodies = engine::Physics2D::OverlapCircleAll(Vec2(at), radius, engine::Physics2D::AllLayers);
  blast::Scorch(decal.get(), Vec2(at), decalRadius);
  for (engine::Collider2D* c : bodies)
    if (auto* body = c->GetComponent<PhysicalBehaviour>()) Flash(body, at);
  engine::Object::Destroy(gameObject());
}

// Only a body whose own object the ray meets first is flashed.
void FlashbangGrenadeBehaviour::Flash(PhysicalBehaviour* body, Vec3 at) {
  Vec3 direction = body->transform()->position() - at;
  float distance = direction.magnitude();
  // The ray runs 2 units past the body's origin, so a collider surface lying somewhat beyond that
  // origin is still reached.
  engine::RaycastHit2D hit = engine::Physics2D::Raycast(Vec2(at), Vec2(direction), distance + 2);
  if (!hit.collider || hit.collider->gameObject() != body->gameObject()) return;
  // The multiplier counts only within criticalDistance. With throwForce 250 and a multiplier of 3,
  // a body at distance 0.8 is pushed with 750, one at 1.5 with 250.
  float m = body->nearExplosiveMultiplier > 1 && distance <= criticalDistance
                ? static_cast<float>(body->nearExplosiveMultiplier)
                : 1.0f;
  LivingBehaviour* living = body->living.get();
  LivingPart* part = living ? living->livingPart.get() : nullptr;
  HumanoidBehaviour* human = part ? part->humanBeh.get() : nullptr;
  // Whichever part is hit, the knockout goes to the main part. A part already knocked out gets no
  // new knockout but is still pushed.
  if (human && !part->isKnockout && human->mainLivingPart) {
    LivingPart* main = human->mainLivingPart.get();
    float seconds = static_cast<float>(engine::Random::Range(knockoutTime[0], knockoutTime[1]));
    // The coroutine is started on the victim's part, not on the grenade, which Explode destroys
    // right after its loop.
    main->StartCoroutine(main->Knockout(seconds));
  }
  blast::PushBody(body, Vec2(direction), hit.point, m * throwForce);
}

}  // namespace game

