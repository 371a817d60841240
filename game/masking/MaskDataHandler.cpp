/*
 * Forwards mask registration to the shared data and tears that data down once its last mask
 * leaves.
 */
#include "game/masking/MaskDataHandler.h"

#include "game/masking/MultiMaskData.h"
#include "game/masking/MultiMaskHandler.h"

namespace game {

MaskDataHandler::MaskDataHandler(const IMultiMask& mask) : MaskData(std::make_shared<MultiMaskData>(mask)) {}

void MaskDataHandler::Update() {
  if (MaskData) MaskData->UpdateState();
}

void MaskDataHandler::AddMask(IMultiMask& mask) {
  if (MaskData) MaskData->AddMask(mask);
}

bool MaskDataHandler::RemoveMask(IMultiMask& mask, IMultiMaskData& maskData) {
  maskData.RemoveMask(mask);
  if (!maskData.IsEmpty()) return false;
  // Must precede Destroy, because the call still reads the data's type, material and texture.
  MultiMaskHandler::MaterialCancellation(maskData.Type(), maskData.Material(), maskData.Texture());
  maskData.Destroy();
  return true;
}

}  // namespace game
