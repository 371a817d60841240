/*
 * Runs a body as a whole: which colliders ignore each other, which pose it holds, and how it
 * falls, runs, jumps and turns round. SetAnimation saves the parts' settings before a pose
 * overrides them and StopAnimation puts them back; walking, falling, jumping and agony all go
 * through this pair. Grounded takes the ground reports and starts or ends the falling and landing
 * states, while routines carry out the timed steps. bodyParts and bodyPartsBeh are matched by
 * index when layers change, so their order has to agree.
 */
#include "game/living/LivingBehaviour.h"
#include "game/living/HumanoidBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/object/Object.h"
#include "engine/physics/Physics2D.h"
#include "game/core/ActionManager.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Settings.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/EntityConnection.h"
#include "game/living/HandBehaviour.h"
#include "game/living/HumanoidEmoteController.h"
#include "game/living/HumanoidController.h"

namespace game {

namespace {
constexpr double kExtraParentsSeconds = 0.1;

// Missing colliders and a collider paired with itself are skipped, so callers can pass list
// entries unchecked.
void IgnorePair(engine::Collider2D* a, engine::Collider2D* b, bool ignore = true) {
  if (a && b && a != b) engine::Physics2D::IgnoreCollision(a, b, ignore);
}
}  // namespace

void HumanoidBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("SetHumanoidControl", &HumanoidBehaviour::SetHumanoidControl);
  t.Op("Sit", &HumanoidBehaviour::Sit);
  t.Op("StopAnimation", &HumanoidBehaviour::StopAnimation);
  t.Op("Jump", &HumanoidBehaviour::Jump);
  t.Op("ReverseBody", &HumanoidBehaviour::ReverseBody);
  t.Op("SetDragState", &HumanoidBehaviour::SetDragState);
}

// The fall check is pending from creation; its routine can only run once the body is live.
void HumanoidBehaviour::Awake() { isFallCoroutine = true; }

void HumanoidBehaviour::Start() {
  StartCoroutine(CheckFalling());
  DisableCollision();
  if (ActionManager* registry = ActionManager::Instance()) registry->allObjects.emplace_back(gameObject());
  StartCoroutine(RemoveExtraParents());
  // These elements leave the hierarchy but keep their place in the world. From here on they are no
  // children of the body, so DestroyHuman has to remove them by name of their list.
  for (auto& element : additionalElements)
    if (element) element->transform()->SetParent(nullptr, true);
}

engine::Routine HumanoidBehaviour::RemoveExtraParents() {
  co_await engine::wait::SecondsRealtime(kExtraParentsSeconds);
  for (auto& holder : extraParents) {
    if (!holder) continue;
    // A part handed back to its holder in the meantime (a flip puts each part under its
    // recorded parent) must not go with it.
    std::vector<engine::Transform*> parts;
    // The parts are collected first because SetParent changes the very child list being walked.
    for (engine::Transform* child : holder->transform()->children())
      if (child->GetComponent<PhysicalBehaviour>()) parts.push_back(child);
    for (engine::Transform* part : parts) part->SetParent(nullptr, true);
    engine::Object::Destroy(holder.get());
  }
}

// Makes the body's own colliders pass through one another. Starting j at i + 1 visits each pair
// once: four parts give six pairs, not sixteen.
void HumanoidBehaviour::DisableCollision() {
  for (size_t i = 0; i < bodyParts.size(); ++i)
    for (size_t j = i + 1; j < bodyParts.size(); ++j) IgnorePair(bodyParts[i].get(), bodyParts[j].get());
  if (!modColliders.empty()) DisableModCollision();
  for (auto& part : bodyParts)
    for (auto& element : additionalElements) IgnorePair(part.get(), element.get());
}

// Applies one outside collider to the whole body: true makes them ignore each other, false lets
// them collide again. Hands use it for the items they take and drop.
void HumanoidBehaviour::DisableCollision(engine::Collider2D* col, bool value) {
  if (engine::IsNull(col)) return;
  for (auto& part : bodyParts) IgnorePair(part.get(), col, value);
  for (auto& element : additionalElements) IgnorePair(element.get(), col, value);
  if (!modColliders.empty()) DisableModCollision(col, value);
}

