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
class MultiMaskedSpriteShape;

// Every multi-mask data by type and mask texture, and the masked renderers of each type
// with the materials they draw with.
class MultiMaskHandler {
 public:
  struct RendererCluster {
    std::vector<engine::Ref<MultiMaskedSprite>> MaskedSprites;
    // Each clipped only by the data of its target sprite's texture.
    std::vector<engine::Ref<MultiMaskedSpriteShape>> MaskedSpriteShapes;
    // One material per data of the type: a renderer is drawn once with each.
    std::vector<std::shared_ptr<engine::Material>> Materials;
  };
  using Cluster = std::unordered_map<engine::InstanceId, MaskDataHandler>;

  static std::array<Cluster, kMaskTypeCount>& MaskClusters();
  static std::array<RendererCluster, kMaskTypeCount>& RendererClusters();
  // Clusters of the same make kept for sprite-shape renderers; the shapes are listed in
  // RendererClusters' MaskedSpriteShapes, so nothing fills or reads these.
  static std::array<RendererCluster, kMaskTypeCount>& SpriteShapeRendererClusters();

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
  static void SpriteRegistration(MultiMaskedSpriteShape& shape);
  static void SpriteCancellation(MultiMaskedSpriteShape& shape);
  // The type's materials, or its default multi-mask material when it has no masks.
  static std::vector<std::shared_ptr<engine::Material>> GetMaterials(MaskType type);
  // The material of the data of that type and texture, or the type's default multi-mask
  // material when the texture is null or has no masks of the type.
  static std::shared_ptr<engine::Material> GetTargetMaterial(MaskType type,
                                                             const std::shared_ptr<engine::Texture2D>& texture);
  // Once per frame: every data texture rewritten from its masks' transforms.
  static void UpdateMask();
  // A value outside the eight types, from a broken template, is refused with an error.
  static bool IsValid(MaskType type);
};

}  // namespace game
