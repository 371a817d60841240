#pragma once
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

// The removal handle of a cable, rope or pin: shown only in wire-removal mode, a tap on
// it destroys what it belongs to.
class WireDeleter : public engine::Behaviour {
 public:
  // In front of the cables and bodies, behind the interface.
  static constexpr float kDepth = -9.0f;

  engine::Ref<engine::Transform> _transform;
  // What a tap destroys.
  engine::Ref<engine::GameObject> connectedRope;

  void Awake() override { InitializeTransform(); }
  void OnDestroy() override;

  // Destroys the cable; a handle of its own (no parent) goes too, a child one goes with
  // its parent.
  void Interact();
  void Move(engine::Vec3 position);
  void InitializeTransform() { _transform = transform(); }
};

}  // namespace game
