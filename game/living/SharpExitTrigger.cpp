/*
 * Between InitializeConnected and ClearConnected, wounds the surroundings once for each solid
 * collider that leaves the trigger, with a radius drawn at random from damageRadius.
 */
#include "game/living/SharpExitTrigger.h"

#include <algorithm>

#include "engine/base/Random.h"
#include "engine/object/GameObject.h"
#include "game/living/WoundBehaviour.h"

namespace game {

void SharpExitTrigger::InitializeConnected(LivingBehaviour* livingBehaviour, const std::vector<engine::Vec2>& radii) {
  // exitedColliders is emptied only by ClearConnected, so connecting again without it still skips
  // the colliders already seen.
  connectedLiving = livingBehaviour;
  damageRadius = radii;
}

void SharpExitTrigger::ClearConnected() {
  connectedLiving = nullptr;
  damageRadius.clear();
  exitedColliders.clear();
}

void SharpExitTrigger::OnTriggerExit2D(engine::Collider2D* other) {
  if (!other || other->isTrigger() || !connectedLiving || damageRadius.empty()) return;
  if (std::any_of(exitedColliders.begin(), exitedColliders.end(), [other](const auto& c) { return c.get() == other; }))
    return;
  if (WoundBehaviour* wounds = connectedLiving->woundBehaviour.get()) {
    engine::Vec2 radius = damageRadius[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(damageRadius.size())))];
    // With multiWound on, this reaches every wound-bearing part within 0.2 of the trigger.
    wounds->CreateWound(engine::Vec2(transform()->position()), radius, WoundType::Wound, true, nullptr, 0.2f, 0.55f, 1);
  }
  exitedColliders.push_back(other);
}

}  // namespace game
