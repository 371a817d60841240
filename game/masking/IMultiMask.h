#pragma once
#include "game/masking/IMask.h"

namespace game {

class IMultiMaskData;

// A mask listed in a shared multi-mask data texture.
class IMultiMask : public IMask {
 public:
  // Index of the first float of the mask's record in its data array.
  virtual int DataIndex() const = 0;
  virtual void SetDataIndex(int index) = 0;
  // The data the mask is registered in; null when not registered.
  virtual IMultiMaskData* MultiMaskData() const = 0;
  virtual void SetMultiMaskData(IMultiMaskData* data) = 0;
};

}  // namespace game
