#pragma once
#include "engine/render/VolumeComponent.h"

namespace engine {

// Noise over the picture; response (0..1) keeps it out of the highlights.
class FilmGrain : public VolumeComponentOf<FilmGrain> {
 public:
  VolumeParameter<float> intensity{0.0f};
  VolumeParameter<float> response{0.8f};
  std::vector<VolumeParameterBase*> parameters() override { return {&intensity, &response}; }
};

}  // namespace engine
