/*
 * Switches a disabled collider on when a joint breaks, leaving an already enabled one untouched.
 */
#include "game/core/VehiclePartBreak.h"

namespace game {

void VehiclePartBreak::OnJointBreak2D(engine::Joint2D*) {
  if (_collider && !_collider->enabled()) _collider->SetEnabled(true);
}

}  // namespace game