void HumanoidBehaviour::DisableModCollision() {
  for (size_t i = 0; i < modColliders.size(); ++i) {
    for (size_t j = i + 1; j < modColliders.size(); ++j) IgnorePair(modColliders[i].get(), modColliders[j].get());
    for (auto& part : bodyParts) IgnorePair(modColliders[i].get(), part.get());
  }
}

void HumanoidBehaviour::DisableModCollision(engine::Collider2D* targetCollider, bool value) {
  for (auto& mod : modColliders) IgnorePair(mod.get(), targetCollider, value);
}

// Moves a dead body, its worn clothes and the items in its hands to the dead layer, if the setting
// asks for it. RestoreCollisionAfterRevive is the way back.
void HumanoidBehaviour::SetAsDisabledCollision() {
  if (!Settings::isBrellowsDisableCollisionAfterDeath) return;
  for (size_t i = 0; i < bodyParts.size(); ++i) {
    if (!bodyParts[i]) continue;
    SetDeathLayer(bodyParts[i]->gameObject());
    // The part list may be shorter than the collider list; a collider without a part still changes
    // layer but brings no clothes or item along.
    LivingPart* part = i < bodyPartsBeh.size() ? bodyPartsBeh[i].get() : nullptr;
    if (!part) continue;
    if (auto* physical = part->GetComponent<PhysicalBehaviour>())
      for (auto& cloth : physical->wearedClothes)
        if (cloth) SetDeathLayer(cloth->gameObject());
    if (HandBehaviour* hand = part->thisHandBehaviour.get(); hand && hand->grabbed)
      SetDeathLayer(hand->grabbed->gameObject());
  }
}

void HumanoidBehaviour::SetDeathLayer(engine::GameObject* target) {
  if (engine::IsNull(target)) return;
  // The first record wins: an object reached twice gets its living layer back.
  layersBeforeDeath.try_emplace(target, target->layer());
  target->SetLayer(kDeadBodyLayer);
}

void HumanoidBehaviour::RestoreCollisionAfterRevive() {
  // Only objects still on the dead layer go back, so one that was given another layer in the
  // meantime keeps it. Objects destroyed since then are passed over.
  for (auto& [object, layer] : layersBeforeDeath)
    if (object && object->layer() == kDeadBodyLayer) object->SetLayer(layer);
  layersBeforeDeath.clear();
  for (size_t i = 0; i < bodyParts.size() && i < bodyPartsBeh.size(); ++i) {
    if (!bodyParts[i] || !bodyPartsBeh[i]) continue;
    auto* physical = bodyPartsBeh[i]->GetComponent<PhysicalBehaviour>();
    engine::GameObject* go = bodyParts[i]->gameObject();
    // Catches parts that sit on the dead layer without a record: they get the layer they started
    // with, unless that was the dead layer itself.
    if (physical && go->layer() == kDeadBodyLayer && physical->startPhysicLayer != kDeadBodyLayer)
      go->SetLayer(physical->startPhysicLayer);
  }
}

std::optional<float> HumanoidBehaviour::BloodFraction() const {
  // An empty result means the body has no bleeding system, which a caller can tell apart from a
  // fraction of 0.
  if (!bleedingSystem) return std::nullopt;
  return bleedingSystem->BloodFraction();
}

void HumanoidBehaviour::ElectricDamage(int damage, int shockTime) {
  if (!mainLivingBehaviour) return;
  // The main part is both the node called and the source passed in. ElectricShock takes the time
  // before the damage, the reverse of this method's order, and both are whole numbers, so a swap
  // would compile.
  if (auto* node = mainLivingBehaviour->GetComponent<EntityConnection>()) node->ElectricShock(node, shockTime, damage);
}

