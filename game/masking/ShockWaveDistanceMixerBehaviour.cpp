/*
 * Averages the weighted shockwave clips and gives the driver the distance before TimelineEvaluate,
 * which writes the stored distance to the shader.
 */
#include "game/masking/ShockWaveDistanceMixerBehaviour.h"

#include "game/masking/ShockWaveDistanceClipBehaviour.h"
#include "game/masking/ShockWaveShaderDriver.h"

namespace game {

void ShockWaveDistanceMixerBehaviour::ProcessFrame(const std::vector<engine::ClipInput>& inputs,
                                                   engine::Object* binding) const {
  auto* driver = dynamic_cast<ShockWaveShaderDriver*>(binding);
  if (!driver) return;
  float sum = 0.0f, weights = 0.0f;
  for (const engine::ClipInput& in : inputs) {
    auto* clip = in.clip ? dynamic_cast<const ShockWaveDistanceClipBehaviour*>(in.clip->behaviour.get()) : nullptr;
    // Written as a negation so that a NaN weight is skipped too.
    if (!clip || !(in.weight > 0.0f)) continue;
    float t01 = in.duration > kMinDuration ? static_cast<float>(in.localTime / in.duration) : 0.0f;
    sum += in.weight * clip->Evaluate01(t01);
    weights += in.weight;
  }
  // Dividing by the weights keeps a lone fading clip at its full value: 2 at weight 0.25 gives 0.5
  // / 0.25 = 2.
  float value = weights > kMinWeight ? sum / weights : driver->GetWaveDistanceFromCenter();
  driver->SetWaveDistanceFromCenter(value);
  driver->TimelineEvaluate();
}

}  // namespace game
