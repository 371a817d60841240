/*
 * Counts a fuse down in Update and ends in one outward push on the bodies around it. Interact arms
 * the grenade; while isArmed holds, each frame takes its time off fuseLeft, lets Blink toggle the
 * indicator, and calls Explode once nothing is left. Explode reads the position first and destroys
 * the game object last.
 */
#include "game/items/weapons/ImpulseGrenadeBehaviour.h"

#include <algorithm>

#include "engine/base/Mathf.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/weapons/BlastEffects.h"

namespace game {

void ImpulseGrenadeBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &ImpulseGrenadeBehaviour::Interact);
}

void ImpulseGrenadeBehaviour::Interact() {
  // isInteracted is not cleared again here, so a second call can't restart a running fuse.
  if (isInteracted) return;
  isInteracted = true;
  isArmed = true;
  // Even with a fuseTime of 0 the blast comes from Update, not from inside this call.
  fuseLeft = std::max(fuseTime, 0.01f);
  indicatorState = true;
  if (indicator) indicator->SetActive(true);
  blinkTimer = 0;
  if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
  if (audioSource && tickSound) audioSource->PlayOneShot(tickSound);
}

void ImpulseGrenadeBehaviour::Update() {
  if (!isArmed) return;
  fuseLeft -= engine::Time::deltaTime();
  Blink();
  if (fuseLeft <= 0) Explode();
}

void ImpulseGrenadeBehaviour::Blink() {
  if (!indicator) return;
  blinkTimer += engine::Time::deltaTime();
  // The interval shrinks evenly with the spent part of the fuse: with the defaults, 1 second left
  // of 2 gives 0.35 - 0.29 * 0.5 = 0.205 seconds. A fuseTime of 0 would divide by zero, so it
  // counts as fully spent.
  float spent = fuseTime > 0 ? 1 - engine::Mathf::Clamp01(fuseLeft / fuseTime) : 1.0f;
  float interval = blinkIntervalStart + (blinkIntervalEnd - blinkIntervalStart) * spent;
  if (blinkTimer < interval) return;
  blinkTimer = 0;
  indicatorState = !indicatorState;
  indicator->SetActive(indicatorState);
}

// Pushed once per collider in the radius, as the overlap query reports them.
void ImpulseGrenadeBehaviour::Explode() {
  isArmed = false;
  engine::Vec3 at = transform()->position();
  for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(engine::Vec2(at), radius, targetMask)) {
    auto* body = c->GetComponent<PhysicalBehaviour>();
    if (!body || !body->rb) continue;
    engine::Vec2 offset = body->rb->position() - engine::Vec2(at);
    float d = offset.magnitude();
    // A body right at the centre has no usable direction to be pushed in.
    if (d <= 0.01f) continue;
    // With radius 5, a body 2 units away gets 1 - 0.4 = 0.6. A collider can overlap the circle
    // while its body's position lies outside it; the clamp then gives 0 instead of a pull inwards.
    float falloff = 1 - engine::Mathf::Clamp01(d / radius);
    body->Push(force, offset.normalized() * falloff * force);
  }
  blast::PlaySound(explosionSound, at);
  blast::SpawnActive(explosionPrefab.get(), at, engine::Quaternion::identity());
  engine::Object::Destroy(gameObject());
}

}  // namespace game
