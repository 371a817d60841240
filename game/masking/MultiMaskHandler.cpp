/*
 * Sorts masks into one data entry per mask type and texture, and keeps the renderers of each type
 * supplied with the entries' materials. A mask's registration finds or makes its entry. A new or
 * ended material is pushed to the sprites, which take the type's full list, and to the shapes,
 * which take only the material of their target texture. Renderers that register later fetch the
 * current materials then. The state lives in function-local static arrays indexed by type.
 */
#include "game/masking/MultiMaskHandler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/masking/IMultiMask.h"
#include "game/masking/MaskMaterialHandler.h"
#include "game/masking/MultiMaskUpdater.h"
#include "game/masking/MultiMaskedSprite.h"
#include "game/masking/MultiMaskedSpriteShape.h"

namespace game {

namespace {
// Buckets for 64 textures per type, so a map does not rehash before that.
constexpr size_t kClusterRoom = 64;

// No range check: a negative type would become a huge index, so a type of unknown origin has to
// pass IsValid first.
size_t Slot(MaskType type) { return static_cast<size_t>(type); }

// Gives the material to every shape of the cluster that targets the texture.
void ApplyToShapes(MultiMaskHandler::RendererCluster& c, const std::shared_ptr<engine::Texture2D>& texture,
                   const std::shared_ptr<engine::Material>& material) {
  for (auto& shape : c.MaskedSpriteShapes)
    if (shape && texture && shape->TargetTexture() == texture) shape->ApplyMaterial(material);
}

// Also drops empty references, and removes the item from every place it holds in the list.
template <typename T>
void Forget(std::vector<engine::Ref<T>>& list, const T& item) {
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return !r || r.get() == &item; }),
             list.end());
}
}  // namespace

bool MultiMaskHandler::IsValid(MaskType type) {
  int i = static_cast<int>(type);
  if (i >= 0 && i < kMaskTypeCount) return true;
  engine::Log::Error("multi-mask: unknown mask type " + std::to_string(i));
  return false;
}

std::array<MultiMaskHandler::Cluster, kMaskTypeCount>& MultiMaskHandler::MaskClusters() {
  static std::array<Cluster, kMaskTypeCount> all = [] {
    std::array<Cluster, kMaskTypeCount> made;
    for (Cluster& c : made) c.reserve(kClusterRoom);
    return made;
  }();
  return all;
}

std::array<MultiMaskHandler::RendererCluster, kMaskTypeCount>& MultiMaskHandler::RendererClusters() {
  static std::array<RendererCluster, kMaskTypeCount> all;
  return all;
}

std::array<MultiMaskHandler::RendererCluster, kMaskTypeCount>& MultiMaskHandler::SpriteShapeRendererClusters() {
  static std::array<RendererCluster, kMaskTypeCount> all;
  return all;
}

void MultiMaskHandler::MaskRegistration(IMultiMask& mask) {
  auto sprite = mask.Sprite();
  if (!sprite || !sprite->texture() || !IsValid(mask.Type())) return;
  MultiMaskUpdater::Get();
  Cluster& cluster = MaskClusters()[Slot(mask.Type())];
  // The key is the texture's id, so sprites cut from one atlas share an entry.
  engine::InstanceId key = sprite->texture()->GetInstanceID();
  auto it = cluster.find(key);
  if (it == cluster.end()) it = cluster.emplace(key, MaskDataHandler(mask)).first;
  it->second.AddMask(mask);
}

void MultiMaskHandler::MaskCancellation(IMultiMask& mask) {
  IMultiMaskData* data = mask.MultiMaskData();
  if (!data) return;
  // Cleared first, so a repeated cancellation stops at the null check above; the local pointer
  // still serves the lookup.
  mask.SetMultiMaskData(nullptr);
  Cluster& cluster = MaskClusters()[Slot(data->Type())];
  auto it = cluster.find(data->Texture() ? data->Texture()->GetInstanceID() : 0);
  // An entry holding other data under the same key is left alone.
  if (it == cluster.end() || it->second.MaskData.get() != data) return;
  if (it->second.RemoveMask(mask, *data)) cluster.erase(it);
}

