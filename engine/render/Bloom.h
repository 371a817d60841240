#pragma once
#include "engine/render/VolumeComponent.h"

namespace engine {

// Glow around what is brighter than the threshold; scatter (0..1) widens it.
class Bloom : public VolumeComponentOf<Bloom> {
 public:
  VolumeParameter<float> threshold{0.9f};
  VolumeParameter<float> intensity{0.0f};
  VolumeParameter<float> scatter{0.7f};
  VolumeParameter<Color> tint{Color::white()};
  VolumeParameter<float> clamp{65472.0f};
  std::vector<VolumeParameterBase*> parameters() override { return {&threshold, &intensity, &scatter, &tint, &clamp}; }
};

}  // namespace engine
