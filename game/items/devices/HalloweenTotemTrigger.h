#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/living/SharpBehaviour.h"

namespace game {

// A seasonal totem that wakes, once, when a killing blade brought into it stabs something.
class HalloweenTotemTrigger : public engine::Behaviour {
 public:
  static constexpr float kWakeSeconds = 2.0f;
  static constexpr float kEyesSeconds = 0.5f;

  engine::Ref<engine::GameObject> particleObject;
  engine::Ref<engine::GameObject> eyesObject;
  engine::BoundEvent onActivated;
  std::vector<engine::Ref<SharpBehaviour>> enteredKnives;
  bool isActivated = false;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

  void ActivateTotem();
};

}  // namespace game
