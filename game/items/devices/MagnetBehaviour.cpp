/*
 * Interact toggles the magnet and its particles; while it is on, each physics step gathers the
 * colliders within the radius and pushes the metal bodies among them towards the magnet. The
 * strength is read anew at each step, so a changed parameter acts at once.
 */
#include "game/items/devices/MagnetBehaviour.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tweens.h"
#include "game/core/AudioManager.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

namespace {
constexpr int kMaxMagnetColliders = 64;
}  // namespace

void MagnetBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &MagnetBehaviour::Interact); }

void MagnetBehaviour::Awake() {
  if (!physicalBehaviour) physicalBehaviour = GetComponent<PhysicalBehaviour>();
  // Reserving the full cap up front spares the physics step from growing the buffer up to that
  // size.
  buffer_.reserve(kMaxMagnetColliders);
}

void MagnetBehaviour::Interact() {
  IsActive = !IsActive;
  if (!magnetParticles) return;
  if (IsActive) magnetParticles->Play();
  else magnetParticles->Stop();
}

void MagnetBehaviour::FixedUpdate() {
  if (!IsActive) return;
  Vec2 at = transform()->position();
  engine::Physics2D::OverlapCircle(at, radius, engine::ContactFilter2D::NoFilter(), buffer_);
  // Colliders past the cap are dropped, which bounds the work of one step however crowded the area
  // is.
  if (buffer_.size() > kMaxMagnetColliders) buffer_.resize(kMaxMagnetColliders);
  // Without a parameter the strength is zero and the magnet pulls nothing, even while on.
  float strength = parameterBehaviour ? parameterBehaviour->_float : 0.0f;
  for (engine::Collider2D* c : buffer_) {
    engine::GameObject* object = c->gameObject();
    // The overlap can include the magnet's own collider, which must not be pulled.
    if (object == gameObject()) continue;
    auto* body = object->GetComponent<PhysicalBehaviour>();
    if (!body || body->materialType != MaterialType::Metal || !body->rb) continue;
    Vec2 toMagnet = at - Vec2(object->transform()->position());
    float distance = toMagnet.magnitude();
    // The force falls with distance: strength 10 gives 5 at distance 2 and 10 at distance 1. The
    // floor of 0.1 caps it at 100 there, and avoids dividing by zero when the positions coincide.
    body->rb->AddForce(toMagnet.normalized() * (strength / std::max(distance, 0.1f)));
  }
}

}  // namespace game
