#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

// The removal handle of a cable, rope or pin, tapped in wire-removal mode.
class WireDeleter : public engine::Behaviour {
 public:
  // What a tap destroys.
  engine::Ref<engine::GameObject> connectedRope;

  // Destroys the cable; a handle of its own (no parent) goes too, a child one goes with
  // its parent.
  void Interact() {
    if (connectedRope) engine::Object::Destroy(connectedRope.get());
    if (!transform()->parent()) engine::Object::Destroy(gameObject());
  }
};

}  // namespace game
