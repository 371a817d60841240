#pragma once
#include "engine/object/Behaviour.h"
#include "engine/object/Transform.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {

// The resize gizmo. So far only its target and the group it resizes, which a drag in
// stopped time carries as one piece.
class Resizer : public engine::Behaviour {
 public:
  bool isResizingGroup = false;
  // The temporary parent of the selected bodies while they are resized together.
  engine::Ref<engine::Transform> resizingGroupTransform;
  engine::Ref<PhysicalBehaviour> target;

  // None ends resizing.
  void SetResizable(PhysicalBehaviour* body) {
    target = body;
    if (!body) isResizingGroup = false;
  }
};

}  // namespace game
