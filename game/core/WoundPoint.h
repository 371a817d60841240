#pragma once
#include <vector>

#include "engine/base/Vec2.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"

namespace game {

class WoundBehaviour;

// A fixed place on a body part where a wound is painted on demand (the bites of an
// infection, a template's scars).
class WoundPoint : public engine::Behaviour {
 public:
  static constexpr float kCriticalAlphaLost = 0.55f;

  engine::Ref<engine::Transform> _transform;
  engine::Ref<WoundBehaviour> woundBehaviour;
  std::vector<engine::Vec2> woundRadius;
  // Empty: no critical wound under the ordinary one.
  std::vector<engine::Vec2> criticalWoundRadius;

  static void Reflect(engine::ComponentType& t);

  void Activate();
};

}  // namespace game
