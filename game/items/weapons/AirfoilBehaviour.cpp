/*
 * Pushes the body along its own up axis in each physics step, unless the player holds it. Both
 * forces grow with speed and plate area.
 */
#include "game/items/weapons/AirfoilBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/items/weapons/DriveItems.h"

namespace game {

using engine::Vec2;

void AirfoilBehaviour::Awake() { rb = GetComponent<engine::Rigidbody2D>(); }

void AirfoilBehaviour::FixedUpdate() {
  if (!rb || IsHeldByPlayer(gameObject())) return;
  engine::Vec3 scale = transform()->localScale();
  Vec2 v = rb->velocity();
  float c = v.magnitude();
  Vec2 d = c > 0 ? v / c : Vec2{1, 0};
  Vec2 up = transform()->up(), right = transform()->right();
  // Moving along right at speed 4 with scale 2 by 0.5 gives 4 * 1 * 15 = 60. Mirroring one axis
  // flips this term, but not the next.
  rb->AddForce(up * (c * scale.x * scale.y * dragMultiplier * Vec2::Dot(d, right)));
  rb->AddForce(up * (c * std::fabs(scale.x * scale.y) * -Vec2::Dot(d, up) * dragMultiplier));
}

}  // namespace game
