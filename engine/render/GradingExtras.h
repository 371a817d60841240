#pragma once
#include "engine/base/Color.h"
#include "engine/render/VolumeComponent.h"

namespace engine {

// The secondary grading effects. Maps may set them; a volume that pins them with
// their neutral values takes them out of the picture.

// Per-channel curves, as gains of the shadows, midtones and highlights of each channel.
class ColorCurves : public VolumeComponentOf<ColorCurves> {
 public:
  VolumeParameter<Vec2> master{Vec2{1, 1}};
  VolumeParameter<Vec2> red{Vec2{1, 1}};
  VolumeParameter<Vec2> green{Vec2{1, 1}};
  VolumeParameter<Vec2> blue{Vec2{1, 1}};
  std::vector<VolumeParameterBase*> parameters() override { return {&master, &red, &green, &blue}; }
};

// Each output channel as a mix of the input channels, in percent.
class ChannelMixer : public VolumeComponentOf<ChannelMixer> {
 public:
  VolumeParameter<Color> redOut{Color{100, 0, 0, 0}};
  VolumeParameter<Color> greenOut{Color{0, 100, 0, 0}};
  VolumeParameter<Color> blueOut{Color{0, 0, 100, 0}};
  std::vector<VolumeParameterBase*> parameters() override { return {&redOut, &greenOut, &blueOut}; }
};

// Tints of the shadows and the highlights, balanced -100..100.
class SplitToning : public VolumeComponentOf<SplitToning> {
 public:
  VolumeParameter<Color> shadows{Color::gray()};
  VolumeParameter<Color> highlights{Color::gray()};
  VolumeParameter<float> balance{0.0f};
  std::vector<VolumeParameterBase*> parameters() override { return {&shadows, &highlights, &balance}; }
};

class ShadowsMidtonesHighlights : public VolumeComponentOf<ShadowsMidtonesHighlights> {
 public:
  VolumeParameter<Color> shadows{Color{1, 1, 1, 0}};
  VolumeParameter<Color> midtones{Color{1, 1, 1, 0}};
  VolumeParameter<Color> highlights{Color{1, 1, 1, 0}};
  std::vector<VolumeParameterBase*> parameters() override { return {&shadows, &midtones, &highlights}; }
};

class LiftGammaGain : public VolumeComponentOf<LiftGammaGain> {
 public:
  VolumeParameter<Color> lift{Color{1, 1, 1, 0}};
  VolumeParameter<Color> gamma{Color{1, 1, 1, 0}};
  VolumeParameter<Color> gain{Color{1, 1, 1, 0}};
  std::vector<VolumeParameterBase*> parameters() override { return {&lift, &gamma, &gain}; }
};

// A wide-angle projection that keeps verticals straight; distance 0..1.
class PaniniProjection : public VolumeComponentOf<PaniniProjection> {
 public:
  VolumeParameter<float> distance{0.0f};
  VolumeParameter<float> cropToFit{1.0f};
  std::vector<VolumeParameterBase*> parameters() override { return {&distance, &cropToFit}; }
};

}  // namespace engine
