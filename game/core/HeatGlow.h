#pragma once
#include <memory>

#include "engine/object/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// The glow of a hot metal object: an overlay child over its sprite, in the scene's glow
// material, whose alpha rises with the temperature. Owned by the object's
// PhysicalBehaviour; a cooled object only hides the overlay.
class HeatGlow {
 public:
  static constexpr float MinTemperature = 40.0f;
  static constexpr float MaxTemperature = 500.0f;
  static constexpr const char* ChildName = "Heat Glow";
  static constexpr int OrderOffset = 2;

  engine::Ref<engine::SpriteRenderer> source;
  engine::Ref<engine::SpriteRenderer> glow;

  // Null without a source renderer or without the scene's glow material.
  static std::shared_ptr<HeatGlow> Create(engine::SpriteRenderer* source);
  void SetTemperature(float temperature);
  // 0 at MinTemperature and below, 1 at MaxTemperature and above; fast at first, so that
  // warm metal shows.
  static float Alpha(float temperature);
};

}  // namespace game
