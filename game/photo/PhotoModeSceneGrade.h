#pragma once
#include <memory>

#include "engine/render/Texture.h"

namespace engine {
class Transform;
}

namespace game {

// The map's own grade, read from its volumes before photo mode lays its own over them:
// the baseline of the player's grade.
struct PhotoModeSceneGrade {
  float saturation = 0.0f;
  float contrast = 0.0f;
  float temperature = 0.0f;
  float tint = 0.0f;
  float vignette = 0.0f;
  float grain = 0.0f;
  float glow = 0.0f;
  float lensDistortion = 0.0f;
  float chromaticAberration = 0.0f;
  std::shared_ptr<engine::Texture> lut;
  float lutContribution = 0.0f;

  // The grade in force at the trigger's position on the layers of the mask.
  static PhotoModeSceneGrade Resolve(const engine::Transform* trigger, int layerMask);
};

}  // namespace game