// Works as a toggle: the body already under control is released, any other body takes over the
// control.
void HumanoidBehaviour::SetHumanoidControl() {
  HumanoidController* controller = HumanoidController::Instance;
  if (!controller) return;
  if (controller->humanBehaviour.get() == this) controller->StopHumanControl();
  else controller->SetHumanControl(this, armsToControl);
}

void HumanoidBehaviour::DestroyHuman() {
  // Destroying parts may lead back here, so the flag lets the work run only once.
  if (destroying_) return;
  destroying_ = true;
  // Control ends before the parts go, so the controller is not left steering a body that is being
  // destroyed.
  if (HumanoidController* controller = HumanoidController::Instance;
      controller && controller->humanBehaviour.get() == this)
    controller->StopHumanControl();
  for (auto& part : bodyParts)
    if (part) engine::Object::Destroy(part->gameObject());
  for (auto& element : additionalElements)
    if (element) engine::Object::Destroy(element->gameObject());
}

// A body without a main living part counts as not alive here, whereas SetAnimation refuses a pose
// only when that part exists and is dead.
bool HumanoidBehaviour::MainPartAlive() const { return mainLivingBehaviour && !mainLivingBehaviour->isDead; }

// Poses

void HumanoidBehaviour::SetAnimation(int32_t animationId) {
  if (mainLivingBehaviour && mainLivingBehaviour->isDead) return;
  // With five poses the valid ids are 0 to 4. A refused id returns before anything is stopped, so
  // the running pose stays.
  if (animationId < 0 || animationId >= static_cast<int32_t>(animations.size())) {
    // -1 is everyone's "no pose"; any other id outside the table is a fault of its caller.
    if (animationId != -1)
      engine::Log::Warning("Pose " + std::to_string(animationId) + " is not in the pose table of \"" +
                           gameObject()->name + "\" (" + std::to_string(animations.size()) +
                           " poses); the body keeps its pose");
    return;
  }
  // Stopping first puts the parts' own values back, so the save below does not record those of the
  // old pose. If a part's force is 10 and the old pose made it 4, saving without the stop would
  // keep 4 for good.
  if (isAnimating) StopAnimation();
  SaveParametres();
  currentAnimationID = animationId;
  const Animation& pose = animations[static_cast<size_t>(animationId)];
  if (animator) {
    // Triggers set earlier this frame and not yet taken (the "Idle" of the stop above, a pose
    // asked for just before) would otherwise carry the machine on past this pose.
    if (animator->HasParameter("Idle")) animator->ResetTrigger("Idle");
    for (const Animation& other : animations)
      if (!other.animationName.empty() && animator->HasParameter(other.animationName))
        animator->ResetTrigger(other.animationName);
    animator->SetTrigger(pose.animationName);
  }
  for (const AnimatedPart& entry : pose.animatedParts) {
    LivingPart* part = entry.livingPart.get();
    if (!part) continue;
    // A zero force or bruise threshold in the pose table means "leave the part's value alone"; the
    // animation force and the limits have flags of their own, so zero is a usable value there.
    if (entry.balancingForce != 0.0f) part->force = entry.balancingForce;
    part->isAnimating = entry.isAnimated;
    if (entry.isChangeAnimationForce) part->animForce = entry.animationForce;
    if (entry.isChangeLimits && part->connectedJoint)
      part->SetAnimationLimits(static_cast<float>(entry.jointLimitsMin), static_cast<float>(entry.jointLimitsMax));
    if (entry.bruiseThreshold > 0)
      if (auto* living = part->GetComponent<LivingBehaviour>()) living->bruiseThreshold = entry.bruiseThreshold;
  }
  isAnimating = true;
  isSitting = animationId == sitAnimationID;
}

// Ends the pose and gives the parts back the values saved when it began. The id becomes -1, so
// Walk sees that its pose is no longer running.
void HumanoidBehaviour::StopAnimation() {
  currentAnimationID = -1;
  if (animator) animator->SetTrigger("Idle");
  // The lists are empty until a first pose has saved something, and then there is nothing to put
  // back.
  if (!savedPartForces.empty()) LoadParametres();
  isAnimating = false;
  isSitting = false;
}

