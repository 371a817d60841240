/*
 * Gives a mask a new sprite, both in its field and in its material, so that the two agree.
 */
#include "game/core/DynamicMaskChanger.h"

#include "game/masking/MaskUtility.h"

namespace game {

void DynamicMaskChanger::Reflect(engine::ComponentType& t) { t.Op("SetMask", &DynamicMaskChanger::SetMask); }

void DynamicMaskChanger::SetMask(std::shared_ptr<engine::Sprite> sprite) {
  if (!mask) return;
  mask->maskSprite = sprite;
  MaskUtility::SetSprite(mask->GetMaterial().get(), sprite.get());
}

}  // namespace game
