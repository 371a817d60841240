#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

class PhysicalBehaviour;

// An item that pushes a voltage into the world every physics step while enabled. An
// isolated source does not carry its own voltage: only what touches or is cabled to it
// does.
class ElectricSource : public engine::Behaviour {
 public:
  static constexpr float OwnConductivity = 0.95f;

  float voltage = 15.0f;
  bool isEnabled = true;
  engine::Ref<engine::GameObject> indicator;
  bool isIsolated = false;
  int shockTime = 2;  // seconds of shock given to living parts
  engine::Ref<engine::Rigidbody2D> rb;
  engine::Ref<PhysicalBehaviour> physical;

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  // Switches the source on or off; bound to the item's activation.
  void Interact();

 private:
  void ShowIndicator();
};

}  // namespace game
