#pragma once

#include "engine/base/Vec2.h"
#include "engine/object/GameObject.h"
#include "engine/object/Behaviour.h"
#include "engine/physics/HingeJoint2D.h"

namespace engine {
class ComponentType;
}

namespace game {

// Holds a tank's gun barrel at its present angle, or frees it within its limits. Its
// angles count from the barrel lying level with its turret, whatever turn the hinge was
// made at.
class TankBarrelBehaviour : public engine::Behaviour {
 public:
  engine::Ref<engine::HingeJoint2D> joint;
  engine::Vec2 limitsRange{-35, 35};
  engine::Ref<engine::Transform> _transform;

  static void Reflect(engine::ComponentType& t);
  void Start() override;

  void FixBarrel();
  void ReleaseBarrel() { SetLimits(limitsRange.x, limitsRange.y); }
  void AlignBarrel() { SetLimits(0, 0); }
  void SetLimits(float value1, float value2);
  // The one angle both limits take to lock the barrel where it points now.
  float LockAngle() const;
  // Makes the hinge again where the turret holds the barrel now (after a mirror has moved
  // both to the other side, or a resize has moved them apart), keeping the barrel locked or
  // free as it was.
  void Remount();

 private:
  // The barrel's scale when its hinge was last made again.
  engine::Vec3 mountedScale_;
};

}  // namespace game
