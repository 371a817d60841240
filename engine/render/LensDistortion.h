#pragma once
#include "engine/render/VolumeComponent.h"

namespace engine {

// Bends the picture around the centre: positive intensity bulges, negative pinches.
// Intensity -1..1, the multipliers 0..1 per axis; scale zooms to hide the borders.
class LensDistortion : public VolumeComponentOf<LensDistortion> {
 public:
  VolumeParameter<float> intensity{0.0f};
  VolumeParameter<float> xMultiplier{1.0f};
  VolumeParameter<float> yMultiplier{1.0f};
  VolumeParameter<Vec2> center{Vec2{0.5f, 0.5f}};
  VolumeParameter<float> scale{1.0f};
  std::vector<VolumeParameterBase*> parameters() override { return {&intensity, &xMultiplier, &yMultiplier, &center, &scale}; }
};

}  // namespace engine
