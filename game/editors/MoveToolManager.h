#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

// The move gizmo: axis handles that follow one target and move it along x, along y or
// freely. One per editor scene.
class MoveToolManager : public engine::Behaviour {
 public:
  static inline MoveToolManager* Instance = nullptr;

  engine::Ref<engine::Transform> target;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void SetTarget(engine::Transform* newTarget);
  void Hide();
};

}  // namespace game
