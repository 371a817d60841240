/*
 * Keeps a mask's lazily made material in step with its sprite and transform. GetMaterial creates
 * it, ForceUpdateMask rewrites its texture and rectangle, and LateUpdate pushes the placement;
 * until the first request these updates write to no material.
 */
#include "game/masking/Mask.h"

#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprite.h"
#include "game/masking/MaskMaterialHandler.h"
#include "game/masking/MaskUtility.h"

namespace game {

namespace {
bool IsHard(MaskType type) { return static_cast<int>(type) < 4; }
}  // namespace

const std::shared_ptr<engine::Material>& Mask::GetMaterial() {
  if (!_material.value) {
    _material.value = MaskMaterialHandler::GetMaskInstance(maskType);
    if (maskSprite) MaskUtility::SetSprite(_material.value.get(), maskSprite.get());
  }
  return _material.value;
}

void Mask::ForceUpdateMask(std::shared_ptr<engine::Sprite> sprite) {
  maskSprite = std::move(sprite);
  if (maskSprite && _material.value) MaskUtility::SetSprite(_material.value.get(), maskSprite.get());
}

void Mask::ReplaceSprite(engine::SpriteRenderer& renderer, std::shared_ptr<engine::Sprite> sprite) {
  std::shared_ptr<engine::Sprite> shown = std::move(renderer.sprite);
  renderer.sprite = sprite;
  // Masks without a sprite hold null too, so going on with a null picture would match them and
  // hand them the new sprite.
  if (!shown) return;
  for (Mask* mask : renderer.gameObject()->GetComponents<Mask>())
    if (mask->maskSprite == shown) mask->ForceUpdateMask(sprite);
}

void Mask::PushToMaterial() {
  if (!_material.value || !maskSprite) return;
  MaskUtility::SetTransform(_material.value.get(), maskSprite.get(), Transform());
  if (IsHard(maskType)) MaskUtility::SetAlphaCutoff(_material.value.get(), alphaCutoff);
}

void Mask::LateUpdate() { PushToMaterial(); }

// The zero scale stays in the material until the next PushToMaterial; SetScale ignores a null
// material.
void Mask::OnDisable() {
  MaskUtility::SetScale(_material.value.get(), engine::Vec2{0, 0});
}

}  // namespace game
