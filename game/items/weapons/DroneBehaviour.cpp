/*
 * Keeps a switched-on drone in the air by pushing its body toward a target height in each physics
 * step. Interact switches the power and picks the first target; SetHeight and
 * SetTargetYToCurrentPosition move it later and write the setting back, so that UpdateHoverHeight
 * starts from the same number. Physics forces need isEnabled, hasTargetHeight and a body, while
 * Update just animates the propellers. Control passes the drone to the shared DroneController, and
 * OnDestroy takes it back.
 */
#include "game/items/weapons/DroneBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "game/items/weapons/DroneController.h"

namespace game {

using engine::Vec2;

void DroneBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("Interact", &DroneBehaviour::Interact);
  t.Op("Control", &DroneBehaviour::Control);
  t.Op("PlayLoopSound", &DroneBehaviour::PlayLoopSound);
  t.Op("UpdateHoverHeight", &DroneBehaviour::UpdateHoverHeight);
}

void DroneBehaviour::Awake() {
  if (!rb) rb = GetComponent<engine::Rigidbody2D>();
  ignoredColliders.clear();
  // Gathered before clearParents is detached, since a part that has left the hierarchy would no
  // longer be found. Inactive children are included too.
  for (engine::Collider2D* c : gameObject()->GetComponentsInChildren<engine::Collider2D>(true)) ignoredColliders.push_back(c);
  // Starting j at i + 1 handles each pair once and skips a collider paired with itself; three
  // colliders make three calls.
  for (size_t i = 0; i < ignoredColliders.size(); ++i)
    for (size_t j = i + 1; j < ignoredColliders.size(); ++j)
      engine::Physics2D::IgnoreCollision(ignoredColliders[i].get(), ignoredColliders[j].get(), true);
  // Detached parts keep their world position but no longer die with the drone, which is why
  // OnDestroy destroys them itself.
  for (auto& part : clearParents)
    if (part) part->SetParent(nullptr, true);
  if (!cachedAudioSource) cachedAudioSource = GetComponent<engine::AudioSource>();
  if (!cachedAudioSource) {
    cachedAudioSource = gameObject()->AddComponent<engine::AudioSource>();
    cachedAudioSource->playOnAwake = false;
  }
  hoverHeight = Setting();
}

void DroneBehaviour::SetSetting(float value) {
  if (parameterBehaviour) parameterBehaviour->_float = value;
}

bool DroneBehaviour::IsIgnoredCollider(const engine::Collider2D* collider) const {
  return std::any_of(ignoredColliders.begin(), ignoredColliders.end(),
                     [collider](const auto& c) { return c.get() == collider; });
}

void DroneBehaviour::Interact() {
  if (!enabled()) return;
  isEnabled = !isEnabled;
  if (indicator) indicator->SetActive(isEnabled);
  if (!isEnabled) {
    hasTargetHeight = false;
    // isEnabled is already false here, so passing true would return early and leave the loop
    // playing.
    PlayStopSound(false);
    return;
  }
  if (startSound && cachedAudioSource) cachedAudioSource->PlayOneShot(startSound);
  // The loop waits for the start clip to finish. PlayStopSound cancels this call, and
  // PlayLoopSound checks the power again when it runs.
  if (loopSound) Invoke("PlayLoopSound", startSound ? startSound->length() : 0.0f);
  MeasureGround();
}

// The height setting counts from whatever the drone stands over at switch-on.
void DroneBehaviour::MeasureGround() {
  Vec2 at(transform()->position());
  for (const engine::RaycastHit2D& hit : engine::Physics2D::RaycastAll(at, {0, -1}, 200, engine::Physics2D::AllLayers)) {
    if (!hit.collider || IsIgnoredCollider(hit.collider)) continue;
    offsetHeight = at.y - hit.point.y;
    UpdateHoverHeight();
    return;
  }
  // With nothing found below, the drone holds the height it has now, and the parameter is left as
  // it was.
  targetY = hoverHeight = at.y;
  hasTargetHeight = true;
}

void DroneBehaviour::PlayLoopSound() {
  if (!isEnabled || !loopSound || !cachedAudioSource) return;
  cachedAudioSource->clip = loopSound;
  cachedAudioSource->loop = true;
  cachedAudioSource->Play();
}

