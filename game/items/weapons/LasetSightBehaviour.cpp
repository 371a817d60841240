/*
 * Switches a laser on and off and keeps its visual as long as the free path in front of it.
 * Interact flips the laser through SetLaser, and Update or FixedUpdate, whichever useFixedUpdate
 * selects, runs Tick. Tick casts a ray into the reused hits_ buffer and writes the resulting
 * length into the visual's x scale.
 */
#include "game/items/weapons/LasetSightBehaviour.h"

#include <algorithm>

#include "engine/object/ComponentRegistry.h"
#include "engine/physics/Physics2D.h"

namespace game {

void LasetSightBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &LasetSightBehaviour::Interact); }

void LasetSightBehaviour::Awake() {
  filter_ = engine::ContactFilter2D{};
  // The mask is copied here, so a hitMask changed after Awake does not reach the filter.
  filter_.SetLayerMask(hitMask);
  hits_.reserve(kHitBuffer * 4);
}

void LasetSightBehaviour::Update() {
  if (!useFixedUpdate) Tick();
}

void LasetSightBehaviour::FixedUpdate() {
  if (useFixedUpdate) Tick();
}

void LasetSightBehaviour::Interact() { SetLaser(!(laser && laser->activeSelf())); }

void LasetSightBehaviour::SetLaser(bool value) {
  if (!laser) return;
  laser->SetActive(value);
  // Measured at once, so the beam does not show an old length until the next update.
  if (value) Tick();
}

bool LasetSightBehaviour::ShouldIgnore(const engine::Collider2D* col) const {
  return std::any_of(extraIgnore.begin(), extraIgnore.end(), [col](const auto& c) { return c.get() == col; });
}

// Triggers never stop the beam; of the hits only the nearest eight are looked at.
void LasetSightBehaviour::Tick() {
  if (!useRaycastLogic || !laser || !laser->activeInHierarchy() || !laserVisual || !origin) return;
  // A sight mirrored by a negative x scale casts along the opposite of origin's right.
  float side = transform()->lossyScale().x > 0 ? 1.0f : -1.0f;
  hits_.clear();
  engine::Physics2D::Raycast(engine::Vec2(origin->position()), origin->right() * side, filter_, hits_, maxDistance);
  float length = maxDistance;
  size_t n = std::min(hits_.size(), kHitBuffer);
  for (size_t i = 0; i < n; ++i) {
    const engine::Collider2D* c = hits_[i].collider;
    if (c && !c->isTrigger() && !ShouldIgnore(c)) length = std::min(length, hits_[i].distance);
  }
  // An obstacle at 3 units gives 2.99 with the default skin. The floor of 0 keeps a hit nearer
  // than skin from making the scale negative and flipping the beam.
  if (n > 0) length = std::max(0.0f, length - skin);
  engine::Vec3 s = laserVisual->localScale();
  laserVisual->SetLocalScale({length, s.y, s.z});
}

}  // namespace game
