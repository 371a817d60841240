/*
 * Activate paints an ordinary wound and then a critical one at the position of _transform, or of
 * its own object when that is empty. Each takes a size drawn at random from its own list and is
 * skipped when that list is empty.
 */
#include "game/core/WoundPoint.h"

#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "game/core/IWounds.h"
#include "game/core/RefAs.h"

namespace game {

namespace {
// The list must not be empty; Activate checks that before each call.
engine::Vec2 Pick(const std::vector<engine::Vec2>& radii) {
  return radii[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(radii.size())))];
}
}  // namespace

void WoundPoint::Reflect(engine::ComponentType& t) { t.Op("Activate", &WoundPoint::Activate); }

void WoundPoint::Activate() {
  engine::Transform* at = _transform ? _transform.get() : transform();
  IWounds* wounds = RefAs<IWounds>(woundBehaviour);
  if (!wounds) return;
  engine::Vec3 p = at->position();
  if (!woundRadius.empty())
    wounds->CreateWound({p.x, p.y}, Pick(woundRadius), WoundType::Wound, false, nullptr, 0, kCriticalAlphaLost, 1);
  if (!criticalWoundRadius.empty())
    wounds->CreateWound({p.x, p.y}, Pick(criticalWoundRadius), WoundType::Critical, false, nullptr, 0,
                        kCriticalAlphaLost, 1);
}

}  // namespace game
