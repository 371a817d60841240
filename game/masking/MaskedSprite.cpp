/*
 * Swaps a renderer's shared material as the component is enabled and disabled; both directions go
 * through the virtual ApplyMaterial, so an override governs them alike.
 */
#include "game/masking/MaskedSprite.h"

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "game/masking/MaskMaterialHandler.h"

namespace game {

void MaskedSprite::ApplyMask() {
  if (Renderer && Mask) ApplyMaterial(Mask->GetMaterial());
}

void MaskedSprite::ApplyMaterial(const std::shared_ptr<engine::Material>& material) {
  if (Renderer) Renderer->SetSharedMaterial(material);
}

void MaskedSprite::OnEnable() {
  Renderer = GetComponent<engine::Renderer>();
  ApplyMask();
}

void MaskedSprite::OnDisable() {
  if (!Renderer) return;
  // UnmaskedMaterial wins when set; a missing mask counts as unlit.
  if (UnmaskedMaterial) ApplyMaterial(UnmaskedMaterial);
  else if (!Mask || MaskMaterialHandler::IsUnlit(Mask->maskType)) ApplyMaterial(MaskMaterialHandler::DefaultUnlit());
  else ApplyMaterial(MaskMaterialHandler::DefaultLit());
}

}  // namespace game
