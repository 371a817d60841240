/*
 * Gives a single impulse as contact begins, scaled by the other body's mass so that its change of
 * speed is the same whatever it weighs.
 */
#include "game/core/PushOnCollision.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void PushOnCollision::OnCollisionEnter2D(const engine::Collision2D& collision) {
  engine::Rigidbody2D* body = collision.rigidbody;
  engine::Collider2D* other = collision.collider;
  if (!body || !collision.gameObject) return;
  if (std::any_of(ignoredColliders.begin(), ignoredColliders.end(), [other](const auto& c) { return c.get() == other; }))
    return;
  engine::Vec3 away = collision.gameObject->transform()->position() - transform()->position();
  float length = away.magnitude();
  // Dividing by a length near zero would give a meaningless direction; the zero vector makes the
  // impulse zero instead.
  engine::Vec3 unit = length > kMinDistance ? away / length : engine::Vec3{};
  body->AddForce(engine::Vec2{unit.x, unit.y} * (body->mass() * forceMultiplier), engine::ForceMode2D::Impulse);
}

}  // namespace game
