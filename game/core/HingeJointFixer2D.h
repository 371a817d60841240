#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

// Re-attaches an item's joints once the scene has settled after its first frame, so that
// they measure their anchors from where the bodies really are; templates also call Fix
// after whatever moves the bodies apart from their joints (a resize).
class HingeJointFixer2D : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Joint2D>> jointsToFix;
  // One entry per joint to fix, in the same order; none for a missing joint.
  std::vector<engine::Ref<engine::Rigidbody2D>> connectedBodies;

  static void Reflect(engine::ComponentType& t);

  void Start() override;
  void Fix();

 private:
  engine::Routine FixNextFrame();
  void NoteConnectedBodies();
};

}  // namespace game
