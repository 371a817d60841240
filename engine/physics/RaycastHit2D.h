#pragma once
#include "engine/base/Vec2.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vec2 point;
  Vec2 normal;
  Vec2 centroid;  // for shape casts, the cast shape's centre at the hit
  float distance = 0.0f;
  float fraction = 0.0f;
  Rigidbody2D* rigidbody = nullptr;
  Transform* transform = nullptr;
  explicit operator bool() const { return collider != nullptr; }
};

// Separation of two colliders: `distance` is negative when they overlap.
struct ColliderDistance2D {
  Vec2 pointA;
  Vec2 pointB;
  Vec2 normal;  // from A towards B
  float distance = 0.0f;
  bool isValid = false;
  bool isOverlapped() const { return isValid && distance < 0.0f; }
};

}  // namespace engine
