#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/Collider2D.h"

namespace game {

// One spawnable object whose pieces become world objects of their own as it is created.
class SuitBehaviour : public engine::Behaviour {
 public:
  // One collider of each piece, in the template's order.
  std::vector<engine::Ref<engine::Collider2D>> clothes;

  // At start, once the spawner has placed and mirrored the suit.
  void Start() override;
};

}  // namespace game
