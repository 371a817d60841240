#pragma once
#include <memory>

#include "engine/object/Behaviour.h"
#include "game/masking/FreshOnCopy.h"
#include "game/masking/IMultiMask.h"

namespace game {

// A mask batched with every other mask of its type whose sprite lies in the same
// texture: it registers in their shared data texture while enabled. Its sprite and type
// are read at registration; later changes take effect at the next enable.
class MultiMask : public engine::Behaviour, public IMultiMask {
 public:
  std::shared_ptr<engine::Sprite> maskSprite;
  MaskType maskType = MaskType::Hard_Inside_Lit;
  float alphaCutoff = 0.2f;

  engine::Transform* Transform() const override { return transform(); }
  std::shared_ptr<engine::Sprite> Sprite() const override { return maskSprite; }
  MaskType Type() const override { return maskType; }
  float AlphaCutoff() const override { return alphaCutoff; }
  int DataIndex() const override { return dataIndex_.value; }
  void SetDataIndex(int index) override { dataIndex_.value = index; }
  IMultiMaskData* MultiMaskData() const override { return data_.value; }
  void SetMultiMaskData(IMultiMaskData* data) override { data_.value = data; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  // A copy is registered on its own, when it is enabled.
  FreshOnCopy<int> dataIndex_;
  FreshOnCopy<IMultiMaskData*> data_;
};

}  // namespace game
