#include "game/masking/MultiMaskedSprite.h"

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "game/masking/MaskMaterialHandler.h"
#include "game/masking/MultiMaskHandler.h"

namespace game {

void MultiMaskedSprite::SpriteRegistration() { MultiMaskHandler::SpriteRegistration(*this); }

void MultiMaskedSprite::SpriteCancellation() { MultiMaskHandler::SpriteCancellation(*this); }

void MultiMaskedSprite::ApplyMaterial(const std::shared_ptr<engine::Material>& material) {
  sharedMaterials_.assign(1, material);
  if (Renderer) Renderer->SetSharedMaterial(material);
}

// The engine's renderers draw one material; until they take a list, the first material
// (the oldest mask texture of the type) is the one drawn.
void MultiMaskedSprite::ApplyMaterials(const std::vector<std::shared_ptr<engine::Material>>& materials) {
  sharedMaterials_ = materials;
  if (Renderer && !materials.empty()) Renderer->SetSharedMaterial(materials.front());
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