engine::AnimatorStateInfo HumanoidBehaviour::GetAnimationStateInfo() const {
  return animator ? animator->GetCurrentAnimatorStateInfo(0) : engine::AnimatorStateInfo{};
}

// Adds one entry to every list for each part, with a placeholder for a missing one, so that index
// i means the same part in all lists and in LoadParametres.
void HumanoidBehaviour::SaveParametres() {
  savedPartForces.clear();
  savedAnimationForces.clear();
  savedAnimationStates.clear();
  savedJointsLimits.clear();
  savedUsingLimits.clear();
  savedBruiseThreshold.clear();
  for (auto& ref : bodyPartsBeh) {
    LivingPart* part = ref.get();
    auto* living = part ? part->GetComponent<LivingBehaviour>() : nullptr;
    savedPartForces.push_back(part ? part->force : 0.0f);
    savedAnimationForces.push_back(part ? part->animForce : 0.0f);
    savedAnimationStates.push_back(part && part->isAnimating);
    savedBruiseThreshold.push_back(living ? living->bruiseThreshold : 0);
    SaveJointLimits(part);
  }
}

void HumanoidBehaviour::SaveJointLimits(LivingPart* bodyPart) {
  engine::HingeJoint2D* hinge = bodyPart ? bodyPart->connectedJoint.get() : nullptr;
  savedJointsLimits.push_back(hinge ? hinge->limits() : engine::JointAngleLimits2D{0.0f, 0.0f});
  savedUsingLimits.push_back(hinge && hinge->useLimits());
}

void HumanoidBehaviour::LoadParametres() {
  for (size_t i = 0; i < bodyPartsBeh.size(); ++i) {
    LivingPart* part = bodyPartsBeh[i].get();
    if (!part) continue;
    // The size checks cover a part list that has grown since the save; the added parts keep their
    // current values.
    if (i < savedPartForces.size()) part->force = savedPartForces[i];
    if (i < savedAnimationForces.size()) part->animForce = savedAnimationForces[i];
    if (i < savedAnimationStates.size()) part->isAnimating = savedAnimationStates[i];
    if (auto* living = part->GetComponent<LivingBehaviour>(); living && i < savedBruiseThreshold.size())
      living->bruiseThreshold = savedBruiseThreshold[i];
    if (!part->connectedJoint) continue;
    if (i < savedUsingLimits.size()) part->connectedJoint->SetUseLimits(savedUsingLimits[i]);
    part->isAnimationLimits = false;
    // UpdateSide comes after the animation limits flag is cleared, so it runs with the part marked
    // as out of its pose.
    part->UpdateSide();
  }
}

void HumanoidBehaviour::OnAgonyStart() {
  if (!agonyAnimationIDs.empty())
    SetAnimation(agonyAnimationIDs[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(agonyAnimationIDs.size())))]);
  if (agonyEmoteID >= 0 && emoteController) emoteController->SetEmote(agonyEmoteID);
}

void HumanoidBehaviour::OnAgonyStop() {
  // A pose or emote that has replaced the agony one in the meantime is left running.
  if (isAnimating &&
      std::find(agonyAnimationIDs.begin(), agonyAnimationIDs.end(), currentAnimationID) != agonyAnimationIDs.end())
    StopAnimation();
  if (agonyEmoteID >= 0 && emoteController && emoteController->currentEmoteID == agonyEmoteID)
    emoteController->StopCurrentEmote(false);
}

}  // namespace game

