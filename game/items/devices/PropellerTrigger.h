#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"


namespace game {

// Propeller blades: what they can break they break, the rest they push away.
class PropellerTrigger : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> _transform;
  float undescructiblePushForce = 200;

  void Awake() override { _transform = transform(); }
  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
