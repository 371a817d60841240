#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

// The root of a debris template: before its first frame it sets its pieces loose with a
// random throw each, and goes.
class DebrisPackBehaviour : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Rigidbody2D>> debris;
  std::vector<engine::Ref<engine::Transform>> otherObjects;
  float throwForce = 50.0f;
  // The broken object's velocity is divided by this for each piece.
  float velocityDivider = 10.0f;

  void Start() override;
};

}  // namespace game
