#pragma once
#include "engine/base/Vec3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"

namespace game {

// A map's sliding door: once opened it slides along `openVector` and stays open.
class SlidingDoorBehaviour : public engine::Behaviour {
 public:
  engine::Vec3 openVector;
  float openSpeed = 150;  // units per second
  engine::Ref<engine::Transform> doorTransform;
  engine::Ref<engine::GameObject> objToEnableWhenOpen;
  engine::Vec3 targetOpenVector;
  bool isOpening = false;

  static void Reflect(engine::ComponentType& t);

  void Open();

  void Awake() override;
  void Update() override;
};

}  // namespace game
