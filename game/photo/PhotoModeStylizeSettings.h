#pragma once
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

namespace engine {
class Material;
}

namespace game {

// The stylise values the viewfinder shader reads, copied whole.
struct PhotoModeStylizeSettings {
  static constexpr int PaletteSlots = 16;

  float PaletteAmount = 0.0f;
  float DitherAmount = 0.0f;
  float GlitchAmount = 0.0f;
  float GlitchBandPixels = 6.0f;
  float GlitchSeed = 0.0f;
  float OutlineAmount = 0.0f;
  float ScanlineAmount = 0.0f;
  float ScanlinePeriod = 2.0f;
  float StreakAmount = 0.0f;
  float HalftoneAmount = 0.0f;
  float SharpenAmount = 0.0f;
  float DepthAmount = 0.0f;
  engine::Vec2 DepthFocus{0.5f, 0.5f};
  engine::Vec2 ReferenceSize{1, 1};
  engine::Color OutlineColor = engine::Color::black();
  // May be empty; at most PaletteSlots are used.
  std::vector<engine::Color> PaletteColors;

  void Sanitize();
  void ApplyTo(engine::Material* material);
  static PhotoModeStylizeSettings Neutral(engine::Vec2 referenceSize);
};

}  // namespace game