void DroneBehaviour::PlayStopSound(bool checkWorkingState) {
  if (checkWorkingState && !isEnabled) return;
  CancelInvoke("PlayLoopSound");
  if (!cachedAudioSource) return;
  if (cachedAudioSource->isPlaying()) cachedAudioSource->Stop();
  if (stopSound) cachedAudioSource->PlayOneShot(stopSound);
}

void DroneBehaviour::UpdateHoverHeight() {
  float p = Setting();
  hoverHeight = p;
  targetY = useGlobalHeight ? p : p + offsetHeight;
  hasTargetHeight = true;
}

void DroneBehaviour::SetHeight(float delta) {
  hoverHeight += delta;
  // The target is rebuilt from the setting in the same way as in UpdateHoverHeight, so a later
  // call there does not shift the drone.
  targetY = useGlobalHeight ? hoverHeight : hoverHeight + offsetHeight;
  hasTargetHeight = true;
  SetSetting(hoverHeight);
}

// Where the drone is about to be, so the height freezes without a jolt.
void DroneBehaviour::SetTargetYToCurrentPosition() {
  float vy = rb ? rb->velocity().y : 0.0f;
  // Looks one physics step ahead: at height 10, falling at 3 with a step of 0.02, the target
  // becomes 9.94.
  float y = transform()->position().y + vy * engine::Time::fixedDeltaTime();
  targetY = y;
  // Inverts the sum used in SetHeight, so the next height change continues from this target.
  hoverHeight = useGlobalHeight ? y : y - offsetHeight;
  SetSetting(hoverHeight);
  hasTargetHeight = true;
}

void DroneBehaviour::OnControlStart() {
  if (useGlobalHeight) SetTargetYToCurrentPosition();
}

void DroneBehaviour::FixedUpdate() {
  if (!isEnabled || !hasTargetHeight || !rb) return;
  float e = targetY - transform()->position().y;
  // Gravity is countered while the drone is below its target; at or above it, the weight is left
  // to bring it down.
  float lift = e > 0 ? std::fabs(engine::Physics2D::gravity.y) * rb->mass() : 0.0f;
  // A spring toward the target plus a brake on vertical speed. With the default gains, half a unit
  // too low and rising at 1, the two terms are 5 and -5, leaving just the lift.
  rb->AddForce({0, lift + e * hoverForce - rb->velocity().y * hoverDamping});
  // The same spring and brake for rotation, with upright at 0: a resting drone tilted by 20
  // degrees gets a torque of -10.
  rb->AddTorque(-(rb->rotation() * rotationSpringStrength) - rb->angularVelocity() * rotationDampingStrength);
}

// Spinning propellers are faked by squashing their sprites.
void DroneBehaviour::Update() {
  if (!isEnabled) return;
  // The lower limit keeps a propeller from being squashed to nothing as the sine passes zero.
  float s = std::clamp(std::fabs(std::sin(engine::Time::time() * rotationSpeed)), 0.15f, 1.0f);
  for (size_t i = 0; i < propellers.size(); ++i) {
    if (!propellers[i]) continue;
    // The direction and renderer lists may be shorter than propellers; a missing entry means not
    // reversed, or no change of sorting order.
    bool reversed = i < reversePropellerDirection.size() && reversePropellerDirection[i];
    propellers[i]->SetLocalScale({reversed ? -s : s, 1, 1});
    if (i < propellerRenderers.size() && propellerRenderers[i])
      propellerRenderers[i]->sortingOrder = s > 0.5f ? frontOrder : backOrder;
  }
}

void DroneBehaviour::StopDroneControl() {
  // Control is given up only if this drone holds it; otherwise destroying one drone would cut off
  // another.
  if (DroneController* controller = DroneController::Instance; controller && controller->currentDrone.get() == this)
    controller->SetDroneControl(nullptr);
  if (indicator) indicator->SetActive(false);
}

void DroneBehaviour::Control() {
  DroneController* controller = DroneController::Instance;
  if (!enabled() || !controller) return;
  controller->SetDroneControl(controller->currentDrone.get() == this ? nullptr : this);
}

void DroneBehaviour::OnDestroy() {
  StopDroneControl();
  for (auto& part : clearParents)
    if (part) engine::Object::Destroy(part->gameObject());
}

}  // namespace game
