#pragma once
#include <memory>

#include "engine/render/Texture.h"
#include "engine/render/VolumeComponent.h"

namespace engine {

// A colour look-up table applied over the graded picture; contribution 0..1.
class ColorLookup : public VolumeComponentOf<ColorLookup> {
 public:
  VolumeParameter<std::shared_ptr<Texture>> texture;
  VolumeParameter<float> contribution{0.0f};
  std::vector<VolumeParameterBase*> parameters() override { return {&texture, &contribution}; }
};

}  // namespace engine
