/*
 * Fills both renderer slots with whichever material MaskedSprite applies, masked or restored.
 */
#include "game/masking/MaskedSpriteShape.h"

#include "engine/render/Material.h"

namespace game {

void MaskedSpriteShape::ApplyMaterial(const std::shared_ptr<engine::Material>& material) {
  if (Renderer) Renderer->SetSharedMaterials({material, material});
}

}  // namespace game
