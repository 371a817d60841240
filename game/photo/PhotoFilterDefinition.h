#pragma once
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace game {

// A colour filter: the grade it sets when chosen and the look-up table it applies.
struct PhotoFilterDefinition {
  std::string displayName = "None";
  std::shared_ptr<engine::Sprite> icon;
  std::shared_ptr<engine::Texture> lut;
  float lutContribution = 1.0f;
  float saturation = 0.0f;
  float contrast = 0.0f;
  float vignetteIntensity = 0.0f;
  float filmGrainIntensity = 0.0f;
  float bloomBoost = 0.0f;
};

}  // namespace game
