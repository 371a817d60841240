/*
 * Builds hinge joints from a list of pivots, once on waking with the limits as listed and again
 * whenever CreateJoints is called. Each call first destroys the joints made by the one before, so
 * repeated calls do not stack joints on the same objects.
 */
#include "game/core/DynamicJointCreator2D.h"

#include "engine/object/ComponentRegistry.h"

namespace game {

void DynamicJointCreator2D::Reflect(engine::ComponentType& t) {
  t.Op("CreateJoints", &DynamicJointCreator2D::CreateJoints);
}

void DynamicJointCreator2D::Awake() { CreateJoints(false); }

void DynamicJointCreator2D::ClearExistingJoints() {
  for (auto& joint : createdJoints)
    if (joint) engine::Object::Destroy(joint.get());
  createdJoints.clear();
}

void DynamicJointCreator2D::CreateJoints(bool flipLimits) {
  ClearExistingJoints();
  for (const JointData& data : jointsToCreate) {
    if (!data.jointObject || !data.anchorPoint) continue;
    engine::Vec3 pivot = data.anchorPoint->position();
    auto* joint = data.jointObject->AddComponent<engine::HingeJoint2D>();
    // Turned off because the connected anchor is set by hand below, from the same pivot.
    joint->SetAutoConfigureConnectedAnchor(false);
    engine::Vec3 own = data.jointObject->transform()->InverseTransformPoint(pivot);
    joint->SetAnchor({own.x, own.y});
    if (data.connectedBody) {
      joint->SetConnectedBody(data.connectedBody.get());
      engine::Vec3 other = data.connectedBody->transform()->InverseTransformPoint(pivot);
      joint->SetConnectedAnchor({other.x, other.y});
    } else {
      joint->SetConnectedAnchor({pivot.x, pivot.y});
    }
    joint->SetUseLimits(data.useLimits);
    if (data.useLimits) {
      engine::JointAngleLimits2D limits;
      // Negating the angles also swaps the ends: limits of -10 to 45 become -45 to 10, so min
      // stays below max.
      limits.min = flipLimits ? -data.maxLimit : data.minLimit;
      limits.max = flipLimits ? -data.minLimit : data.maxLimit;
      joint->SetLimits(limits);
    }
    createdJoints.push_back(joint);
  }
}

}  // namespace game
