#pragma once

namespace game {

class PhysicalBehaviour;

// Hook: a component of a subsystem above this one that links up with the physical object
// beside it. The physical object cannot name those classes, so each says itself what it
// takes from the object. Filled by LivingBehaviour, SharpConnector and WoundBehaviour.
class IPhysicalCompanion {
 public:
  virtual ~IPhysicalCompanion() = default;
  // While the object caches its companions, in its Awake.
  virtual void OnPhysicalAwake(PhysicalBehaviour& /*physical*/) {}
  // In the object's Start.
  virtual void OnPhysicalStart(PhysicalBehaviour& /*physical*/) {}
};

}  // namespace game
