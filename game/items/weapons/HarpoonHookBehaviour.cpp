#include "game/items/weapons/HarpoonHookBehaviour.h"

#include "engine/physics/DistanceJoint2D.h"

namespace game {

void HarpoonHookBehaviour::OnCollisionEnter2D(const engine::Collision2D&) {
  HarpoonBehaviour* gun = harpoonBehaviour.get();
  if (gun && gun->isChangingDistance && gun->isActivated) StartCoroutine(StopChangingDistance());
}

// The hook hangs at the length it had when it struck.
engine::Routine HarpoonHookBehaviour::StopChangingDistance() {
  co_await engine::wait::Seconds(0.3);
  HarpoonBehaviour* gun = harpoonBehaviour.get();
  if (!gun) co_return;
  gun->StartCoroutine(gun->Cooldown());
  if (gun->joint) gun->joint->SetDistance(gun->HookDistance());
  gun->StopChangingDistance();
}

}  // namespace game
