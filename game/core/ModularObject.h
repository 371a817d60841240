#pragma once
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/physics/AnchoredJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Joint2D.h"
#include "game/core/PhysicalBehaviour.h"

namespace game {


// An item made of several physical objects that move as one.
class ModularObject : public engine::Behaviour {
 public:
  std::vector<engine::Ref<PhysicalBehaviour>> parts;
  std::vector<engine::Ref<engine::Joint2D>> joints;
  std::vector<engine::Ref<engine::HingeJoint2D>> jointsToSaveLimits;
  bool saving = false;

  // After parts were moved apart (a mod's moved limbs), each auto-configured joint measures
  // its connected anchor again from where its two parts now stand, so it holds them there
  // instead of pulling them back.
  void ReanchorJoints() {
    for (auto& joint : joints)
      if (auto* anchored = dynamic_cast<engine::AnchoredJoint2D*>(joint.get());
          anchored && anchored->autoConfigureConnectedAnchor())
        anchored->SetAutoConfigureConnectedAnchor(true);
  }
};

}  // namespace game
