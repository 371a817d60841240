/*
 * Grows a ring by scaling its transform each frame and throws the bodies its trigger meets on the
 * way. Start derives the fade threshold from maxSize, so the spawner has to set that beforehand.
 * Update grows, fades and finally destroys the ring, while OnTriggerEnter2D works independently of
 * it.
 */
#include "game/items/weapons/NuclearShockwaveBehaviour.h"

#include "engine/base/Mathf.h"
#include "engine/object/Time.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/weapons/BlastEffects.h"

namespace game {

void NuclearShockwaveBehaviour::Start() {
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  if (spriteRenderer) initialOpacity = spriteRenderer->color.a;
  startFadingSize = maxSize * 0.5f;
}

void NuclearShockwaveBehaviour::Update() {
  engine::Transform* t = transform();
  float grow = growthRate * engine::Time::deltaTime();
  // Grows by a fixed amount per second, not by a factor: a rate of 50 reaches a scale of 500 in
  // about 10 seconds.
  t->SetLocalScale(t->localScale() + engine::Vec3{grow, grow, grow});
  float size = t->localScale().x;
  if (size >= maxSize) {
    engine::Object::Destroy(gameObject());
    return;
  }
  if (size < startFadingSize || !spriteRenderer) return;
  float span = maxSize - startFadingSize;
  // With maxSize 500, fading starts at 250; at 375 it is half done and the opacity is half of
  // initialOpacity.
  float faded = span > 0 ? engine::Mathf::Clamp01((size - startFadingSize) / span) : 1.0f;
  spriteRenderer->color.a = initialOpacity * (1 - faded);
}

void NuclearShockwaveBehaviour::OnTriggerEnter2D(engine::Collider2D* other) {
  auto* body = other->GetComponent<PhysicalBehaviour>();
  if (!body) return;
  engine::Vec3 at = body->transform()->position();
  // The direction runs from the blast point, not from the edge of the ring, and is passed on with
  // its full length.
  PushBody(body, engine::Vec2(at - explosionPosition), engine::Vec2(at), throwForce);
}

void NuclearShockwaveBehaviour::PushBody(PhysicalBehaviour* body, engine::Vec2 direction, engine::Vec2 position,
                                         float force) {
  blast::PushBody(body, direction, position, force);
}

}  // namespace game
