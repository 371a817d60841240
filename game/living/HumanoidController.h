#pragma once
#include <optional>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/BoundEvent.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/living/Joystick.h"
#include "game/living/LivingPart.h"

namespace game {

class HumanoidBehaviour;

// The player's direct control of one humanoid body: the walk stick walks and turns it,
// the arm stick steers one arm, and buttons jump, grab and use what the hands hold.
class HumanoidController : public engine::Behaviour {
 public:
  using OnControl = engine::BoundEvent;

  engine::Ref<engine::Image> controlIcon;
  static inline HumanoidController* Instance = nullptr;
  // A body is under player control.
  static inline bool isControlling = false;
  engine::Ref<HumanoidBehaviour> humanBehaviour;
  engine::Ref<engine::Transform> currentlyFollowing;
  // How fast a steered arm turns toward the stick's direction.
  float armForce = 25.0f;
  engine::Ref<Joystick> walkJoystick;
  // The arm stick pressed last.
  engine::Ref<Joystick> armJoystick;
  float angle = 0.0f;
  std::vector<engine::Ref<LivingPart>> arms;
  // The use button of each arm, by the index in `arms`.
  std::vector<engine::Ref<engine::Button>> grabbedInteractButtons;
  engine::Ref<engine::GameObject> controlPanel;
  engine::Ref<engine::GameObject> followButtonBlocker;
  std::vector<engine::Ref<engine::GameObject>> variableButtons;
  bool isFollowing = false;
  engine::Ref<engine::GameObject> stopOtherFollowingButton;
  OnControl onControlStarted;
  OnControl onControlEnded;

  static void Reflect(engine::ComponentType& t);
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void FixedUpdate() override;

  void SetHumanControl(HumanoidBehaviour* body, const std::vector<engine::Ref<LivingPart>>& bodyArms);
  void StopHumanControl();
  void StopControl();
  void InteractArm(int num);
  void GrabbedInteract(int num);
  void Jump();
  void Follow();
  void StopFollow();
  void TurnGrabInteract(bool value, LivingPart* arm);

 private:
  LivingPart* Arm(int num) const;
  bool BodyAlive() const;
  void SteerArm();
  std::optional<engine::Vec2> TurnAboutJoint(LivingPart& part, float t, std::optional<engine::Vec2> moved,
                                             const LivingPart* next) const;
  static LivingPart* Forearm(const LivingPart* arm);
};

}  // namespace game
