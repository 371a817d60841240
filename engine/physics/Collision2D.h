#pragma once
#include <vector>

#include "engine/base/Vec2.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;

// One point of a contact, seen from the receiving collider: the normal points from the
// other collider towards the receiver.
struct ContactPoint2D {
  Vec2 point;
  Vec2 normal;
  float normalImpulse = 0.0f;
  float tangentImpulse = 0.0f;
  float separation = 0.0f;
  Vec2 relativeVelocity;
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // the receiver's own collider
  Rigidbody2D* rigidbody = nullptr;     // the other collider's body
  Rigidbody2D* otherRigidbody = nullptr;
};

// What a collision callback receives. Pointers are valid for the length of the call;
// `collider` is null when the other side was destroyed before delivery.
struct Collision2D {
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // the receiver's own collider
  Rigidbody2D* rigidbody = nullptr;     // the other collider's body, null for static ones
  Rigidbody2D* otherRigidbody = nullptr;
  GameObject* gameObject = nullptr;     // the other collider's object
  Vec2 relativeVelocity;                // other body's velocity minus the receiver's
  std::vector<ContactPoint2D> contacts;
  bool enabled = true;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint2D& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

}  // namespace engine
