#pragma once
#include "game/masking/MaskedSprite.h"

namespace game {

// A sprite-shape renderer clipped to a Mask: both of its slots, fill and edge, draw with
// the mask's material.
class MaskedSpriteShape : public MaskedSprite {
 public:
  void ApplyMaterial(const std::shared_ptr<engine::Material>& material) override;
};

}  // namespace game
