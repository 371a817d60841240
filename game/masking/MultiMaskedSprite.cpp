#include "game/masking/MultiMaskedSprite.h"

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "game/masking/MaskMaterialHandler.h"
#include "game/masking/MultiMaskHandler.h"

namespace game {

void MultiMaskedSprite::SpriteRegistration() { MultiMaskHandler::SpriteRegistration(*this); }

void MultiMaskedSprite::SpriteCancellation() { MultiMaskHandler::SpriteCancellation(*this); }

void MultiMaskedSprite::ApplyMaterial(const std::shared_ptr<engine::Material>& material) {
  ApplyMaterials({material});
}

// The renderer draws once with each material, so it is clipped by the masks of every
// mask texture of its type.
void MultiMaskedSprite::ApplyMaterials(const std::vector<std::shared_ptr<engine::Material>>& materials) {
  sharedMaterials_ = materials;
  if (Renderer) Renderer->SetSharedMaterials(materials);
}

void MultiMaskedSprite::OnEnable() {
  Renderer = GetComponent<engine::Renderer>();
  SpriteRegistration();
}

void MultiMaskedSprite::OnDisable() {
  SpriteCancellation();
  if (UnmaskedMaterial) ApplyMaterial(UnmaskedMaterial);
  else if (MaskMaterialHandler::IsUnlit(MaskType)) ApplyMaterial(MaskMaterialHandler::DefaultUnlit());
  else ApplyMaterial(MaskMaterialHandler::DefaultLit());
}

}  // namespace game
