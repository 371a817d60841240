#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"

namespace game {

class HumanoidBehaviour;

// Three seconds after it is enabled the body walks like a zombie and, every few seconds,
// turns toward the first foreign body part near it.
class PatrolZombie : public engine::Behaviour {
 public:
  // Game seconds between target searches.
  float renewTargetTime = 5.0f;
  float targetFindRadius = 8.0f;
  engine::Ref<HumanoidBehaviour> currentHumanBehaviour;
  engine::Ref<engine::Transform> _transform;

  void OnEnable() override;
  void FindTarget();

 private:
  engine::Routine Patrol(engine::Ref<HumanoidBehaviour> body);
  engine::Routine Search();
};

}  // namespace game
