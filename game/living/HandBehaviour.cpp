/*
 * Lets a hand take, hold, use and release an item. TryGrab picks the item, TakeHold records the
 * link on both sides, DisableGrabCollisions lets it pass through the body, and Grab places it and
 * has a joint made shortly after; GrabDirectly holds an item without moving it. Letting go ends in
 * Drop, which clears the links but leaves the joint to its callers. Restoring collisions reads
 * grabbed and grabbedThing, so it has to start before Drop. The body's grabbedWeaponColliders
 * remembers which colliders had their teammate collisions switched off.
 */
#include "game/living/LivingBehaviour.h"
#include "game/living/HandBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/object/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Interactable.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Thing.h"
#include "game/living/BackpackBehaviour.h"
#include "game/living/HeldWeapon.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/HumanoidController.h"
#include "game/living/SharpBehaviour.h"

namespace game {

namespace {
constexpr double kJointDelaySeconds = 0.002;
constexpr double kJointTimerSeconds = 0.05;
constexpr double kDropDelaySeconds = 0.05;
constexpr float kReachSeconds = 0.5f;
constexpr double kRestoreStepSeconds = 0.5;
// Extra game seconds a dropped item near the hand may keep passing through the body.
constexpr double kRestoreExtraSeconds = 10.0;

std::vector<engine::Collider2D*> SolidColliders(engine::GameObject* object) {
  std::vector<engine::Collider2D*> out;
  if (!object) return out;
  // Triggers are left out because they only detect overlap and block nothing.
  for (engine::Collider2D* col : object->GetComponents<engine::Collider2D>())
    if (!col->isTrigger()) out.push_back(col);
  return out;
}


engine::Vec2 Flat(engine::Vec3 v) { return {v.x, v.y}; }

int SortingOrderOf(engine::Component* c) {
  auto* renderer = c ? c->GetComponent<engine::SpriteRenderer>() : nullptr;
  // A component without a sprite counts as order 0.
  return renderer ? renderer->sortingOrder : 0;
}

// Moves every sprite of `item` (its own and its children's) `delta` places up the draw order.
void ShiftSortingOrder(engine::GameObject* item, int delta) {
  if (!item || delta == 0) return;
  // One delta for the whole item keeps the order of its sprites among themselves.
  for (engine::SpriteRenderer* r : item->GetComponentsInChildren<engine::SpriteRenderer>(true)) r->sortingOrder += delta;
}
}  // namespace

void HandBehaviour::Reflect(engine::ComponentType& t) {
  t.Op("TryGrab", &HandBehaviour::TryGrab);
  t.Op("TryInteract", &HandBehaviour::TryInteract);
}

void HandBehaviour::Awake() {
  livingBehaviour = GetComponent<LivingBehaviour>();
  if (auto* part = GetComponent<LivingPart>()) hB = part->humanBeh;
  handRigidbody = GetComponent<engine::Rigidbody2D>();
}

// A routine could not outlive this hand, so true is passed to restore the body's collisions at
// once instead of after the delay.
void HandBehaviour::OnDestroy() { DropThing(true); }

engine::Vec2 HandBehaviour::GripPoint() const {
  return Flat(grabZone ? grabZone->position() : transform()->position());
}

// Counts the holders without checking who they are, so it means "this hand alone" only when the
// caller already knows this hand is in the list.
bool HandBehaviour::IsOnlyHolder(const Thing& thing) const { return thing.hands.size() == 1; }

// Works as a toggle: with an item in the hand the call lets go of it, otherwise it searches the
// circle around the grip point.
void HandBehaviour::TryGrab() {
  if (isDisabled) return;
  if (Thing* thing = grabbedThing.get()) {
    if (thing->hands.empty()) return;
    // Must come before Drop, which clears the two references the delayed restore copies. With a
    // second hand still on the item, its collisions stay off.
    if (IsOnlyHolder(*thing) && grabbed) StartDelayedRestore();
    if (joint) engine::Object::DestroyImmediate(joint.get());
    Drop();
    return;
  }
  engine::Vec2 grip = GripPoint();
  Thing* winner = nullptr;
  float best = 0.0f;
  for (engine::Collider2D* col : engine::Physics2D::OverlapCircleAll(grip, radius)) {
    Thing* thing = col->GetComponent<Thing>();
    // An item with several colliders shows up once for each of them; the current winner need not
    // be measured again.
    if (!thing || thing == winner) continue;
    bool mine = std::any_of(thing->hands.begin(), thing->hands.end(),
                            [this](const engine::Ref<HandBehaviour>& h) { return h.get() == this; });
    HandBehaviour* first = thing->hands.empty() ? nullptr : thing->hands.front().get();
    // An item held by another body is out of reach, while one held by this body's other hand may
    // be taken as well, which gives a two-handed grip.
    if (mine || (first && first->hB.get() != hB.get())) continue;
    float distance = (Flat(thing->transform()->position()) - grip).magnitude();
    // Distance runs to the item's origin, not to its nearest edge. The strict comparison keeps the
    // earlier item on a tie: with distances 3, 2 and 2 the second one wins.
    if (!winner || distance < best) {
      winner = thing;
      best = distance;
    }
  }
  if (!winner) return;
  // The order matters: TakeHold sets grabbedSharp, which Grab needs to align a blade, and
  // collisions are off before Grab pulls the item into the body.
  TakeHold(*winner, winner->gameObject());
  DisableGrabCollisions(winner->gameObject(), winner);
  Grab(winner->transform(), winner);
  // Use stays dimmed for an item that has nothing to activate (a plain blade).
  TellController(winner->GetComponent<Interactable>() != nullptr);
}

void HandBehaviour::TakeHold(Thing& thing, engine::GameObject* itemObject) {
  // A weapon is linked through its grabbingHand and anything else through its SharpBehaviour, if
  // it has one; Drop undoes the same two cases.
  if (auto* weapon = itemObject->GetComponent<HeldWeapon>()) {
    thing.weapon = weapon;
    weapon->grabbingHand = this;
  } else {
    LinkSharp(itemObject);
  }
  grabbedThing = &thing;
  thing.hands.emplace_back(this);
}

void HandBehaviour::LinkSharp(engine::GameObject* itemObject) {
  if (auto* sharp = itemObject->GetComponent<SharpBehaviour>()) {
    grabbedSharp = sharp;
    sharp->connectedHumanoid = hB;
  }
}

void HandBehaviour::Grab(engine::Transform* obj, Thing* thing) {
  auto* itemBody = obj->GetComponent<engine::Rigidbody2D>();
  bool handMoves = thing && thing->moveHandToThing;
  if (auto* physical = obj->GetComponent<PhysicalBehaviour>()) {
    grabbedBehaviour = physical;
    if (auto* weapon = obj->GetComponent<HeldWeapon>(); weapon && weapon->connectedBackpack)
      weapon->connectedBackpack->DetachWeapon();
    if (itemBody) itemBody->SetVelocity({0.0f, 0.0f});
    // The joint waits a moment because it fixes the item relative to the hand, and the item is
    // only turned and moved into place further down. When the hand travels instead,
    // MoveHandToPosition asks for the joint on arrival.
    if (!handMoves) StartCoroutine(JointCoroutine(itemBody));
  }
  engine::Transform* gripOfThing = thing && thing->grabPos ? thing->grabPos.get() : obj;
  // Turning the blade can move its grip point, so this has to come before the offset is measured.
  if (!handMoves && grabbedSharp && grabbedSharp->gameObject() == obj->gameObject()) AlignBlade(*obj, *grabbedSharp);
  // A held item is drawn just over the hand that holds it; it goes back to its own place
  // when let go.
  heldOrderShift = SortingOrderOf(this) + 1 - SortingOrderOf(obj);
  // The shift is kept so that Drop can take it back exactly. With the hand at order 5 and the item
  // at 2 it is 4, which puts the item at 6.
  ShiftSortingOrder(obj->gameObject(), heldOrderShift);
  if (!handMoves) {
    engine::Vec2 hand = GripPoint();
    // The item moves by the gap between its grip and the hand, not to the hand itself. With the
    // hand at x 4, the grip at x 3 and the item's origin at x 1, the origin goes to x 2 and the
    // grip meets the hand.
    engine::Vec3 offset = engine::Vec3{hand.x, hand.y, 0.0f} - gripOfThing->position();
    obj->SetPosition(obj->position() + offset);
  } else if (handRigidbody) {
    StartCoroutine(MoveHandToPosition(handRigidbody, itemBody, thing->handAngle, Flat(gripOfThing->position()),
                                      kReachSeconds));
  }
  grabbed = obj;
}

// A blade is taken in the fist along the forearm, its point where the forearm points, so
// that turning the arm toward something thrusts the blade into it.
void HandBehaviour::AlignBlade(engine::Transform& blade, const SharpBehaviour& sharp) {
  engine::Vec3 down = transform()->TransformDirection({0.0f, -1.0f, 0.0f});
  float forearm = std::atan2(down.y, down.x) * engine::Mathf::Rad2Deg;
  float side = blade.localScale().x > 0 ? 1.0f : -1.0f;
  // Subtracting 90 makes the blade's local up run along the forearm. For a forearm hanging
  // straight down the angle is -90, so a stabAngle of 0 gives -180 and up points down. A mirrored
  // blade has its stabAngle counted the other way.
  blade.SetEulerAngles({0.0f, 0.0f, forearm - 90.0f - sharp.stabAngle * side});
  // The body gets the same angle as the transform, so that the two agree when the joint is made.
  if (auto* body = blade.GetComponent<engine::Rigidbody2D>()) body->SetRotation(blade.eulerAngles().z);
}

// Makes the joint once Grab has finished placing the item. If the body is gone but the item still
// exists, the hand keeps it without a joint; if both are gone, Drop clears the leftover links.
engine::Routine HandBehaviour::JointCoroutine(engine::Ref<engine::Rigidbody2D> rigidbody) {
  co_await engine::wait::Seconds(kJointDelaySeconds);
  if (rigidbody) {
    CreateJoint(rigidbody.get());
    co_return;
  }
  if (grabbed) co_return;
  // The item went in the moment the hand closed on it: the hand is empty again.
  engine::Log::Warning("[HandBehaviour] " + gameObject()->name + " lost its grab: the item is gone");
  Drop();
}

engine::Routine HandBehaviour::JointTimer(engine::Ref<engine::Rigidbody2D> rb) {
  co_await engine::wait::Seconds(kJointTimerSeconds);
  if (rb) CreateJoint(rb.get());
}

// Brings the hand to an item that stays where it is. The target is read once at the start, so the
// hand does not follow an item that moves during the reach.
engine::Routine HandBehaviour::MoveHandToPosition(engine::Ref<engine::Rigidbody2D> handRb,
                                                  engine::Ref<engine::Rigidbody2D> grabRb, float handAngle,
                                                  engine::Vec2 targetPosition, float duration) {
  if (!handRb) co_return;
  engine::Vec2 start = handRb->position();
  engine::Vec2 way = targetPosition - start;
  float targetAngle = std::atan2(way.y, way.x) * engine::Mathf::Rad2Deg + handAngle;
  float elapsed = 0.0f;
  while (elapsed < duration) {
    // The hand can be destroyed between two frames, so it is checked again after every wait.
    if (!handRb) co_return;
    // Progress is linear in time: 0.25 s into a reach of 0.5 s gives t = 0.5 and a hand halfway
    // along.
    float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
    handRb->MovePosition(start + way * t);
    float r = handRb->rotation();
    // Each frame turns by the share t of the angle still left, so the turn starts gently and
    // closes fully near the end. DeltaAngle takes the short way round: from 350 to 10 it is 20
    // degrees, not -340.
    handRb->MoveRotation(r + engine::Mathf::DeltaAngle(r, targetAngle) * t);
    co_await engine::wait::NextFrame();
    elapsed += engine::Time::deltaTime();
  }
  if (!handRb) co_return;
  engine::Vec2 rest = targetPosition - handRb->position();
  handRb->MovePosition(targetPosition);
  handRb->MoveRotation(std::atan2(rest.y, rest.x) * engine::Mathf::Rad2Deg + handAngle);
  StartCoroutine(JointCoroutine(grabRb));
}

std::vector<engine::Collider2D*> HandBehaviour::OtherHandsItemColliders(const engine::GameObject* except) const {
  std::vector<engine::Collider2D*> out;
  for (auto& other : otherHands) {
    // An item that both hands hold is skipped, since its colliders need no rule against
    // themselves. TryGrab gets here before grabbed is set, so there the except argument does this
    // job.
    if (!other || !other->grabbed || other->grabbed.get() == grabbed.get()) continue;
    engine::GameObject* item = other->grabbed->gameObject();
    if (item == except) continue;
    for (engine::Collider2D* col : item->GetComponents<engine::Collider2D>()) out.push_back(col);
  }
  return out;
}

// Switches off collisions between the item and the body, its worn clothes and the items in its
// other hands. RestoreCollisions is the counterpart, so a group added here needs adding there too.
void HandBehaviour::DisableGrabCollisions(engine::GameObject* grabbedObject, Thing* thing) {
  HumanoidBehaviour* body = hB.get();
  if (!body || !grabbedObject) return;
  if (thing)
    for (auto& extra : thing->extraColliders) body->DisableCollision(extra.get(), true);
  std::vector<engine::Collider2D*> othersItems = OtherHandsItemColliders(grabbedObject);
  for (engine::Collider2D* col : SolidColliders(grabbedObject)) {
    body->DisableCollision(col, true);
    auto& held = body->grabbedWeaponColliders;
    // The list holds each collider once, so a second hand on the same item neither adds it again
    // nor repeats the teammates' switch.
    if (std::find(held.begin(), held.end(), engine::Ref<engine::Collider2D>(col)) == held.end()) {
      held.emplace_back(col);
      SetTeammatesCollision(col, true);
    }
    for (auto& cloth : body->wearedClothesColliders)
      if (cloth) engine::Physics2D::IgnoreCollision(col, cloth.get(), true);
    for (engine::Collider2D* other : othersItems) engine::Physics2D::IgnoreCollision(col, other, true);
  }
}

void HandBehaviour::SetTeammatesCollision(engine::Collider2D* col, bool ignore) {
  if (HumanoidBehaviour* body = hB.get(); body && body->berserkModBehaviour)
    body->berserkModBehaviour->SetTeammatesCollision(col, ignore);
}

// With true the item's colliders meet the body again at once; with false that is left to the
// delayed restore. Either happens only when the last hand lets go.
void HandBehaviour::DropThing(bool disableCollision) {
  Thing* thing = grabbedThing.get();
  if (!thing || thing->hands.empty()) return;
  if (IsOnlyHolder(*thing)) {
    HumanoidBehaviour* body = hB.get();
    if (grabbed && disableCollision) {
      for (engine::Collider2D* col : grabbed->gameObject()->GetComponents<engine::Collider2D>()) {
        if (body) body->DisableCollision(col, false);
        if (!body) continue;
        auto& held = body->grabbedWeaponColliders;
        auto it = std::find(held.begin(), held.end(), engine::Ref<engine::Collider2D>(col));
        if (it == held.end()) continue;
        held.erase(it);
        SetTeammatesCollision(col, false);
      }
    } else if (!disableCollision) {
      StartDelayedRestore();
    }
    if (PhysicalBehaviour* item = grabbedBehaviour.get()) {
      // The item leaves with the hand's velocity, so a swinging arm throws it.
      if (auto* itemBody = item->GetComponent<engine::Rigidbody2D>(); itemBody && handRigidbody)
        itemBody->SetVelocity(handRigidbody->velocity());
      grabbedBehaviour = nullptr;
    }
  }
  if (joint) engine::Object::DestroyImmediate(joint.get());
  Drop();
}

// Clears this hand's side and the item's side of the hold. It does not touch the joint or the
// collisions, which callers handle first.
void HandBehaviour::Drop() {
  if (Thing* thing = grabbedThing.get()) {
    // Entries of destroyed hands go too, because IsOnlyHolder counts entries and a stale one would
    // make the item look shared.
    std::erase_if(thing->hands, [this](const engine::Ref<HandBehaviour>& h) { return !h || h.get() == this; });
    if (HeldWeapon* weapon = thing->weapon.get()) {
      weapon->grabbingHand = nullptr;
      thing->weapon = nullptr;
    } else if (SharpBehaviour* sharp = grabbedSharp.get()) {
      sharp->connectedHumanoid = nullptr;
    }
  }
  grabbedSharp = nullptr;
  // Has to run while grabbed is still set, with the very shift that was added on taking the item.
  if (grabbed) ShiftSortingOrder(grabbed->gameObject(), -heldOrderShift);
  heldOrderShift = 0;
  grabbed = nullptr;
  grabbedThing = nullptr;
  TellController(false);
}

void HandBehaviour::TellController(bool holding) {
  HumanoidController* controller = HumanoidController::Instance;
  // Only the arms of the body under control change the buttons; other bodies grab and drop without
  // touching them.
  if (!controller || !HumanoidController::isControlling || !armPart) return;
  if (std::find(controller->arms.begin(), controller->arms.end(), armPart) != controller->arms.end())
    controller->TurnGrabInteract(holding, armPart.get());
}

void HandBehaviour::StartDelayedRestore() {
  // An inactive object cannot run the routine, so nothing is scheduled then.
  if (!gameObject()->activeInHierarchy()) return;
  engine::Ref<engine::GameObject> item = grabbed ? grabbed->gameObject() : nullptr;
  StartCoroutine(DisableCollision(item, grabbedThing));
}

// Waits 5 s, then checks every 0.5 s whether the item is 5 units away, for at most 10 s more. An
// item lying 2 units from a still hand therefore meets the body again after 15 s.
engine::Routine HandBehaviour::DisableCollision(engine::Ref<engine::GameObject> grabbedObject,
                                                engine::Ref<Thing> thing) {
  co_await engine::wait::Seconds(kRestoreDelaySeconds);
  double waited = 0.0;
  while (true) {
    // If this hand has taken the item again, restoring now would make it collide with its holder.
    if (!grabbedObject || (grabbed && grabbed->gameObject() == grabbedObject.get())) co_return;
    float distance = (Flat(grabbedObject->transform()->position()) - Flat(transform()->position())).magnitude();
    if (distance >= kRestoreDistance || waited >= kRestoreExtraSeconds) break;
    co_await engine::wait::Seconds(kRestoreStepSeconds);
    waited += kRestoreStepSeconds;
  }
  RestoreCollisions(grabbedObject.get(), thing.get());
}

void HandBehaviour::RestoreCollisions(engine::GameObject* item, Thing* thing) {
  HumanoidBehaviour* body = hB.get();
  if (!body) return;
  std::vector<engine::Collider2D*> othersItems = OtherHandsItemColliders(item);
  for (engine::Collider2D* col : SolidColliders(item)) {
    body->DisableCollision(col, false);
    for (auto& cloth : body->wearedClothesColliders)
      if (cloth) engine::Physics2D::IgnoreCollision(col, cloth.get(), false);
    for (engine::Collider2D* other : othersItems) engine::Physics2D::IgnoreCollision(col, other, false);
    auto& held = body->grabbedWeaponColliders;
    auto it = std::find(held.begin(), held.end(), engine::Ref<engine::Collider2D>(col));
    // A collider no longer listed has already had its teammate collisions restored.
    if (it == held.end()) continue;
    held.erase(it);
    SetTeammatesCollision(col, false);
  }
  if (thing)
    for (auto& extra : thing->extraColliders) body->DisableCollision(extra.get(), false);
}

// Joins the item at its present position and angle, with neither the alignment nor the move that
// Grab does, so the caller has to place it first.
void HandBehaviour::GrabDirectly(PhysicalBehaviour* grabbable) {
  if (engine::IsNull(grabbable)) {
    engine::Log::Warning("[HandBehaviour] " + gameObject()->name + " cannot hold an item that no longer exists");
    return;
  }
  if (hB && GetComponent<LivingPart>()) hB->DisableCollision(grabbable->GetComponent<engine::Collider2D>(), true);
  grabbedBehaviour = grabbable;
  grabbed = grabbable->transform();
  heldOrderShift = SortingOrderOf(this) + 1 - SortingOrderOf(grabbable);
  ShiftSortingOrder(grabbable->gameObject(), heldOrderShift);
  if (auto* rb = grabbable->GetComponent<engine::Rigidbody2D>()) CreateJoint(rb);
  Thing* thing = grabbable->GetComponent<Thing>();
  if (thing) {
    bool mine = std::any_of(thing->hands.begin(), thing->hands.end(),
                            [this](const engine::Ref<HandBehaviour>& h) { return h.get() == this; });
    // When this hand is already among the holders, the links are in place and a second entry would
    // break the holder count.
    if (mine) return;
    TakeHold(*thing, grabbable->gameObject());
  }
  DisableGrabCollisions(grabbable->gameObject(), thing);
}

void HandBehaviour::TryInteract() {
  // A hand without health left keeps its item but cannot use it.
  if (!grabbed || !livingBehaviour || livingBehaviour->health <= 0.0f) return;
  if (auto* interactable = grabbed->GetComponent<Interactable>()) interactable->Interact();
}

// The flag blocks TryGrab at once, while the item falls 0.05 s later through the delayed restore.
// With false the routine runs but drops nothing.
void HandBehaviour::DisableWork(bool value) {
  isDisabled = value;
  if (gameObject()->activeInHierarchy()) StartCoroutine(DropAfterDelay(value));
}

engine::Routine HandBehaviour::DropAfterDelay(bool value) {
  co_await engine::wait::Seconds(kDropDelaySeconds);
  if (value) DropThing(false);
}

// Only the newest joint is remembered, so an earlier one has to be destroyed before this is
// called, or no drop would remove it.
void HandBehaviour::CreateJoint(engine::Rigidbody2D* rb) {
  if (engine::IsNull(rb)) return;
  auto* fixed = gameObject()->AddComponent<engine::FixedJoint2D>();
  fixed->SetConnectedBody(rb);
  joint = fixed;
}

}  // namespace game
