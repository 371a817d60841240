#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"

namespace game {

class PhysicalBehaviour;

// The companion of a phase cable: the two bodies it joins stop colliding with each
// other until it goes.
class PhaseWireBehaviour : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Collider2D>> firstColliders;
  std::vector<engine::Ref<engine::Collider2D>> secondColliders;

  void Connect(PhysicalBehaviour* first, PhysicalBehaviour* second);
  void SetIgnoreCollision(bool value);

  void OnDestroy() override { SetIgnoreCollision(false); }
};

}  // namespace game
