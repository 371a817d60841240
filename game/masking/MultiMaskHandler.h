#pragma once
#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/object/Object.h"
#include "game/masking/MaskDataHandler.h"
#include "game/masking/MaskType.h"

namespace engine {
class Material;
class Texture2D;
}  // namespace engine

namespace game {

class IMultiMask;
class MultiMaskedSprite;

// Every multi-mask data by type and mask texture, and the masked renderers of each type
// with the materials they draw with.
class MultiMaskHandler {
 public:
  struct RendererCluster {
    std::vector<engine::Ref<MultiMaskedSprite>> MaskedSprites;
    // One material per data of the type: a renderer is drawn once with each.
    std::vector<std::shared_ptr<engine::Material>> Materials;
  };
  using Cluster = std::unordered_map<engine::InstanceId, MaskDataHandler>;

  static std::array<Cluster, kMaskTypeCount>& MaskClusters();
  static std::array<RendererCluster, kMaskTypeCount>& RendererClusters();

  // Ignores a mask without a sprite.
  static void MaskRegistration(IMultiMask& mask);
  // Ignores a mask that is not registered.
  static void MaskCancellation(IMultiMask& mask);
  static void MaterialRegistration(MaskType type, const std::shared_ptr<engine::Material>& material,
                                   const std::shared_ptr<engine::Texture2D>& texture);
  static void MaterialCancellation(MaskType type, const std::shared_ptr<engine::Material>& material,
                                   const std::shared_ptr<engine::Texture2D>& texture);
  static void SpriteRegistration(MultiMaskedSprite& sprite);
  static void SpriteCancellation(MultiMaskedSprite& sprite);
  // The type's materials, or its default multi-mask material when it has no masks.
  static std::vector<std::shared_ptr<engine::Material>> GetMaterials(MaskType type);
  // Once per frame: every data texture rewritten from its masks' transforms.
  static void UpdateMask();
  // A value outside the eight types, from a broken template, is refused with an error.
  static bool IsValid(MaskType type);
};

}  // namespace game
