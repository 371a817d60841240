/*
 * Records the colliders of two bodies and switches collision off for every pair between them;
 * OnDestroy passes the same lists back to switch it on.
 */
#include "game/tools/PhaseWireBehaviour.h"

#include "engine/physics/Physics2D.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

namespace {
void FillOwn(const PhysicalBehaviour& body, std::vector<engine::Ref<engine::Collider2D>>& list) {
  std::vector<engine::Collider2D*> own;
  body.GetOwnColliders(own);
  list.assign(own.begin(), own.end());
}
}  // namespace

void PhaseWireBehaviour::Connect(PhysicalBehaviour* first, PhysicalBehaviour* second) {
  if (!first || !second) return;
  FillOwn(*first, firstColliders);
  FillOwn(*second, secondColliders);
  SetIgnoreCollision(true);
}

void PhaseWireBehaviour::SetIgnoreCollision(bool value) {
  for (auto& a : firstColliders) {
    // Colliders may be destroyed while the cable exists, so dead handles are skipped on both
    // sides.
    if (!a) continue;
    for (auto& b : secondColliders)
      if (b) engine::Physics2D::IgnoreCollision(a.get(), b.get(), value);
  }
}

}  // namespace game
