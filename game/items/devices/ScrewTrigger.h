#pragma once
#include <string>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"


namespace game {

// A screw that throws bodies off to the side they touch it on and damages what can break.
class ScrewTrigger : public engine::Behaviour {
 public:
  float throwForce = 500;
  std::vector<int32_t> destructionDamage{0, 0};
  engine::Ref<engine::GameObject> mainObject;
  int32_t disabledCollisionLayer = 7;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
