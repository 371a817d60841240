#include "game/living/SeparatingSyringe.h"

#include "engine/object/GameObject.h"
#include "game/living/LivingPart.h"

namespace game {

void SeparatingSyringe::OnEnable() {
  auto* part = GetComponent<LivingPart>();
  if (part && part->connectedJoint) StartCoroutine(Act());
}

// A break force of 0 lets the physics break the joint at the first pull.
engine::Routine SeparatingSyringe::Act() {
  co_await engine::wait::Seconds(0.5f);
  auto* part = GetComponent<LivingPart>();
  if (!part || !part->connectedJoint) co_return;
  part->connectedJoint->SetBreakForce(0.0f);
  part->PlayBreakSound();
}

}  // namespace game
