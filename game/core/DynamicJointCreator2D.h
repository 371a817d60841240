#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/GameObject.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

// Makes an item's hinge joints at its creation from a list, so that a template can place
// its pivots with transforms; again on demand, for example with flipped limits after
// mirroring.
class DynamicJointCreator2D : public engine::Behaviour {
 public:
  struct JointData {
    engine::Ref<engine::GameObject> jointObject;
    engine::Ref<engine::Transform> anchorPoint;
    engine::Ref<engine::Rigidbody2D> connectedBody;
    bool useLimits = false;
    float minLimit = 0.0f;
    float maxLimit = 0.0f;
  };

  std::vector<JointData> jointsToCreate;
  std::vector<engine::Ref<engine::HingeJoint2D>> createdJoints;

  static void Reflect(engine::ComponentType& t);

  void Awake() override;
  // Mirrored limits run from -maxLimit to -minLimit.
  void CreateJoints(bool flipLimits);

 private:
  void ClearExistingJoints();
};

}  // namespace game
