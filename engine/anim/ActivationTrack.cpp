/*
 * Turns the bound object on while at least one clip input has positive weight, and off when none
 * has.
 */
#include "engine/anim/ActivationTrack.h"

#include "engine/anim/TrackBinding.h"
#include "engine/object/GameObject.h"

namespace engine {

void ActivationTrack::Evaluate(Object* binding, const std::vector<ClipInput>& inputs, double time) {
  GameObject* go = BoundGameObject(binding);
  if (!go) return;
  bool on = false;
  for (auto& in : inputs) on = on || in.weight > 0.0f;
  if (go->activeSelf() != on) go->SetActive(on);
}

}  // namespace engine