namespace game {

// Standing, falling, running, jumping and turning round

namespace {
constexpr double kLandingSeconds = 0.025;
constexpr double kFlipCooldownSeconds = 0.2;
constexpr double kRegrabSeconds = 0.01;
// A running body crouched or toppling below this share of its standing height gets no help.
constexpr float kRunUprightShare = 0.92f;
// A walking jump adds this share of the facing direction to up.
constexpr float kForwardJumpShare = 1.0f / 3.0f;
}  // namespace

// Takes a ground report for the whole body: passes it to the parts, ends a fall or a landing, and
// otherwise schedules a check whether the body is falling.
void HumanoidBehaviour::Grounded(bool grounded, float drag, float angularDrag) {
  for (auto& ref : bodyPartsBeh) {
    LivingPart* part = ref.get();
    if (!part) continue;
    part->isGlobalGrounded = grounded;
    bool inWater = part->po && part->po->isSumberged;
    // A part under water keeps the drag it has instead of taking the ground's.
    if (!inWater && part->rb) part->SetDrag(drag, angularDrag);
  }
  isGrounded = grounded;
  if (isFalling) {
    EndFalling();
  } else if (!isLanding && !isFallCoroutine) {
    isFallCoroutine = true;
    if (gameObject()->activeInHierarchy()) StartCoroutine(CheckFalling());
  }
  if (isLanding) {
    // A landing lasts until the first report after StartLanding, which also ends the jump pose.
    isLanding = false;
    if (isAnimating) StopAnimation();
  }
}

void HumanoidBehaviour::EndFalling() {
  if (isAnimating) StopAnimation();
  isFalling = false;
  // An emote chosen after the fall began is not the falling one and goes on.
  if (fallingEmoteID >= 0 && emoteController && emoteController->currentEmoteID == fallingEmoteID)
    emoteController->StopCurrentEmote(false);
}

// Decides after fallCheckTime whether the body is really in free fall, so a brief loss of contact
// does not trigger the fall pose. One reason against it is enough: being dragged, grounded, under
// water, dead or without gravity, or holding a pose on the ignored list.
engine::Routine HumanoidBehaviour::CheckFalling() {
  co_await engine::wait::Seconds(fallCheckTime);
  // Lowered before the early exits below, since otherwise a check that finds no fall would block
  // all later ones from Grounded.
  isFallCoroutine = false;
  PhysicalBehaviour* mainPhysical = mainLivingPart ? mainLivingPart->po.get() : nullptr;
  engine::Rigidbody2D* mainBody = mainLivingPart ? mainLivingPart->rb.get() : nullptr;
  bool ignored = std::find(ignoredAnimationsIDs.begin(), ignoredAnimationsIDs.end(), currentAnimationID) !=
                 ignoredAnimationsIDs.end();
  if (isDragged || isGrounded || (mainPhysical && mainPhysical->isSumberged) || !MainPartAlive() || !mainBody ||
      mainBody->gravityScale() == 0.0f || ignored)
    co_return;
  // The body's own flag is not enough: a single part touching the ground or in water rules out a
  // fall.
  for (auto& ref : bodyPartsBeh) {
    LivingPart* part = ref.get();
    if (part && (part->isLocalGrounded || (part->po && part->po->isSumberged))) co_return;
  }
  if (std::any_of(stabilizators.begin(), stabilizators.end(), [](bool b) { return b; })) co_return;
  SetAnimation(kFallAnimationID);
  isFalling = true;
  if (fallingEmoteID >= 0 && emoteController) emoteController->SetEmote(fallingEmoteID);
}

void HumanoidBehaviour::SetDragState(bool value) {
  isDragged = value;
  // Picking the body up ends a fall at once; letting it go in the air only starts a new check, so
  // the fall pose follows after fallCheckTime.
  if (value && isFalling) EndFalling();
  else if (!value && !isGrounded && !isFalling && gameObject()->activeInHierarchy()) StartCoroutine(CheckFalling());
}

float HumanoidBehaviour::LowestFootY() const {
  // Starting from the body's own height means that without feet the result is that height, and the
  // standing height measured from it is 0.
  float lowest = transform()->position().y;
  for (auto& foot : foots)
    if (foot) lowest = std::min(lowest, foot->transform()->position().y);
  return lowest;
}

void HumanoidBehaviour::FixedUpdate() { RunAssist(); }

// Helps a running body reach its speed, on each physics step and only while it is grounded,
// conscious and upright.
void HumanoidBehaviour::RunAssist() {
  if (currentAnimationID != runAnimationID || !isGrounded || isDragged || !MainPartAlive()) return;
  if (mainLivingPart && mainLivingPart->isKnockout) return;
  float h = transform()->position().y - LowestFootY();
  // The tallest stance seen so far is the measure of upright. If it is 10, help stops once the
  // body's height above its lowest foot falls under 9.2.
  standingHeight = std::max(standingHeight, h);
  if (h < kRunUprightShare * standingHeight) return;
  float s = transform()->localScale().x >= 0.0f ? 1.0f : -1.0f;
  float targetSpeed = s * runAssistSpeed;
  for (auto& ref : bodyPartsBeh) {
    LivingPart* part = ref.get();
    engine::Rigidbody2D* rb = part ? part->rb.get() : nullptr;
    if (!rb || rb->bodyType() != engine::RigidbodyType2D::Dynamic) continue;
    if (auto* living = part->GetComponent<LivingBehaviour>(); living && living->isDead) continue;
    float gap = targetSpeed - rb->velocity().x;
    // Pushes parts that are too slow and never brakes fast ones. Facing left with a speed of 6 the
    // target is -6: at -4 the gap is -2 and the part is pushed left, at -8 the gap is 2 and
    // nothing happens. The mass factor makes light and heavy parts gain speed alike.
    if (s * gap > 0.0f) rb->AddForce({gap * rb->mass() * runAssistAcceleration, 0.0f});
  }
}

void HumanoidBehaviour::Walk(float side) {
  if (isJumping) return;
  float scale = transform()->localScale().x;
  // The sign of the x scale is the facing, so the body turns only when it faces away from the side
  // asked for; a side of 0 never turns it.
  if ((side > 0.0f && scale < 0.0f) || (side < 0.0f && scale > 0.0f)) ReverseBody();
  // Setting the pose again would stop and restart it on every call, so it is set only on a change.
  if (currentAnimationID != walkAnimationID) SetAnimation(walkAnimationID);
}

void HumanoidBehaviour::Jump() {
  if (isJumping) return;
  SetAnimation(kJumpAnimationID);
  if (gameObject()->activeInHierarchy()) StartCoroutine(ApplyJumpForce());
  isJumping = true;
}

engine::Routine HumanoidBehaviour::ApplyJumpForce() {
  co_await engine::wait::Seconds(jumpTime);
  engine::Vec2 direction = transform()->up();
  if (currentAnimationID == walkAnimationID) {
    float r = std::nearbyint(transform()->localScale().x);
    direction = direction + transform()->right() * (r * kForwardJumpShare);
  }
  for (auto& ref : bodyPartsBeh) {
    LivingPart* part = ref.get();
    if (!part || !part->applyJumpForce) continue;
    auto* living = part->GetComponent<LivingBehaviour>();
    // Only parts marked for it and with health left get the push, so dead limbs are dragged along
    // by the others.
    if (living && living->health > 0.0f) part->Jump(direction, jumpForce);
  }
  StartCoroutine(StartLanding());
}

// Swaps the jumping state for the landing state shortly after the push. Until then Walk and Jump
// are refused; from then on the next Grounded call ends the jump pose.
engine::Routine HumanoidBehaviour::StartLanding() {
  co_await engine::wait::Seconds(kLandingSeconds);
  isJumping = false;
  isLanding = true;
}

void HumanoidBehaviour::ReverseBody() {
  // A second turn within 0.2 s is ignored, so Walk can go on calling this while the direction
  // input is held.
  if (isFlipCooldown) return;
  if (gameObject()->activeInHierarchy()) StartCoroutine(ReverseCooldown());
  std::vector<engine::Transform*> objToFlip;
  std::vector<HandBehaviour*> isHand;
  for (auto& ref : bodyPartsBeh) {
    LivingPart* part = ref.get();
    if (!part) continue;
    objToFlip.push_back(part->transform());
    HandBehaviour* hand = part->GetComponent<HandBehaviour>();
    if (hand && hand->grabbed) {
      // The held item is mirrored along with the hand. Its joint goes first, because it would hold
      // on to the old arrangement of the two; CreateGrabbedJoint makes a new one afterwards.
      objToFlip.push_back(hand->grabbed.get());
      if (hand->joint) engine::Object::DestroyImmediate(hand->joint.get());
    }
    isHand.push_back(hand);
  }
  for (auto& element : additionalElements)
    if (element) objToFlip.push_back(element->transform());
  MassFlip(objToFlip, isHand);
  // The parts learn their new side only after the mirroring, because their joint limits depend on
  // the turn they end up with.
  for (auto& part : bodyPartsBeh)
    if (part) part->UpdateSide();
}

// Hangs everything under a temporary object at the body's position and mirrors that object. With
// the body at x 3, a part at x 5 lands at x 1.
void HumanoidBehaviour::MassFlip(const std::vector<engine::Transform*>& objToFlip,
                                 const std::vector<HandBehaviour*>& isHand) {
  engine::GameObject* mirror = engine::GameObject::Create("Mirror");
  mirror->transform()->SetPosition(transform()->position());
  // Each part goes to its mirrored place but keeps its own turn, mirrored about its own
  // upright: the side each part takes after the flip (UpdateSide) mirrors its joint limits
  // about the turn it has.
  std::vector<engine::Quaternion> turns;
  for (engine::Transform* obj : objToFlip) {
    turns.push_back(obj->rotation());
    // Keeping the world position on the way in and out is what makes the mirror's scale the only
    // change.
    obj->SetParent(mirror->transform(), true);
  }
  FlipObject(mirror->transform());
  for (size_t i = 0; i < objToFlip.size(); ++i) {
    engine::Transform* obj = objToFlip[i];
    auto* physical = obj->GetComponent<PhysicalBehaviour>();
    if (!physical) continue;
    obj->SetParent(physical->parent.get(), true);
    obj->SetRotation(turns[i]);
    physical->onFlip.Invoke();
  }
  for (HandBehaviour* hand : isHand) {
    if (!hand || !hand->grabbed) continue;
    if (auto* item = hand->grabbed->GetComponent<engine::Rigidbody2D>()) {
      item->SetAngularDrag(0.0f);
      // The item's old motion belongs to the side it came from, so it is stopped before the new
      // joint is made.
      item->SetVelocity({0.0f, 0.0f});
    }
    StartCoroutine(CreateGrabbedJoint(hand));
  }
  // The mirror goes last, once the loop above has moved the parts out, because its remaining
  // children are destroyed with it.
  engine::Object::DestroyImmediate(mirror);
}

void HumanoidBehaviour::FlipObject(engine::Transform* obj) {
  engine::Vec3 s = obj->localScale();
  obj->SetLocalScale({-s.x, s.y, 0.0f});
}

engine::Routine HumanoidBehaviour::ReverseCooldown() {
  isFlipCooldown = true;
  // Real seconds keep the cooldown the same length when the game runs slowly or is paused.
  co_await engine::wait::SecondsRealtime(kFlipCooldownSeconds);
  isFlipCooldown = false;
}

engine::Routine HumanoidBehaviour::CreateGrabbedJoint(engine::Ref<HandBehaviour> handBehaviour) {
  co_await engine::wait::SecondsRealtime(kRegrabSeconds);
  // The hand may have dropped its item or been destroyed during the wait, and then there is
  // nothing to join.
  if (!handBehaviour || !handBehaviour->grabbed) co_return;
  if (auto* item = handBehaviour->grabbed->GetComponent<engine::Rigidbody2D>()) handBehaviour->CreateJoint(item);
}

}  // namespace game
