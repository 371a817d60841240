#pragma once
#include <memory>

#include "game/masking/IMultiMaskData.h"

namespace game {

class IMultiMask;

// Holds one multi-mask data in its dictionary entry.
struct MaskDataHandler {
  std::shared_ptr<IMultiMaskData> MaskData;

  MaskDataHandler() = default;
  // A new data for the mask's type and texture.
  explicit MaskDataHandler(const IMultiMask& mask);

  bool IsEmpty() const { return !MaskData || MaskData->IsEmpty(); }
  void Update();
  void AddMask(IMultiMask& mask);
  // Removes the mask; when none is left, withdraws the data's material from the renderers
  // and destroys it. Returns whether it became empty.
  bool RemoveMask(IMultiMask& mask, IMultiMaskData& maskData);
};

}  // namespace game
