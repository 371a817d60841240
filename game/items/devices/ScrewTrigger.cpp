/*
 * Reacts to a body entering the trigger by pushing it along the screw's own right axis, to
 * whichever side the body is on, and then damaging it if it has a destruction component. Nothing
 * happens when either object is on the disabled collision layer.
 */
#include "game/items/devices/ScrewTrigger.h"

#include "engine/base/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

void ScrewTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
  if (mainObject && mainObject->layer() == disabledCollisionLayer) return;
  auto* body = other ? other->GetComponent<PhysicalBehaviour>() : nullptr;
  if (!body || body->gameObject()->layer() == disabledCollisionLayer) return;
  engine::Vec3 from = transform()->position();
  engine::Vec3 to = body->transform()->position();
  engine::Vec2 toBody{to.x - from.x, to.y - from.y};
  engine::Vec2 right = transform()->right();
  float length = toBody.magnitude();
  // Only the sign of the projection matters: with right at (1, 0) and a body at offset (-2, 1) it
  // is negative, so the force is (-500, 0). A body at the very centre has no direction and counts
  // as left.
  bool onRight = length >= 1e-5f && (toBody.x * right.x + toBody.y * right.y) / length > 0;
  float sign = onRight ? 1.0f : -1.0f;
  if (body->rb) body->rb->AddForce({right.x * throwForce * sign, right.y * throwForce * sign});
  if (body->destruction) {
    int low = destructionDamage.size() > 0 ? destructionDamage[0] : 0;
    int high = destructionDamage.size() > 1 ? destructionDamage[1] : low;
    int damage = low >= high ? low : engine::Random::Range(low, high);
    body->destruction->Damage(static_cast<float>(damage), true);
  }
}

}  // namespace game
