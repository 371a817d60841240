/*
 * Awake prepares a body without gravity, drag or rotation, and FixedUpdate then drives it by
 * setting its velocity directly. A contact that Ignores rejects leaves the rocket flying; any
 * other one releases the particles, unregisters the rocket and sets off the bomb.
 */
#include "game/items/weapons/RocketBehaviour.h"

#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/physics/Collision2D.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/items/weapons/LaunchSteps.h"

namespace game {

void RocketBehaviour::Awake() {
  if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody2D>();
  if (!_rigidbody) _rigidbody = gameObject()->AddComponent<engine::Rigidbody2D>();
  _rigidbody->SetGravityScale(0);
  _rigidbody->SetDrag(0);
  _rigidbody->SetFreezeRotation(true);
  _rigidbody->SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
}

// The launcher mirrors a rocket by negating its x scale after creating it, so the sign is read
// here and not in Awake.
void RocketBehaviour::Start() { side = transform()->localScale().x >= 0 ? 1 : -1; }

void RocketBehaviour::FixedUpdate() {
  if (!_rigidbody) return;
  // Replacing the velocity at each physics step keeps knocks and earlier wobble from building up.
  _rigidbody->SetVelocity(transform()->right() * speed * static_cast<float>(side));
  if (wobbleStrength <= 0) return;
  wobbleTime += engine::Time::fixedDeltaTime();
  _rigidbody->AddForce(engine::Vec2{0, 1} * wobbleStrength * std::sin(wobbleTime * 10));
}

bool RocketBehaviour::Ignores(const engine::Collider2D* other) const {
  if (!other || other->isTrigger() || other->gameObject()->layer() == BombBehaviour::kOutOfCollisionLayer) return true;
  if (originLauncher && other->gameObject() == originLauncher->gameObject()) return true;
  // Walking up the parents also catches colliders on the rocket's own children.
  for (const engine::GameObject* go = other->gameObject(); go; go = go->parentObject())
    if (go == gameObject()) return true;
  return false;
}

void RocketBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (Ignores(collision.collider)) return;
  for (auto& p : particles) launch::LeaveBehind(p.get());
  particles.clear();
  launch::Unregister(gameObject());
  if (bombBehaviour) bombBehaviour->Explosive();
}

}  // namespace game
