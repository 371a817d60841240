#include "game/core/DebrisPackBehaviour.h"

#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/base/Random.h"
#include "engine/object/GameObject.h"

namespace game {

namespace {
// The x and y of a uniform point on the unit sphere: a throw of at most full strength,
// often less, in any direction.
engine::Vec2 SphereThrow() {
  float z = engine::Random::Range(-1.0f, 1.0f);
  float angle = engine::Random::Range(0.0f, 2.0f * engine::Mathf::PI);
  float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {ring * std::cos(angle), ring * std::sin(angle)};
}
}  // namespace

void DebrisPackBehaviour::Start() {
  for (const engine::Ref<engine::Rigidbody2D>& piece : debris) {
    engine::Rigidbody2D* body = piece.get();
    if (!body) continue;
    body->transform()->SetParent(nullptr, true);
    body->AddForce(SphereThrow() * throwForce);
  }
  for (const engine::Ref<engine::Transform>& other : otherObjects)
    if (engine::Transform* t = other.get()) t->SetParent(nullptr, true);
  engine::Object::Destroy(gameObject());
}

}  // namespace game
