#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"


namespace game {

// A fan zone that pushes every body inside it along its down axis.
class PushTrigger : public engine::Behaviour {
 public:
  float force = 2500;
  engine::Ref<engine::Transform> _transform;

  void Awake() override { _transform = transform(); }
  void OnTriggerStay2D(engine::Collider2D* other) override;
};

}  // namespace game
