/*
 * Builds a picture of a saved contraption out of plain sprite objects, without creating the items
 * themselves. A coroutine walks the saved records in order, takes each item's sprites from a cache
 * filled per id from the item templates, and places them under one root. A running number follows
 * the saved sequence through objects and their parts, which is how a sprite finds its sorting
 * order. Placement is spread over frames; when the walk ends, the callback receives the root and
 * the renderers, but if the root is destroyed during a wait, the walk stops without calling back.
 */
#include "game/scene/ContraptionPreviewSpawner.h"

#include <algorithm>
#include <map>

#include "engine/base/Log.h"
#include "engine/object/Templates.h"
#include "game/core/ModularObject.h"
#include "game/core/ObjectMediator.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/scene/Inventory.h"
#include "game/scene/ItemCatalogue.h"

namespace game {

namespace {

// A null result is allowed: BuildTemplate turns it into an empty template, which draws nothing yet
// still takes its number in the sequence.
const engine::GameObject* ItemTemplate(int32_t id) {
  if (Inventory::Instance) return Inventory::Instance->GetItemById(id);
  // Scenes without a spawn menu still know the catalogue.
  ItemData::Ptr item = ItemCatalogue::Find(id);
  if (!item || item->prefab.empty() || !engine::Templates::Has(item->prefab)) return nullptr;
  return engine::Templates::Get(item->prefab);
}

std::shared_ptr<engine::Sprite> SpriteOf(const PhysicalBehaviour* body) {
  engine::SpriteRenderer* renderer = body->spriteRenderer.get();
  if (!renderer) renderer = body->GetComponent<engine::SpriteRenderer>();
  return renderer ? renderer->sprite : nullptr;
}

}  // namespace

// Templates are never live, so their pictures are read straight from them: no copy of
// an item comes to life (and registers itself) just to be looked at.
ContraptionPreviewSpawner::PreviewTemplate ContraptionPreviewSpawner::BuildTemplate(
    const engine::GameObject* original) {
  PreviewTemplate result;
  if (!original) return result;
  const engine::GameObject* target = original;
  // With a mediator on the item, the picture and the parts are read from its main object instead
  // of the item's root.
  if (auto* mediator = original->GetComponent<ObjectMediator>(); mediator && mediator->mainObject)
    target = mediator->mainObject->gameObject();
  if (auto* renderer = target->GetComponent<engine::SpriteRenderer>()) result.mainSprite = renderer->sprite;
  auto* body = target->GetComponent<PhysicalBehaviour>();
  auto* modular = body ? target->GetComponent<ModularObject>() : nullptr;
  if (!modular || modular->parts.empty()) return result;
  result.hasParts = true;
  // Slots match modular->parts by index so that a saved part record finds its sprite. With parts
  // {main, null, arm}, mainSlot becomes 0 and only slot 2 can receive a sprite.
  result.partSpritesAligned.resize(modular->parts.size());
  for (size_t i = 0; i < modular->parts.size(); ++i) {
    const PhysicalBehaviour* part = modular->parts[i].get();
    if (part == body) result.mainSlot = static_cast<int>(i);
    if (part && part != body) result.partSpritesAligned[i] = SpriteOf(part);
  }
  return result;
}

engine::SpriteRenderer* ContraptionPreviewSpawner::SpawnOne(engine::Transform* root,
                                                            const std::shared_ptr<engine::Sprite>& sprite,
                                                            engine::Vec3 localPos, engine::Vec3 euler,
                                                            engine::Vec3 localScale, int layer,
                                                            std::optional<int> sortingOrder) {
  engine::GameObject* made = engine::Instantiate(spritePrefab.get(), root, false);
  made->SetLayer(layer);
  made->transform()->SetLocalPosition(localPos);
  made->transform()->SetEulerAngles(euler);
  made->transform()->SetLocalScale(localScale);
  auto* renderer = made->GetComponent<engine::SpriteRenderer>();
  if (!renderer) {
    engine::Log::Error("ContraptionPreviewSpawner: spritePrefab has no SpriteRenderer");
    return nullptr;
  }
  renderer->sprite = sprite;
  // Without a saved order, the renderer keeps the one from the prefab.
  if (sortingOrder) renderer->sortingOrder = *sortingOrder;
  return renderer;
}

engine::Coroutine ContraptionPreviewSpawner::SpawnContraptionPreviewAsync(const ContraptionData& data,
                                                                          engine::Vec2 center, Done onDone,
                                                                          bool flippedX) {
  // Layout takes the data by value, so its coroutine keeps a copy and the caller's object need not
  // outlive the waits.
  return StartCoroutine(Layout(data, center, std::move(onDone), flippedX));
}

const ContraptionPreviewSpawner::PreviewTemplate& ContraptionPreviewSpawner::TemplateFor(int32_t id) {
  auto found = _templateCache.find(id);
  if (found != _templateCache.end()) return found->second;
  // Empty templates are cached too, so an id that found no item is not looked up again while its
  // entry remains.
  return _templateCache.emplace(id, BuildTemplate(ItemTemplate(id))).first->second;
}

engine::Routine ContraptionPreviewSpawner::Layout(ContraptionData data, engine::Vec2 center, Done onDone,
                                                  bool flippedX) {
  if (!spritePrefab) {
    engine::Log::Error("spritePrefab is not assigned");
    // The caller waits for this answer; it gets one, without a preview.
    if (onDone) onDone(nullptr, {});
    co_return;
  }
  engine::GameObject* root = engine::GameObject::Create("Preview_" + data.name);
  root->transform()->SetPosition({center.x, center.y, 0});
  if (flippedX) root->transform()->SetLocalScale({-1, 1, 1});
  std::map<int32_t, int32_t> orders;
  for (const SortingData& entry : data.sortingLayers) orders[entry.id] = entry.sortingOrder;
  auto orderOf = [&](int32_t v) -> std::optional<int> {
    auto it = orders.find(v);
    return it == orders.end() ? std::nullopt : std::optional<int>(it->second);
  };
  std::vector<engine::SpriteRenderer*> renderers;
  renderers.reserve(std::max<size_t>(32, data.objectsIDs.size() * 2));
  int madeThisFrame = 0;
  int32_t v = 0;
  // The root can be destroyed while the coroutine waits, so this reference is tested after the
  // waits, before the root is used again.
  engine::Ref<engine::GameObject> held(root);
  // True when a batch is full and the next picture waits for the next frame.
  auto place = [&](const std::shared_ptr<engine::Sprite>& sprite, const ObjectData& pose) {
    engine::SpriteRenderer* renderer =
        SpawnOne(root->transform(), sprite, pose.position, pose.rotation, pose.scale, pose.layer, orderOf(v));
    if (renderer) renderers.push_back(renderer);
    // With a batch size of 3, the third placement resets the count and asks for a wait. A size of
    // 1 or less waits after every placement.
    if (++madeThisFrame < spawnBatchSize) return false;
    madeThisFrame = 0;
    return true;
  };
  for (size_t i = 0; i < data.objectsIDs.size(); ++i) {
    if (i >= data.objects.size()) continue;
    // This reference is used across waits, so the cache entry must stay in place while a layout
    // runs.
    const PreviewTemplate& item = TemplateFor(data.objectsIDs[i]);
    if (item.mainSprite && place(item.mainSprite, data.objects[i])) co_await engine::wait::NextFrame();
    if (!held) co_return;
    // Advances only after placing, because place reads v for the sorting order. An object with
    // three parts, one being the main object, takes v = 0 for itself and 1 and 2 for the others;
    // the next object gets 3.
    ++v;
    if (!item.hasParts || i >= data.modularObjects.size()) continue;
    const std::vector<ObjectData>& parts = data.modularObjects[i].objects;
    // The saved part list and the current template may differ in length; only slots present in
    // both are visited.
    size_t count = std::min(parts.size(), item.partSpritesAligned.size());
    for (size_t p = 0; p < count; ++p) {
      // Every part slot but the main object's own has its place in the saved sequence,
      // with or without a picture, so later sorting orders stay with their objects.
      if (static_cast<int>(p) == item.mainSlot) continue;
      if (item.partSpritesAligned[p] && place(item.partSpritesAligned[p], parts[p])) co_await engine::wait::NextFrame();
      if (!held) co_return;
      ++v;
    }
  }
  if (onDone) onDone(root->transform(), std::move(renderers));
}

}  // namespace game
