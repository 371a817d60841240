#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"

namespace game {

class IHumanoid;

// On a trigger: whatever physical body passes through stops colliding with one chosen
// collider until it has left (a door frame, a hole in a wall). A humanoid is taken whole
// with its first part in and let go only when its main part leaves.
class TriggerIgnoreCollision : public engine::Behaviour {
 public:
  engine::Ref<engine::Collider2D> objectToIgnore;
  bool ignoreChoosenCollider = true;
  std::vector<engine::Ref<engine::Collider2D>> blackList;
  std::vector<engine::Ref<engine::Collider2D>> ignored;
  // A partner trigger that must leave alone what this one has taken.
  engine::Ref<TriggerIgnoreCollision> componentToAddBlacklisted;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  bool Passes(engine::Collider2D* other) const;
  static IHumanoid* HumanoidOf(engine::Collider2D* other);
  void Take(engine::Collider2D* collider);
  void Release(engine::Collider2D* collider);
  bool IsIgnored(const engine::Collider2D* collider) const;
};

}  // namespace game
