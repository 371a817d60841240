#pragma once
#include "engine/render/VolumeComponent.h"

namespace engine {

// Temperature (-100 cool .. 100 warm) and tint (-100 green .. 100 magenta).
class WhiteBalance : public VolumeComponentOf<WhiteBalance> {
 public:
  VolumeParameter<float> temperature{0.0f};
  VolumeParameter<float> tint{0.0f};
  std::vector<VolumeParameterBase*> parameters() override { return {&temperature, &tint}; }
};

}  // namespace engine
