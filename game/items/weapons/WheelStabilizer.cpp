/*
 * Each physics step pushes a bouncing dynamic body against its vertical speed, provided one of its
 * first four contacts lies beneath it.
 */
#include "game/items/weapons/WheelStabilizer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Random.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "game/core/Utility.h"

namespace game {

void WheelStabilizer::Awake() {
  _rb = GetComponent<engine::Rigidbody2D>();
  _contacts.reserve(4);
}

void WheelStabilizer::FixedUpdate() {
  if (!_rb || _rb->bodyType() != engine::RigidbodyType2D::Dynamic) return;
  float vy = _rb->velocity().y;
  if (std::fabs(vy) < velocityThreshold) return;
  _contacts.clear();
  _rb->GetContacts(_contacts);
  size_t n = std::min<size_t>(_contacts.size(), 4);
  for (size_t i = 0; i < n; ++i) {
    if (_contacts[i].normal.y > 0.5f) {
      // Scaling by mass makes the slowing independent of weight: at vy 2 and damping 8 it is 16
      // units per second squared.
      _rb->AddForce({0, -vy * verticalDamping * _rb->mass()});
      return;
    }
  }
}

}  // namespace game
