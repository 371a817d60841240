#pragma once
#include "engine/render/VolumeComponent.h"

namespace engine {

// Darkens (or tints) towards the edges. Centre in viewport units; intensity and
// smoothness 0..1; rounded keeps the shape a circle on wide screens.
class Vignette : public VolumeComponentOf<Vignette> {
 public:
  VolumeParameter<Color> color{Color::black()};
  VolumeParameter<Vec2> center{Vec2{0.5f, 0.5f}};
  VolumeParameter<float> intensity{0.0f};
  VolumeParameter<float> smoothness{0.2f};
  VolumeParameter<bool> rounded{false};
  std::vector<VolumeParameterBase*> parameters() override { return {&color, &center, &intensity, &smoothness, &rounded}; }
};

}  // namespace engine
