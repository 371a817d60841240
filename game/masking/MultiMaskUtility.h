#pragma once
#include <memory>
#include <vector>

#include "game/masking/MaskType.h"

namespace engine {
class Material;
class Sprite;
class Texture;
class Texture2D;
}  // namespace engine

namespace game {

class IMultiMask;

// The float array behind a multi-mask data texture, laid out from both ends:
//   float 0                  header: the first float after the last record (1 when empty)
//   1 .. header - 1          records of `step` floats, one per mask, packed in list order:
//                            position x, y, angle (radians), scale x, y per texel, rectangle
//                            id, and the alpha cut-off for hard types
//   L - 4R .. L - 1          rectangle table: id k (1-based) at L - 4k .. L - 4k + 3 as
//                            (xMin, yMin, xMax, yMax) in texels; masks with equal
//                            rectangles share one id, counted in rectCounter[k - 1]
class MultiMaskUtility {
 public:
  static constexpr int HARD_MASK_DATA_STEP = 7;
  static constexpr int SOFT_MASK_DATA_STEP = 6;
  static constexpr int kInitialResolution = 256;

  struct MaskData {
    std::vector<float> data;
    std::vector<int> rectCounter;
    std::shared_ptr<engine::Texture2D> texture;
    std::vector<IMultiMask*> masks;
  };
  using MaskList = std::vector<IMultiMask*>;

  // `resolution` floats with header 1, and a resolution / 4 by 1 float texture.
  static MaskData CreateMaskData(int resolution);
  // Doubles the array, keeping records at the front and the rectangle table at the new
  // end (ids stay valid), and gives the texture the new width.
  static void Expand(std::vector<float>& data, std::shared_ptr<engine::Texture2D>& texture, int rectCount);
  static void SetMaskTexture(engine::Material* material, const IMultiMask& mask);
  static void SetMaskTexture(engine::Material* material, const std::shared_ptr<engine::Texture>& texture);
  static void SetMaskTexture(engine::Material* material, const engine::Sprite* sprite);
  // Copies the array into the texture, uploads it and binds it as "_MaskData".
  static void SetMaskData(engine::Material* material, const std::shared_ptr<engine::Texture2D>& dataTexture,
                          const std::vector<float>& data);
  static bool AddMask(MaskList& masks, std::vector<float>& data, std::vector<int>& rectCounter, IMultiMask& mask);
  // Adds the record (only its rectangle id; the next update fills the rest). False when
  // it does not fit.
  static bool AddMask(std::vector<float>& data, std::vector<int>& rectCounter, IMultiMask& mask);
  static void RemoveMask(MaskList& masks, std::vector<float>& data, std::vector<int>& rectCounter, IMultiMask& mask);
  static void UpdateState(const MaskList& masks, std::vector<float>& data, bool isHard);
  static void UpdateTransform(const MaskList& masks, std::vector<float>& data);
  static void UpdatePosition(const MaskList& masks, std::vector<float>& data);
  static void UpdateScale(const MaskList& masks, std::vector<float>& data);
  static void UpdateRotation(const MaskList& masks, std::vector<float>& data);
  // Soft records have no cut-off field and are left alone.
  static void UpdateAlphaCutoff(const MaskList& masks, std::vector<float>& data);
  static bool IsHard(MaskType type) { return static_cast<int>(type) < 4; }
  static int Step(MaskType type) { return IsHard(type) ? HARD_MASK_DATA_STEP : SOFT_MASK_DATA_STEP; }
};

}  // namespace game
