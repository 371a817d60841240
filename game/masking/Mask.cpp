#include "game/masking/Mask.h"

#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprite.h"
#include "game/masking/MaskMaterialHandler.h"
#include "game/masking/MaskUtility.h"

namespace game {

namespace {
bool IsHard(MaskType type) { return static_cast<int>(type) < 4; }
}  // namespace

Mask::Mask(const Mask& other)
    : engine::Behaviour(other),
      maskSprite(other.maskSprite),
      maskType(other.maskType),
      alphaCutoff(other.alphaCutoff),
      spriteRenderer(other.spriteRenderer) {}

Mask& Mask::operator=(const Mask& other) {
  engine::Behaviour::operator=(other);
  maskSprite = other.maskSprite;
  maskType = other.maskType;
  alphaCutoff = other.alphaCutoff;
  spriteRenderer = other.spriteRenderer;
  return *this;
}

const std::shared_ptr<engine::Material>& Mask::GetMaterial() {
  if (!_material) {
    _material = MaskMaterialHandler::GetMaskInstance(maskType);
    if (maskSprite) MaskUtility::SetSprite(_material.get(), maskSprite.get());
  }
  return _material;
}

void Mask::ForceUpdateMask(std::shared_ptr<engine::Sprite> sprite) {
  maskSprite = std::move(sprite);
  if (maskSprite && _material) MaskUtility::SetSprite(_material.get(), maskSprite.get());
}

engine::Transform* Mask::Transform() const { return _transform ? _transform : transform(); }

void Mask::PushToMaterial() {
  if (!_material || !maskSprite) return;
  MaskUtility::SetTransform(_material.get(), maskSprite.get(), Transform());
  if (IsHard(maskType)) MaskUtility::SetAlphaCutoff(_material.get(), alphaCutoff);
}

void Mask::OnEnable() { _transform = transform(); }

void Mask::LateUpdate() { PushToMaterial(); }

void Mask::OnDisable() {
  MaskUtility::SetScale(_material.get(), engine::Vec2{0, 0});
}

}  // namespace game
