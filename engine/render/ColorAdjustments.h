#pragma once
#include "engine/render/VolumeComponent.h"

namespace engine {

// Exposure in stops, contrast and saturation in -100..100, hue shift in degrees.
class ColorAdjustments : public VolumeComponentOf<ColorAdjustments> {
 public:
  VolumeParameter<float> postExposure{0.0f};
  VolumeParameter<float> contrast{0.0f};
  VolumeParameter<Color> colorFilter{Color::white()};
  VolumeParameter<float> hueShift{0.0f};
  VolumeParameter<float> saturation{0.0f};
  std::vector<VolumeParameterBase*> parameters() override { return {&postExposure, &contrast, &colorFilter, &hueShift, &saturation}; }
};

}  // namespace engine
