#pragma once
#include <memory>

#include "game/masking/MultiMaskedSprite.h"

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine

namespace game {

// A sprite-shape renderer clipped by the multi-masks of one type whose sprites lie in the
// texture of its target sprite: its fill and edge both draw with that texture's material,
// or with the type's default multi-mask material while the texture has no masks.
class MultiMaskedSpriteShape : public MultiMaskedSprite {
 public:
  std::shared_ptr<engine::Sprite> targetSprite;

  // The texture of the target sprite; null without one.
  std::shared_ptr<engine::Texture2D> TargetTexture() const;

  void SpriteRegistration() override;
  void SpriteCancellation() override;
  // Both slots, fill and edge, get the material.
  void ApplyMaterial(const std::shared_ptr<engine::Material>& material) override;
  // A shape draws one material, the first.
  void ApplyMaterials(const std::vector<std::shared_ptr<engine::Material>>& materials) override;
};

}  // namespace game
