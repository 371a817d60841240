/*
 * Returns a listed portion to the insert point, at rest, when its collider leaves the trigger;
 * membership goes by transform identity.
 */
#include "game/items/devices/LiquidZone.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

void LiquidZone::OnTriggerExit2D(engine::Collider2D* other) {
  engine::Transform* portion = other ? other->transform() : nullptr;
  // Colliders whose transform is not listed may leave freely, and without an insert point even a
  // listed portion stays where it is.
  if (!portion || !Contains(portion) || !insertPoint) return;
  portion->SetPosition(insertPoint->position());
  if (auto* body = portion->GetComponent<engine::Rigidbody2D>()) body->SetVelocity({0, 0});
}

bool LiquidZone::Contains(const engine::Transform* portion) const {
  return std::any_of(liquids.begin(), liquids.end(), [portion](const auto& t) { return t.get() == portion; });
}

// Erases the first matching entry; a portion that is not listed leaves the list unchanged.
void LiquidZone::Remove(const engine::Transform* portion) {
  auto found = std::find_if(liquids.begin(), liquids.end(), [portion](const auto& t) { return t.get() == portion; });
  if (found != liquids.end()) liquids.erase(found);
}

}  // namespace game