void MultiMaskHandler::MaterialRegistration(MaskType type, const std::shared_ptr<engine::Material>& material,
                                            const std::shared_ptr<engine::Texture2D>& texture) {
  RendererCluster& c = RendererClusters()[Slot(type)];
  c.Materials.push_back(material);
  for (auto& s : c.MaskedSprites)
    if (s) s->ApplyMaterials(c.Materials);
  ApplyToShapes(c, texture, material);
}

void MultiMaskHandler::MaterialCancellation(MaskType type, const std::shared_ptr<engine::Material>& material,
                                            const std::shared_ptr<engine::Texture2D>& texture) {
  RendererCluster& c = RendererClusters()[Slot(type)];
  // The last material fills the gap, so order is not kept: cancelling A in {A, B, C} leaves {C,
  // B}.
  auto it = std::find(c.Materials.begin(), c.Materials.end(), material);
  if (it != c.Materials.end()) {
    *it = c.Materials.back();
    c.Materials.pop_back();
  }
  // GetMaterials falls back to the type's default, so sprites do not receive an empty list when
  // the last material goes.
  auto materials = GetMaterials(type);
  for (auto& s : c.MaskedSprites)
    if (s) s->ApplyMaterials(materials);
  ApplyToShapes(c, texture, MaskMaterialHandler::DefaultMultiMaskMaterials()[Slot(type)]);
}

void MultiMaskHandler::SpriteRegistration(MultiMaskedSprite& sprite) {
  if (!IsValid(sprite.MaskType)) return;
  RendererClusters()[Slot(sprite.MaskType)].MaskedSprites.push_back(&sprite);
  sprite.ApplyMaterials(GetMaterials(sprite.MaskType));
}

void MultiMaskHandler::SpriteCancellation(MultiMaskedSprite& sprite) {
  // Scans every type, so the sprite is found even if its MaskType changed after registration.
  for (RendererCluster& c : RendererClusters()) Forget(c.MaskedSprites, sprite);
}

void MultiMaskHandler::SpriteRegistration(MultiMaskedSpriteShape& shape) {
  if (!IsValid(shape.MaskType)) return;
  RendererClusters()[Slot(shape.MaskType)].MaskedSpriteShapes.push_back(&shape);
  shape.ApplyMaterial(GetTargetMaterial(shape.MaskType, shape.TargetTexture()));
}

void MultiMaskHandler::SpriteCancellation(MultiMaskedSpriteShape& shape) {
  for (RendererCluster& c : RendererClusters()) Forget(c.MaskedSpriteShapes, shape);
}

std::shared_ptr<engine::Material> MultiMaskHandler::GetTargetMaterial(
    MaskType type, const std::shared_ptr<engine::Texture2D>& texture) {
  // An unknown type yields null, not the default, since there is no slot to read one from.
  if (!IsValid(type)) return nullptr;
  const auto& fallback = MaskMaterialHandler::DefaultMultiMaskMaterials()[Slot(type)];
  if (!texture) return fallback;
  const Cluster& cluster = MaskClusters()[Slot(type)];
  auto it = cluster.find(texture->GetInstanceID());
  if (it == cluster.end() || !it->second.MaskData) return fallback;
  return it->second.MaskData->Material();
}

std::vector<std::shared_ptr<engine::Material>> MultiMaskHandler::GetMaterials(MaskType type) {
  if (!IsValid(type)) return {};
  const auto& materials = RendererClusters()[Slot(type)].Materials;
  if (!materials.empty()) return materials;
  return {MaskMaterialHandler::DefaultMultiMaskMaterials()[Slot(type)]};
}

// Handlers must not add or remove entries during Update, as that could invalidate the iteration.
void MultiMaskHandler::UpdateMask() {
  for (Cluster& cluster : MaskClusters())
    for (auto& [key, handler] : cluster) handler.Update();
}

}  // namespace game
