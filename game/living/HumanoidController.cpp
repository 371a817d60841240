#include "game/living/LivingBehaviour.h"
#include "game/living/HumanoidController.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/base/Mathf.h"
#include "engine/object/Time.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/TutorialManager.h"
#include "game/living/HandBehaviour.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/IDroneControl.h"
#include "game/living/Joystick.h"
#include "game/core/ViewCamera.h"

namespace game {

namespace {
constexpr int kControlTutorialId = 2;


void Show(engine::GameObject* object, bool value) {
  if (object) object->SetActive(value);
}
}  // namespace

void HumanoidController::Reflect(engine::ComponentType& t) {
  t.Op("StopControl", &HumanoidController::StopControl);
  t.Op("InteractArm", &HumanoidController::InteractArm);
  t.Op("GrabbedInteract", &HumanoidController::GrabbedInteract);
  t.Op("Jump", &HumanoidController::Jump);
  t.Op("Follow", &HumanoidController::Follow);
}

void HumanoidController::Awake() {
  Instance = this;
  isControlling = false;
}

void HumanoidController::OnDestroy() {
  if (Instance == this) {
    Instance = nullptr;
    isControlling = false;
  }
}

void HumanoidController::SetHumanControl(HumanoidBehaviour* body, const std::vector<engine::Ref<LivingPart>>& bodyArms) {
  if (isFollowing) StopFollow();
  if (controlIcon && body) controlIcon->sprite = body->controlSprite;
  SetEnabled(true);
  humanBehaviour = body;
  arms = bodyArms;
  for (auto& arm : arms)
    if (arm && arm->handBehaviour) TurnGrabInteract(static_cast<bool>(arm->handBehaviour->grabbed), arm.get());
  isControlling = true;
  for (auto& button : variableButtons) Show(button.get(), true);
  Show(controlPanel.get(), true);
  if (TutorialManager* tutorials = TutorialManager::Instance) tutorials->OpenTutorial(kControlTutorialId);
  onControlStarted.Invoke();
  if (IDroneControl* drones = IDroneControl::current) drones->StopDroneControl();
}

void HumanoidController::StopHumanControl() {
  if (!humanBehaviour) return;
  if (isFollowing) StopFollow();
  Show(controlPanel.get(), false);
  humanBehaviour = nullptr;
  arms.clear();
  isControlling = false;
  SetEnabled(false);
  isFollowing = false;
  onControlEnded.Invoke();
}

void HumanoidController::StopControl() {
  if (humanBehaviour) StopHumanControl();
}

LivingPart* HumanoidController::Arm(int num) const {
  return num >= 0 && num < static_cast<int>(arms.size()) ? arms[static_cast<size_t>(num)].get() : nullptr;
}

void HumanoidController::InteractArm(int num) {
  if (LivingPart* arm = Arm(num); arm && arm->handBehaviour) arm->handBehaviour->TryGrab();
}

void HumanoidController::GrabbedInteract(int num) {
  if (LivingPart* arm = Arm(num); arm && arm->handBehaviour) arm->handBehaviour->TryInteract();
}

void HumanoidController::Jump() {
  if (humanBehaviour) humanBehaviour->Jump();
}

bool HumanoidController::BodyAlive() const {
  LivingBehaviour* main = humanBehaviour ? humanBehaviour->mainLivingBehaviour.get() : nullptr;
  return main && !main->isDead;
}

void HumanoidController::Update() {
  if (!isControlling || !humanBehaviour || !walkJoystick) return;
  float h = walkJoystick->Horizontal();
  if (h != 0.0f && BodyAlive()) humanBehaviour->Walk(h);
  else if (h == 0.0f && humanBehaviour->currentAnimationID == humanBehaviour->walkAnimationID && BodyAlive())
    humanBehaviour->StopAnimation();
}

void HumanoidController::FixedUpdate() {
  if (isControlling && armJoystick && humanBehaviour) SteerArm();
}

// The part below a steered arm that holds its hand (the forearm), when it is another part.
LivingPart* HumanoidController::Forearm(const LivingPart* arm) {
  HandBehaviour* hand = arm ? arm->handBehaviour.get() : nullptr;
  LivingPart* forearm = hand ? hand->GetComponent<LivingPart>() : nullptr;
  return forearm != arm ? forearm : nullptr;
}

void HumanoidController::SteerArm() {
  float h = armJoystick->Horizontal();
  float v = armJoystick->Vertical();
  LivingPart* arm = Arm(armJoystick->controlledArm);
  if (!arm) return;
  auto* living = arm->GetComponent<LivingBehaviour>();
  bool alive = !living || !living->isDead;
  // The forearm is steered with the arm, straight on from it: left to its own motor it would
  // hang down and pull the arm back with it, held gun and all.
  LivingPart* forearm = Forearm(arm);
  if (h != 0.0f && v != 0.0f && alive) {
    angle = std::atan2(h, -v) * engine::Mathf::Rad2Deg;
    float t = std::clamp(armForce * engine::Time::fixedDeltaTime(), 0.0f, 1.0f);
    // Each part turns about the joint it hangs from, the forearm about the elbow where the
    // turned arm puts it. Turned about its middle instead, the joints would pull it back
    // to where it hangs each step, and a held gun's weight would sink the aim.
    std::optional<engine::Vec2> elbow;
    for (LivingPart* part : {arm, forearm}) {
      if (!part) continue;
      part->isControlled = true;
      elbow = TurnAboutJoint(*part, t, elbow, forearm);
    }
  } else if (arm->isControlled) {
    arm->isControlled = false;
    if (forearm) forearm->isControlled = false;
  }
}

// Turns `part` a share `t` of the way to `angle` about the point its joint hangs from: the
// joint's anchor on the part above, or `moved` when the part above was turned this step.
// Gives where `next`'s joint will hang from once this part has turned.
std::optional<engine::Vec2> HumanoidController::TurnAboutJoint(LivingPart& part, float t,
                                                              std::optional<engine::Vec2> moved,
                                                              const LivingPart* next) const {
  engine::Rigidbody2D* rb = part.rb.get();
  if (!rb) return std::nullopt;
  float r = rb->rotation();
  float turn = t * engine::Mathf::DeltaAngle(r, angle);
  rb->MoveRotation(r + turn);
  engine::HingeJoint2D* joint = part.connectedJoint.get();
  if (!joint || !joint->enabled() || !joint->connectedBody()) return std::nullopt;
  engine::Vec2 hangsFrom = moved ? *moved : joint->ConnectedWorldAnchor();
  engine::Vec2 own = joint->WorldAnchor();
  engine::Vec2 position = hangsFrom + (rb->position() - own).Rotated(turn);
  rb->MovePosition(position);
  engine::HingeJoint2D* nextJoint = next && next != &part ? next->connectedJoint.get() : nullptr;
  if (!nextJoint || nextJoint->connectedBody() != rb) return std::nullopt;
  return position + (nextJoint->ConnectedWorldAnchor() - rb->position()).Rotated(turn);
}

void HumanoidController::TurnGrabInteract(bool value, LivingPart* arm) {
  for (size_t k = 0; k < arms.size() && k < grabbedInteractButtons.size(); ++k)
    if (arms[k].get() == arm && grabbedInteractButtons[k]) grabbedInteractButtons[k]->SetInteractable(value);
}

void HumanoidController::Follow() {
  if (isFollowing) {
    StopFollow();
    return;
  }
  if (HumanoidBehaviour* body = humanBehaviour.get()) {
    engine::Transform* followed = nullptr;
    if (body->gameObject()->activeInHierarchy()) {
      followed = body->transform();
    } else {
      for (auto& part : body->bodyPartsBeh)
        if (part && part->gameObject()->activeInHierarchy()) {
          followed = part->transform();
          break;
        }
    }
    if (followed) {
      currentlyFollowing = followed;
      if (ViewCamera* camera = ViewCamera::active) camera->SetFollow(followed, true);
    }
  }
  Show(followButtonBlocker.get(), true);
  isFollowing = true;
  Show(stopOtherFollowingButton.get(), false);
}

void HumanoidController::StopFollow() {
  if (ViewCamera* camera = ViewCamera::active) camera->SetFollow(nullptr, false);
  isFollowing = false;
  Show(followButtonBlocker.get(), false);
  currentlyFollowing = nullptr;
}

}  // namespace game
