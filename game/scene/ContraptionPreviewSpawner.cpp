#include "game/scene/ContraptionPreviewSpawner.h"

#include <algorithm>

#include "engine/render/SpriteRenderer.h"
#include "engine/object/Templates.h"
#include "game/scene/Inventory.h"
#include "game/scene/ItemCatalogue.h"

namespace game {

namespace {
const engine::GameObject* ItemTemplate(int32_t id) {
  if (Inventory::Instance)
    if (engine::GameObject* original = Inventory::Instance->GetItemById(id)) return original;
  ItemData::Ptr item = ItemCatalogue::Find(id);
  if (!item || item->prefab.empty() || !engine::Templates::Has(item->prefab)) return nullptr;
  return engine::Templates::Get(item->prefab);
}

// A picture of every sprite of the item's template, where the template draws it.
void CopySprites(const engine::GameObject* original, engine::Transform* parent) {
  if (auto* source = original->GetComponent<engine::SpriteRenderer>()) {
    auto* renderer = parent->gameObject()->AddComponent<engine::SpriteRenderer>();
    renderer->sprite = source->sprite;
    renderer->color = source->color;
    renderer->drawMode = source->drawMode;
    renderer->size = source->size;
    renderer->sortingOrder = source->sortingOrder;
  }
  for (engine::Transform* child : original->transform()->children()) {
    engine::GameObject* copy = engine::GameObject::Create(child->gameObject()->name, parent);
    copy->transform()->SetLocalPosition(child->localPosition());
    copy->transform()->SetLocalRotation(child->localRotation());
    copy->transform()->SetLocalScale(child->localScale());
    CopySprites(child->gameObject(), copy->transform());
  }
}
}  // namespace

void ContraptionPreviewSpawner::SpawnContraptionPreviewAsync(const ContraptionData& data, engine::Vec2 center,
                                                             bool flipped,
                                                             std::function<void(engine::GameObject* root)> done) {
  engine::GameObject* root = engine::GameObject::Create("Contraption Preview");
  root->transform()->SetPosition({center.x, center.y, 0});
  size_t count = std::min(data.objectsIDs.size(), data.objects.size());
  for (size_t k = 0; k < count; ++k) {
    const engine::GameObject* original = ItemTemplate(data.objectsIDs[k]);
    if (!original) continue;
    const ObjectData& pose = data.objects[k];
    engine::GameObject* part = engine::GameObject::Create(original->name, root->transform());
    part->transform()->SetLocalPosition(pose.position);
    part->transform()->SetEulerAngles(pose.rotation);
    part->transform()->SetLocalScale(pose.scale);
    CopySprites(original, part->transform());
  }
  if (flipped) {
    engine::Vec3 scale = root->transform()->localScale();
    root->transform()->SetLocalScale({-scale.x, scale.y, 0});
  }
  if (done) done(root);
}

}  // namespace game
