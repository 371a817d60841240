#pragma once
#include "engine/render/VolumeComponent.h"

namespace engine {

// Splits red and blue apart towards the edges; intensity 0..1.
class ChromaticAberration : public VolumeComponentOf<ChromaticAberration> {
 public:
  VolumeParameter<float> intensity{0.0f};
  std::vector<VolumeParameterBase*> parameters() override { return {&intensity}; }
};

}  // namespace engine
