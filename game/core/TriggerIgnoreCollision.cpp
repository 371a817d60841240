/*
 * Switches off collisions between passing bodies and one chosen collider, and switches them on
 * again afterwards. Enter and exit share one filter, then either handle a single collider or walk
 * all the parts of a humanoid. Take and Release mirror each other over the ignored list, the
 * physics pair and the partner's blacklist, so a change to one needs its counterpart in the other.
 */
#include "game/core/TriggerIgnoreCollision.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "game/core/IHumanoid.h"
#include "game/core/ILiving.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/RefAs.h"

namespace game {

namespace {
using ColliderList = std::vector<engine::Ref<engine::Collider2D>>;
bool Contains(const ColliderList& list, const engine::Collider2D* c) {
  return std::any_of(list.begin(), list.end(), [c](const auto& r) { return r.get() == c; });
}
}  // namespace

bool TriggerIgnoreCollision::IsIgnored(const engine::Collider2D* collider) const { return Contains(ignored, collider); }

// Leaving colliders are filtered here too, so a blacklisted one is neither taken nor released.
bool TriggerIgnoreCollision::Passes(engine::Collider2D* other) const {
  if (!other || other->isTrigger() || Contains(blackList, other) || !objectToIgnore) return false;
  auto* physical = other->GetComponent<PhysicalBehaviour>();
  return physical && physical->rb;
}

IHumanoid* TriggerIgnoreCollision::HumanoidOf(engine::Collider2D* other) {
  auto* physical = other->GetComponent<PhysicalBehaviour>();
  const ILiving* living = physical ? RefAs<ILiving>(physical->living) : nullptr;
  return living ? living->Humanoid() : nullptr;
}

void TriggerIgnoreCollision::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!Passes(other) || IsIgnored(other)) return;
  if (IHumanoid* humanoid = HumanoidOf(other)) {
    // Each part is checked just before it is taken, so one that is already listed is not added
    // twice.
    for (auto& part : humanoid->BodyPartColliders())
      if (part && !IsIgnored(part.get())) Take(part.get());
    return;
  }
  Take(other);
}

void TriggerIgnoreCollision::OnTriggerExit2D(engine::Collider2D* other) {
  if (!Passes(other) || !IsIgnored(other)) return;
  if (IHumanoid* humanoid = HumanoidOf(other)) {
    const auto* main = RefAs<engine::Component>(humanoid->MainLiving());
    // An arm that leaves first changes nothing; once the main part's object leaves, every part is
    // released, even an arm still inside the trigger.
    if (!main || main->gameObject() != other->gameObject()) return;
    for (auto& part : humanoid->BodyPartColliders())
      if (part) Release(part.get());
    return;
  }
  Release(other);
}

void TriggerIgnoreCollision::Take(engine::Collider2D* collider) {
  // With the flag off physics stays untouched, but the collider is still tracked and blacklisted
  // for the partner.
  if (ignoreChoosenCollider) engine::Physics2D::IgnoreCollision(collider, objectToIgnore.get(), true);
  ignored.push_back(collider);
  if (TriggerIgnoreCollision* partner = componentToAddBlacklisted.get(); partner && !Contains(partner->blackList, collider))
    partner->blackList.push_back(collider);
}

void TriggerIgnoreCollision::Release(engine::Collider2D* collider) {
  if (ignoreChoosenCollider && objectToIgnore) engine::Physics2D::IgnoreCollision(collider, objectToIgnore.get(), false);
  std::erase_if(ignored, [collider](const auto& r) { return r.get() == collider; });
  if (TriggerIgnoreCollision* partner = componentToAddBlacklisted.get())
    std::erase_if(partner->blackList, [collider](const auto& r) { return r.get() == collider; });
}

}  // namespace game
