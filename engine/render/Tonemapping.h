#pragma once
#include "engine/render/VolumeComponent.h"

namespace engine {

enum class TonemappingMode { None, Neutral, ACES };

// Maps the picture's range into what the screen shows: Neutral keeps colours and
// rolls off highlights only; ACES is the filmic curve with its deeper contrast.
class Tonemapping : public VolumeComponentOf<Tonemapping> {
 public:
  VolumeParameter<TonemappingMode> mode{TonemappingMode::None};
  std::vector<VolumeParameterBase*> parameters() override { return {&mode}; }
};

}  // namespace engine
