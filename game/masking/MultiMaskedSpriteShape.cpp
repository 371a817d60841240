/*
 * Funnels the list form, the single form and the base class's OnDisable through this
 * ApplyMaterial, so both renderer slots hold the same material.
 */
#include "game/masking/MultiMaskedSpriteShape.h"

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/masking/MultiMaskHandler.h"

namespace game {

std::shared_ptr<engine::Texture2D> MultiMaskedSpriteShape::TargetTexture() const {
  return targetSprite ? targetSprite->texture() : nullptr;
}

void MultiMaskedSpriteShape::SpriteRegistration() { MultiMaskHandler::SpriteRegistration(*this); }

void MultiMaskedSpriteShape::SpriteCancellation() { MultiMaskHandler::SpriteCancellation(*this); }

void MultiMaskedSpriteShape::ApplyMaterial(const std::shared_ptr<engine::Material>& material) {
  // One entry is kept although the renderer gets two. A null material from an empty list is stored
  // as one null entry.
  sharedMaterials_.assign(1, material);
  if (Renderer) Renderer->SetSharedMaterials({material, material});
}

void MultiMaskedSpriteShape::ApplyMaterials(const std::vector<std::shared_ptr<engine::Material>>& materials) {
  ApplyMaterial(materials.empty() ? nullptr : materials.front());
}

}  // namespace game
