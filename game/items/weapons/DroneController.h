#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/living/IDroneControl.h"
#include "game/living/Joystick.h"

namespace engine {
class ComponentType;
}

namespace game {

class DroneBehaviour;
class DroneGrappler;

// The scene's one drone remote control: a joystick panel that flies the controlled
// drone, a claw button, a button that operates what the claw holds, and camera follow.
class DroneController : public engine::Behaviour, public IDroneControl {
 public:
  static inline DroneController* Instance = nullptr;

  engine::Ref<engine::GameObject> uiLayout;
  engine::Ref<Joystick> movementJoystick;
  engine::Ref<engine::GameObject> followButtonBlocker;
  engine::Ref<engine::GameObject> stopFollowExtraButton;
  engine::Ref<engine::GameObject> activateGrappableButton;
  engine::Ref<engine::GameObject> grapplerButton;
  float horizontalSpeed = 5;
  float verticalSpeed = 2;
  float tiltTorque = 5;
  float tiltDamping = 2;
  float maxTiltAngle = 20;
  engine::Ref<DroneBehaviour> currentDrone;
  engine::Ref<DroneGrappler> currentGrappler;
  engine::Ref<engine::Rigidbody2D> rb;
  bool isControlling = false;
  bool hasMovedVertically = false;
  bool isFollowing = false;
  engine::Ref<engine::Transform> currentlyFollowing;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void SetDroneControl(DroneBehaviour* drone);
  void StopDroneControl() override;
  void SetInteractGrappable();
  void StopFollow();
  void InteractGrabbed();
  void OnGrapplerButtonPressed();
  void Follow();

 private:
  void Show(bool value);
  void Steer(float h, float v);
};

}  // namespace game

// The controller names both; they are complete wherever it is used.
#include "game/items/weapons/DroneBehaviour.h"
