/*
 * Owns the float array, its texture and the material that one group of masks shares. Adding and
 * removing masks binds nothing to the material; each Update method rewrites its own fields in the
 * records, then uploads the whole array. Masks are held as raw pointers, so each must be removed
 * before it dies.
 */
#include "game/masking/MultiMaskData.h"

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/masking/IMultiMask.h"
#include "game/masking/MaskMaterialHandler.h"
#include "game/masking/MultiMaskHandler.h"

namespace game {

MultiMaskData::MultiMaskData(const IMultiMask& mask)
    : texture_(mask.Sprite() ? mask.Sprite()->texture() : nullptr), type_(mask.Type()) {
  MultiMaskUtility::MaskData made = MultiMaskUtility::CreateMaskData(MultiMaskUtility::kInitialResolution);
  _data = std::move(made.data);
  _rectCounter = std::move(made.rectCounter);
  _dataTexture = std::move(made.texture);
  material_ = MaskMaterialHandler::GetMultiMaskInstance(type_);
  MultiMaskUtility::SetMaskTexture(material_.get(), texture_);
  // Registration hands the material to renderers at once, so its mask texture is bound first.
  MultiMaskHandler::MaterialRegistration(type_, material_, texture_);
  _isHard = MultiMaskUtility::IsHard(type_);
}

void MultiMaskData::AddMask(IMultiMask& mask) {
  // Without this return the loop below would never end: the utility also returns false for a
  // missing sprite, and no doubling cures that.
  if (!mask.Sprite()) return;
  while (!MultiMaskUtility::AddMask(_masks, _data, _rectCounter, mask))
    MultiMaskUtility::Expand(_data, _dataTexture, static_cast<int>(_rectCounter.size()));
  mask.SetMultiMaskData(this);
}

void MultiMaskData::RemoveMask(IMultiMask& mask) {
  MultiMaskUtility::RemoveMask(_masks, _data, _rectCounter, mask);
  mask.SetMultiMaskData(nullptr);
}

// Binding again on every upload is what moves the material to the wider texture after Expand.
void MultiMaskData::Upload() { MultiMaskUtility::SetMaskData(material_.get(), _dataTexture, _data); }

void MultiMaskData::UpdateState() {
  MultiMaskUtility::UpdateState(_masks, _data, _isHard);
  Upload();
}

void MultiMaskData::UpdatePosition() {
  MultiMaskUtility::UpdatePosition(_masks, _data);
  Upload();
}

void MultiMaskData::UpdateScale() {
  MultiMaskUtility::UpdateScale(_masks, _data);
  Upload();
}

void MultiMaskData::UpdateRotation() {
  MultiMaskUtility::UpdateRotation(_masks, _data);
  Upload();
}

void MultiMaskData::UpdateAlphaCutoff() {
  MultiMaskUtility::UpdateAlphaCutoff(_masks, _data);
  Upload();
}

// Resetting the pointers makes a second call do nothing.
void MultiMaskData::Destroy() {
  if (_dataTexture) engine::Object::DestroyImmediate(_dataTexture.get());
  if (material_) engine::Object::DestroyImmediate(material_.get());
  _dataTexture.reset();
  material_.reset();
}

}  // namespace game
