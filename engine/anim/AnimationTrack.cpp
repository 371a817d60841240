/*
 * Poses the bound object from the heaviest weighted clip that has an animation, sampled at that
 * clip's local time; without one it writes nothing.
 */
#include "engine/anim/AnimationTrack.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/TrackBinding.h"
#include "engine/object/GameObject.h"

namespace engine {

void AnimationTrack::Evaluate(Object* binding, const std::vector<ClipInput>& inputs, double time) {
  GameObject* go = BoundGameObject(binding);
  if (!go) return;
  // On equal weights the earlier input wins.
  const ClipInput* best = nullptr;
  for (auto& in : inputs)
    if (in.weight > 0.0f && in.clip->animation && (!best || in.weight > best->weight)) best = &in;
  if (best) best->clip->animation->Sample(*go, best->localTime);
}

}  // namespace engine
