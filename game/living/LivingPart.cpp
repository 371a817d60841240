#include "game/living/LivingPart.h"

#include <limits>

#include "engine/base/Random.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

namespace {
// Game seconds a mended joint cannot break.
constexpr double kMendSeconds = 2.0;
constexpr float kFaceUpBelowAngle = 180.0f;
}  // namespace

void LivingPart::Reflect(engine::ComponentType& t) {
  t.Op("StartKnockout", &LivingPart::StartKnockout);
  t.Op("PlayBreakSound", &LivingPart::PlayBreakSound);
}

void LivingPart::Awake() {
  po = GetComponent<PhysicalBehaviour>();
  if (!connectedJoint) connectedJoint = GetComponent<engine::HingeJoint2D>();
  startCanBreakState = canBreak;
  LivingBehaviour* living = po && po->living ? po->living.get() : GetComponent<LivingBehaviour>();
  if (!living) return;
  if (partConnection) living->partConnection = partConnection;
  living->livingPart = this;
}

void LivingPart::Start() {
  if (po) audioSource = po->audioSource;
}

bool LivingPart::IsMainPart() const { return humanBeh && humanBeh->mainLivingPart.get() == this; }

engine::Routine LivingPart::Knockout(float time) {
  isKnockout = true;
  for (auto& child : childParts)
    if (child && gameObject()->activeInHierarchy() && child->gameObject()->activeInHierarchy())
      StartCoroutine(child->Knockout(time));
  co_await engine::wait::Seconds(time);
  isKnockout = false;
  if (!IsMainPart()) co_return;
  SetForceDivier(2.0f, true);
  if (getRotationFrom) rotationZ = getRotationFrom->eulerAngles().z;
  bool faceDown = !getRotationFrom || rotationZ > kFaceUpBelowAngle;
  humanBeh->SetAnimation(faceDown ? kGetUpFaceDownAnimationID : kGetUpFaceUpAnimationID);
  isTryingGetUp = true;
}

void LivingPart::Update() {
  if (!isTryingGetUp) return;
  if (!getRotationFrom) {
    isTryingGetUp = false;
    return;
  }
  rotationZ = getRotationFrom->eulerAngles().z;
  if (rotationZ >= getUpAngles[0] || rotationZ <= getUpAngles[1]) {
    isTryingGetUp = false;
    SetForceDivier(1.0f, true);
    if (humanBeh && humanBeh->isAnimating) humanBeh->StopAnimation();
  }
}

void LivingPart::StartKnockout() {
  LivingBehaviour* living = po && po->living ? po->living.get() : GetComponent<LivingBehaviour>();
  if ((living && living->isImmortal) || !gameObject()->activeInHierarchy()) return;
  StartCoroutine(Knockout(static_cast<float>(engine::Random::Range(knockoutTime[0], knockoutTime[1]))));
}

void LivingPart::SetForceDivier(float divider, bool setToChild) {
  forceDivider = divider;
  if (!setToChild) return;
  for (auto& child : childParts)
    if (child && child.get() != this) child->SetForceDivier(divider, true);
}

void LivingPart::BreakPart(bool playSound) {
  if (connectedJoint) connectedJoint->SetUseLimits(false);
  if (LivingBehaviour* living = GetComponent<LivingBehaviour>()) living->Damage(living->health, true, true, false, 1.0f);
  if (playSound) PlayBreakSound();
}

void LivingPart::PlayBreakSound() {
  if (audioSource && breakSound) audioSource->PlayOneShot(breakSound);
}

engine::Routine LivingPart::MendPart() {
  engine::Ref<engine::HingeJoint2D> joint = connectedJoint;
  if (!joint) {
    co_await engine::wait::Seconds(kMendSeconds);
    co_return;
  }
  float breakForce = joint->breakForce();
  joint->SetBreakForce(std::numeric_limits<float>::infinity());
  joint->SetUseLimits(true);
  co_await engine::wait::Seconds(kMendSeconds);
  if (joint) joint->SetBreakForce(breakForce);
}

}  // namespace game
