/*
 * Narrows collisions down to hits on checkCollider, outside the cooldown and with an impulse that
 * reaches the threshold. Refused hits leave the cooldown alone, so a weak one doesn't delay the
 * next strong one.
 */
#include "game/items/devices/PushDetector.h"

#include "engine/object/Time.h"
#include "engine/physics/Collision2D.h"
#include "game/core/Utility.h"

namespace game {

void PushDetector::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!checkCollider || collision.otherCollider != checkCollider.get()) return;
  if (engine::Time::time() < _nextTriggerTime) return;
  float threshold = parameterBehaviour ? parameterBehaviour->_float : 0.0f;
  if (Utility::Impulse(collision.contacts) < threshold) return;
  _nextTriggerTime = engine::Time::time() + cooldown;
  Interact(false);
  if (signalSource) signalSource->TurnSignal(true);
}

}  // namespace game
