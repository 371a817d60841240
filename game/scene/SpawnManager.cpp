#include "game/scene/SpawnManager.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ActionManager.h"
#include "game/core/ItemAPI.h"
#include "game/core/LumbagableObject.h"
#include "game/core/ModularObject.h"
#include "game/core/ObjectMediator.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Utility.h"
#include "game/editors/ItemSaving.h"
#include "game/living/ClothBehaviour.h"
#include "game/scene/Inventory.h"
#include "game/scene/ItemCatalogue.h"
#include "game/shell/AdvertisementManager.h"

namespace game {

namespace {

bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

// A physical object's own renderer, cached or not.
engine::SpriteRenderer* RendererOf(PhysicalBehaviour* body) {
  if (body->spriteRenderer) return body->spriteRenderer.get();
  return body->GetComponent<engine::SpriteRenderer>();
}

engine::Status ApplyModTexture(PhysicalBehaviour* body, const ItemTextureData& texture) {
  engine::SpriteRenderer* renderer = RendererOf(body);
  if (!renderer) return engine::Status::Fail("\"" + body->gameObject()->name + "\" has no sprite renderer");
  auto decoded = Utility::CreateTextureFromBytes(texture.bytes, ItemSaving::textureSize);
  if (!decoded) return engine::Status::Fail("picture of \"" + body->gameObject()->name + "\": " + decoded.error());
  // A zero or negative density would make the sprite infinitely large.
  renderer->sprite = Utility::CreateSpriteFromTexture(*decoded, std::max(1, texture.pixelsPerUnit), false);
  return engine::Status::Ok();
}

engine::Collider2D* AddBox(engine::GameObject* target, const BoxColliderData& box) {
  auto* made = target->AddComponent<engine::BoxCollider2D>();
  made->SetSize(box.size);
  made->SetOffset(box.offset);
  return made;
}

engine::Collider2D* AddCircle(engine::GameObject* target, const CircleColliderData& circle) {
  auto* made = target->AddComponent<engine::CircleCollider2D>();
  made->SetRadius(circle.radius);
  made->SetOffset(circle.offset);
  return made;
}

void TakeCollider(PhysicalBehaviour* body, engine::Collider2D* collider) {
  if (auto* lumbagable = body->GetComponent<LumbagableObject>()) lumbagable->_collider = collider;
}

PhysicalBehaviour* ModBody(engine::GameObject* newItem) {
  if (auto* body = newItem->GetComponent<PhysicalBehaviour>()) return body;
  if (auto* mediator = newItem->GetComponent<ObjectMediator>()) return mediator->mainObject.get();
  return nullptr;
}

engine::Status LoadSingleObject(PhysicalBehaviour* body, const ModItemData& mod) {
  if (!mod.textures.empty()) {
    if (auto status = ApplyModTexture(body, mod.textures.front()); !status) return status;
    if (mod.version) RendererOf(body)->sortingOrder = mod.textures.front().layer;
  }
  if (!mod.properties.empty()) body->LoadProperties(mod.properties.front(), mod.VersionOrEmpty());
  return engine::Status::Ok();
}

engine::Status LoadModularPart(PhysicalBehaviour* part, size_t i, const ModItemData& mod, bool applyChildOffsets) {
  part->isMod = true;
  if (i < mod.textures.size() && !mod.textures[i].bytes.empty()) {
    if (auto status = ApplyModTexture(part, mod.textures[i]); !status) return status;
    if (mod.version && !IsBlank(*mod.version)) RendererOf(part)->sortingOrder = mod.textures[i].layer;
  }
  if (i < mod.properties.size()) part->LoadProperties(mod.properties[i], mod.VersionOrEmpty());
  engine::Collider2D* collider = part->GetComponent<engine::Collider2D>();
  if (mod.colliders.empty()) {
    collider = ItemAPI::GenerateCollision(part->gameObject(), true);
    TakeCollider(part, collider);
  } else if (i < mod.colliders.size()) {
    SpawnManager::LoadModColliders(part, mod.colliders[i], collider);
  }
  if (applyChildOffsets && i < mod.childOffsets.size() && part->parent) {
    engine::Vec2 offset = mod.childOffsets[i];
    part->transform()->SetLocalPosition({offset.x, offset.y, 0});
  }
  return engine::Status::Ok();
}

engine::Status LoadModularObject(PhysicalBehaviour* body, ModularObject& modular, const ModItemData& mod,
                                 bool applyChildOffsets) {
  std::vector<engine::Ref<PhysicalBehaviour>> parts = modular.parts;
  if (std::find(parts.begin(), parts.end(), engine::Ref<PhysicalBehaviour>(body)) == parts.end())
    parts.insert(parts.begin(), body);
  for (size_t i = 0; i < parts.size(); ++i) {
    PhysicalBehaviour* part = parts[i].get();
    if (!part) continue;
    if (auto status = LoadModularPart(part, i, mod, applyChildOffsets); !status) return status;
  }
  return engine::Status::Ok();
}

// Mod files of older versions list box, circle and polygon colliders on the root
// directly, with no per-part record.
void LoadLegacyColliders(engine::GameObject* root, PhysicalBehaviour* body, const ModItemData& mod) {
  ItemAPI::ClearColliders(root, true);
  for (const BoxColliderData& box : mod.boxColliders) AddBox(root, box);
  for (const CircleColliderData& circle : mod.circleColliders) AddCircle(root, circle);
  for (const PolygonColliderData& polygon : mod.polygonColliders)
    root->AddComponent<engine::PolygonCollider2D>()->SetPoints(polygon.points);
  TakeCollider(body, root->GetComponent<engine::Collider2D>());
}

void LoadSingleColliders(engine::GameObject* root, PhysicalBehaviour* body, const ModItemData& mod) {
  if (!mod.colliders.empty()) {
    engine::Collider2D* unused = nullptr;
    SpawnManager::LoadModColliders(body, mod.colliders.front(), unused);
  } else if (mod.isAutoGenerateColliders ||
             (mod.boxColliders.empty() && mod.circleColliders.empty() && mod.polygonColliders.empty())) {
    TakeCollider(body, ItemAPI::GenerateCollision(root, true));
  } else {
    LoadLegacyColliders(root, body, mod);
  }
}

}  // namespace

void SpawnManager::Reflect(engine::ComponentType& t) {
  t.Op("Spawn", &SpawnManager::Spawn);
  t.Op("FlipSide", &SpawnManager::FlipSide);
  t.Op("ResetFlip", &SpawnManager::ResetFlip);
}

void SpawnManager::Awake() {
  Instance = this;
  isAdReady = AdvertisementManager::Instance != nullptr;
}

void SpawnManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void SpawnManager::Select(const ItemData::Ptr& itemData) {
  isContraption = false;
  isMod = false;
  modTemplate = nullptr;
  selectedObject = itemData;
}

void SpawnManager::SelectMod(const ModItemData& modItemData, engine::GameObject* modTemplate_,
                             const std::string& fileName) {
  isContraption = false;
  isMod = true;
  modTemplate = modTemplate_;
  selectedModFileName = fileName;
  selectedMod = modItemData;
}

void SpawnManager::SelectContraption(const ContraptionData& data) {
  selectedObject = nullptr;
  modTemplate = nullptr;
  selectedContraption = data;
  isContraption = true;
  isMod = false;
}

void SpawnManager::Spawn() {
  if (isContraption) {
    std::vector<PhysicalBehaviour*> spawned;
    SpawnContraption(spawned);
    HandleAd();
    return;
  }
  if (isMod) {
    engine::GameObject* modObject = nullptr;
    engine::Status status = SpawnMod(selectedMod, selectedModFileName, modObject);
    if (!status) engine::Log::Error(status.error());
    if (modObject) HandleAd();
    return;
  }
  if (!selectedObject) return;
  if (selectedObject->itemCategory == ItemCategory::Entity) {
    engine::Log::Warning("SpawnManager: \"" + selectedObject->itemName +
                         "\" is a living body, and living bodies cannot be spawned yet");
    return;
  }
  engine::GameObject* instance = SpawnItem(*selectedObject);
  if (!instance) return;
  HandleAd();
  ActionManager::AddObject(instance);
}

engine::GameObject* SpawnManager::SpawnItem(const ItemData& item) {
  if (item.prefab.empty() || !engine::Templates::Has(item.prefab)) {
    engine::Log::Error("SpawnManager: item \"" + item.itemName + "\" (id " + std::to_string(item.itemId) +
                       ") has no template \"" + item.prefab + "\"");
    return nullptr;
  }
  engine::GameObject* original = engine::Templates::Get(item.prefab);
  if (!original) return nullptr;
  engine::Vec3 templateAngles = original->transform()->eulerAngles();
  engine::GameObject* instance = engine::Instantiate(original, Utility::mousePosition(), engine::Quaternion::identity());
  engine::Transform* tr = instance->transform();
  if (isFlipped) {
    engine::Vec3 scale = tr->localScale();
    tr->SetLocalScale({-scale.x, scale.y, 0});
    tr->SetEulerAngles(-templateAngles);
  } else {
    tr->SetEulerAngles(templateAngles);
  }
  if (PhysicalBehaviour* body = ModBody(instance)) body->itemID = item.itemId;
  return instance;
}

void SpawnManager::SpawnContraption(std::vector<PhysicalBehaviour*>& spawned, std::optional<engine::Vec2> point) {
  spawned.clear();
  engine::Log::Warning("Spawning contraption \"" + selectedContraption.name + "\" is not available yet");
}

engine::GameObject* SpawnManager::FindModTemplate(const ModItemData& modItemData) const {
  if (modTemplate) return modTemplate.get();
  if (Inventory::Instance)
    if (engine::GameObject* original = Inventory::Instance->GetItemById(modItemData.templatedID)) return original;
  // Scenes without a spawn menu still know the catalogue.
  ItemData::Ptr item = ItemCatalogue::Find(modItemData.templatedID);
  if (!item || item->prefab.empty() || !engine::Templates::Has(item->prefab)) return nullptr;
  return engine::Templates::Get(item->prefab);
}

engine::Status SpawnManager::SpawnMod(const ModItemData& modItemData, const std::string& fileName,
                                      engine::GameObject*& modObject) {
  modObject = nullptr;
  engine::GameObject* original = FindModTemplate(modItemData);
  if (!original)
    return engine::Status::Fail("SpawnManager: mod \"" + modItemData.name + "\" is built on catalogue item " +
                                std::to_string(modItemData.templatedID) + ", which does not exist");
  modObject = engine::Instantiate(original, Utility::mousePosition(), engine::Quaternion::identity());
  if (isFlipped) {
    engine::Vec3 scale = modObject->transform()->localScale();
    modObject->transform()->SetLocalScale({-scale.x, scale.y, 0});
  }
  engine::Status status = LoadModData(modObject, modItemData, fileName, true);
  if (!status) {
    // A half-made mod would look like its template and save as the mod: it goes.
    engine::Object::DestroyImmediate(modObject);
    modObject = nullptr;
    return engine::Status::Fail("SpawnManager: mod \"" + modItemData.name + "\": " + status.error());
  }
  ActionManager::AddObject(modObject);
  return status;
}

engine::Status SpawnManager::LoadModData(engine::GameObject* newItem, const ModItemData& mod,
                                         const std::string& fileName, bool applyChildOffsets) {
  PhysicalBehaviour* body = ModBody(newItem);
  if (!body) return engine::Status::Fail("the template \"" + newItem->name + "\" has no physical object");
  body->itemID = mod.templatedID;
  body->modFileName = fileName;
  body->isMod = true;
  if (!IsBlank(mod.uuid)) body->modUuid = mod.uuid;

  auto* modular = body->GetComponent<ModularObject>();
  engine::Status status = modular ? LoadModularObject(body, *modular, mod, applyChildOffsets) : LoadSingleObject(body, mod);
  if (!status) return status;
  if (!modular) LoadSingleColliders(newItem, body, mod);
  ApplyModClothOffsets(body, mod.modClothData);
  return engine::Status::Ok();
}

void SpawnManager::LoadModColliders(PhysicalBehaviour* body, const ItemColliderData& data,
                                    engine::Collider2D*& collider) {
  engine::GameObject* target = body->gameObject();
  ItemAPI::ClearColliders(target, true);
  if (data.isAutoGenerateColliders) {
    collider = ItemAPI::GenerateCollision(target, true);
    TakeCollider(body, collider);
    return;
  }
  for (const BoxColliderData& box : data.boxColliders) collider = AddBox(target, box);
  for (const CircleColliderData& circle : data.circleColliders) collider = AddCircle(target, circle);
  for (size_t i = 0; i < data.polygonColliders.size(); ++i) {
    auto* made = target->AddComponent<engine::PolygonCollider2D>();
    made->SetPoints(data.polygonColliders[i].points);
    collider = made;
    // The stab trigger follows the outermost outline, pushed a little outward.
    if (i + 1 == data.polygonColliders.size() && body->sharpConnector) Utility::CreatePolygonTrigger(made, 0.1f);
  }
  TakeCollider(body, collider);
}

namespace {

void SetClothOffset(PhysicalBehaviour* target, engine::Vec2 offset) {
  if (!target) return;
  auto* cloth = target->GetComponent<ClothBehaviour>();
  if (cloth && !cloth->wearableObjects.empty()) cloth->wearableObjects.front().offset = offset;
}

// Older mod files number the main object 0 and the parts from 1; they say so by having
// no main entry and an id one past the last part.
int ClothIndexShift(const std::vector<engine::Ref<PhysicalBehaviour>>& parts, PhysicalBehaviour* body,
                    const std::vector<ModClothData>& entries) {
  if (std::find(parts.begin(), parts.end(), engine::Ref<PhysicalBehaviour>(body)) != parts.end()) return 0;
  bool anyMain = std::any_of(entries.begin(), entries.end(), [](const ModClothData& e) { return e.isMain; });
  bool onePast = std::any_of(entries.begin(), entries.end(),
                             [&](const ModClothData& e) { return e.id == static_cast<int32_t>(parts.size()); });
  return !anyMain && onePast ? 1 : 0;
}

}  // namespace

void SpawnManager::ApplyModClothOffsets(PhysicalBehaviour* body, const std::vector<ModClothData>& entries) {
  if (!body || entries.empty()) return;
  auto* modular = body->GetComponent<ModularObject>();
  if (!modular) {
    SetClothOffset(body, entries.front().offset);
    return;
  }
  const auto& parts = modular->parts;
  int shift = ClothIndexShift(parts, body, entries);
  for (const ModClothData& entry : entries) {
    if (entry.isMain || (shift == 1 && entry.id == 0)) {
      SetClothOffset(body, entry.offset);
      continue;
    }
    int index = entry.id - shift;
    if (index < 0 || index >= static_cast<int>(parts.size())) continue;
    SetClothOffset(parts[index].get(), entry.offset);
  }
}

void SpawnManager::HandleAd() {
  if (!isAdReady || !AdvertisementManager::Instance) return;
  AdvertisementManager::Instance->spawnedObjects += 1;
  AdvertisementManager::CheckTarget();
}

void SpawnManager::FlipSide() {
  isFlipped = !isFlipped;
  if (Inventory::Instance) Inventory::Instance->FlipCells();
}

void SpawnManager::ResetFlip() {
  if (!isFlipped) return;
  isFlipped = false;
  if (Inventory::Instance) Inventory::Instance->FlipCells();
}

}  // namespace game
