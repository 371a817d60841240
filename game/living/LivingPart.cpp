#include "game/living/LivingPart.h"

#include "game/core/PhysicalBehaviour.h"

namespace game {

void LivingPart::Awake() {
  po = GetComponent<PhysicalBehaviour>();
  if (!connectedJoint) connectedJoint = GetComponent<engine::HingeJoint2D>();
  LivingBehaviour* living = po && po->living ? po->living.get() : GetComponent<LivingBehaviour>();
  if (!living) return;
  if (partConnection) living->partConnection = partConnection;
  living->livingPart = this;
}

}  // namespace game
