#include "game/items/devices/StabilizerBehaviour.h"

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
#include "game/core/PlayerDrag.h"

namespace game {

using engine::Vec2;
using engine::Vec3;


void StabilizerBehaviour::Reflect(engine::ComponentType& t) { t.Op("Interact", &StabilizerBehaviour::Interact); }

void StabilizerBehaviour::Awake() {
  if (!_rigidbody) _rigidbody = GetComponent<engine::Rigidbody2D>();
}

// A lock set while the player holds the object must survive the release, which restores
// the lock the drag remembered.
void StabilizerBehaviour::Interact() {
  isEnabled = !isEnabled;
  if (indicator) indicator->SetActive(isEnabled);
  if (_rigidbody) _rigidbody->SetFreezeRotation(isEnabled);
  if (PlayerDrag::Holds(gameObject()) && PlayerDrag::active) PlayerDrag::active->savedFreezeRotation = isEnabled;
}

}  // namespace game
