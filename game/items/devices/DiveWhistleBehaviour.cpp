/*
 * Checks the body's speed at each physics step and, once it reaches the threshold, starts the
 * whistle and arms the body's bomb. The isWhistling flag blocks the whole check until
 * PlayWhistleLoop clears it after the cooldown, so a long dive repeats the sound at that interval.
 */
#include "game/items/devices/DiveWhistleBehaviour.h"

#include <cmath>

#include "game/items/weapons/BombBehaviour.h"
#include "game/core/PlayerDrag.h"

namespace game {

void DiveWhistleBehaviour::Start() {
  if (!physicalBehaviour) physicalBehaviour = GetComponent<PhysicalBehaviour>();
  if (!physicalBehaviour) return;
  rigidbody = physicalBehaviour->rb;
  whistleSource = physicalBehaviour->audioSource;
}

void DiveWhistleBehaviour::FixedUpdate() {
  PhysicalBehaviour* pb = physicalBehaviour.get();
  engine::Rigidbody2D* rb = rigidbody.get();
  if (!pb || !rb || isWhistling) return;
  engine::Vec2 v = rb->velocity();
  // Speed counts in any direction: with the default 7, a velocity of (3, -6) is about 6.7 and
  // stops here, while (3, -7) is about 7.6 and passes.
  if (std::sqrt(v.x * v.x + v.y * v.y) < speedThreshold) return;
  bool held = PlayerDrag::Holds(pb->gameObject());
  if (!held && pb->connectedWires.empty()) {
    StartCoroutine(PlayWhistleLoop());
    isWhistling = true;
    if (whistleSource && whistleSound) whistleSource->PlayOneShot(whistleSound);
  }
  // Fast enough to whistle is fast enough to go off on impact, whistling or not.
  if (BombBehaviour* bomb = pb->bombBehaviour.get()) bomb->detonateByCollision = true;
}

engine::Routine DiveWhistleBehaviour::PlayWhistleLoop() {
  co_await engine::wait::Seconds(whistleCooldown);
  isWhistling = false;
}

}  // namespace game
