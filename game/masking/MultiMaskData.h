#pragma once
#include <memory>
#include <vector>

#include "game/masking/IMultiMaskData.h"
#include "game/masking/MultiMaskUtility.h"

namespace game {

// One material and one float data texture serving every mask of one type whose sprites
// lie in one texture.
class MultiMaskData : public IMultiMaskData {
 public:
  // Made by the first mask of its type and texture; its material joins the type's
  // renderer cluster at once.
  explicit MultiMaskData(const IMultiMask& mask);

  const std::shared_ptr<engine::Material>& Material() const override { return material_; }
  MaskType Type() const override { return type_; }
  const std::shared_ptr<engine::Texture2D>& Texture() const override { return texture_; }
  bool IsEmpty() const override { return _masks.empty(); }
  // Never fails for lack of room: the array doubles until the record fits.
  void AddMask(IMultiMask& mask) override;
  void RemoveMask(IMultiMask& mask) override;
  void UpdateState() override;
  void UpdatePosition();
  void UpdateScale();
  void UpdateRotation();
  void UpdateAlphaCutoff();
  void Destroy() override;

  const std::vector<float>& data() const { return _data; }
  const std::vector<int>& rectCounter() const { return _rectCounter; }
  const std::shared_ptr<engine::Texture2D>& dataTexture() const { return _dataTexture; }

 private:
  void Upload();

  std::shared_ptr<engine::Material> material_;
  std::shared_ptr<engine::Texture2D> texture_;
  MaskType type_;
  bool _isHard;
  std::shared_ptr<engine::Texture2D> _dataTexture;
  std::vector<int> _rectCounter;
  MultiMaskUtility::MaskList _masks;
  std::vector<float> _data;
};

}  // namespace game
