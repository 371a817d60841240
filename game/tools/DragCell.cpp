/*
 * Runs one inventory cell's drag from press to drop. OnBeginDrag claims the menu's shared
 * draggedCell slot, hands the cell's content to the spawner and builds a preview; OnDrag moves
 * that preview, and OnEndDrag spawns, removes it and frees the slot. The preview takes one of
 * three shapes: a copy of a template, a set of part pictures for a mod with several textures, or a
 * single picture. The later handlers act only while this cell holds the slot, so a refused begin
 * makes the rest of that gesture do nothing.
 */
#include "game/tools/DragCell.h"

#include "engine/base/Log.h"
#include "engine/object/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/core/DescriptionManager.h"
#include "game/core/ModFolder.h"
#include "game/core/ModularObject.h"
#include "game/core/ObjectMediator.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Spawner.h"
#include "game/core/Utility.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/ContraptionStore.h"
#include "game/tools/SpawnMenu.h"

namespace game {

namespace {
// The parts of a multi-part mod's preview draw between ordinary sprites and the
// single-picture previews.
constexpr int kPartPreviewOrder = 50;

// Flips left to right by negating x and sets z to 0: {2, 1, 1} becomes {-2, 1, 0}.
engine::Vec3 Mirrored(engine::Vec3 s) { return {-s.x, s.y, 0}; }

// The body on the root wins; otherwise the mediator names it. Null when the root has neither, so
// callers must check.
PhysicalBehaviour* MainPart(engine::GameObject* root) {
  if (auto* own = root->GetComponent<PhysicalBehaviour>()) return own;
  auto* mediator = root->GetComponent<ObjectMediator>();
  return mediator ? mediator->mainObject.get() : nullptr;
}
}  // namespace

bool DragCell::IsDragged() const {
  return SpawnMenu::active && SpawnMenu::active->draggedCell.get() == gameObject();
}

void DragCell::OnBeginDrag(engine::PointerEventData&) {
  SpawnMenu* inventory = SpawnMenu::active;
  // An occupied slot refuses a second cell, so two drags can't both change the spawner's
  // selection.
  if (!inventory || inventory->draggedCell || CameraMovement::isZooming) return;
  Spawner* spawner = Spawner::active;
  if (!spawner) {
    engine::Log::Error("DragCell: the scene has no spawn manager");
    return;
  }
  // Claimed only after the spawner check; claiming earlier would leave the slot taken with nothing
  // selected to spawn.
  inventory->draggedCell = gameObject();
  if (isContraption) {
    spawner->SelectContraption(contraptionData);
  } else if (isMod) {
    spawner->SelectMod(modItemData, modTemplate.get(), modFileName);
    DescriptionManager::ShowDescription(modItemData.description);
  } else {
    spawner->Select(itemData);
    if (itemData) DescriptionManager::ShowDescription(itemData->itemDescriprion);
  }
  // Stays set until OnEndDrag, so every path past the IsDragged check there has to clear it.
  CameraMovement::isMovementBlocked = true;
  MakePreview();
  MovePreviewToPointer();
}

void DragCell::OnDrag(engine::PointerEventData&) {
  if (IsDragged()) MovePreviewToPointer();
}

void DragCell::OnEndDrag(engine::PointerEventData&) {
  if (!IsDragged()) return;
  // If the preview is already gone nothing spawns, but the camera and the slot are still released
  // below.
  if (engine::Transform* preview = spawnedPreview.get()) {
    // Wherever the pointer is let go, over the menu too: the drop point is its world position.
    if (Spawner::active) Spawner::active->Spawn();
    DescriptionManager::HideDescription();
    engine::Object::Destroy(preview->gameObject());
    spawnedPreview.reset();
    _lazyPreviewTexture.reset();
  }
  CameraMovement::isMovementBlocked = false;
  SpawnMenu::active->draggedCell.reset();
}

void DragCell::MovePreviewToPointer() {
  if (engine::Transform* preview = spawnedPreview.get()) preview->SetPosition(Utility::mousePosition());
}

engine::Vec3 DragCell::ItemScale() const {
  if (isMod) return modTemplate ? modTemplate->transform()->localScale() : engine::Vec3::one();
  engine::GameObject* prefab = itemData && !itemData->prefab.empty() ? engine::Templates::Get(itemData->prefab) : nullptr;
  return prefab ? prefab->transform()->localScale() : engine::Vec3::one();
}

// Tries the shapes from most to least specific. A template name that finds no prefab falls through
// to the single picture.
void DragCell::MakePreview() {
  if (CameraMovement::isZooming) return;
  bool flipped = Spawner::active && Spawner::active->isFlipped;
  if (!isContraption && !isMod && itemData && !itemData->dragPreview.empty()) {
    if (engine::GameObject* prefab = engine::Templates::Get(itemData->dragPreview)) {
      PreviewFromTemplate(prefab, flipped);
      return;
    }
  }
  engine::GameObject* root = engine::GameObject::Create("Spawn Preview");
  spawnedPreview = root->transform();
  auto* renderer = root->AddComponent<engine::SpriteRenderer>();
  // Returns before the shared order, alpha and flip at the end; PreviewParts gives each child its
  // own order.
  if (isMod && modTemplate && modItemData.textures.size() > 1) {
    PreviewParts(root->transform());
    root->transform()->SetLocalScale(ItemScale());
    return;
  }
  engine::Vec3 scale = ItemScale();
  if (isContraption) {
    if (ContraptionStore* manager = ContraptionStore::active) {
      renderer->sprite = manager->previewSprite;
      renderer->color = manager->previewColor;
    }
    renderer->drawMode = engine::SpriteDrawMode::Tiled;
    engine::Vec3 size = contraptionData.bounds.size();
    renderer->size = {size.x, size.y};
    // The tiled size already carries the contraption's extent, so an item scale on top would
    // stretch it.
    scale = engine::Vec3::one();
  } else {
    renderer->sprite = PreviewSprite();
  }
  renderer->sortingOrder = kPreviewOrder;
  // Set after the contraption tint is copied, so this alpha replaces the tint's own.
  renderer->color.a = kPreviewAlpha;
  root->transform()->SetLocalScale(flipped ? Mirrored(scale) : scale);
}

// A ready-made preview keeps its own renderers' order and colours.
void DragCell::PreviewFromTemplate(engine::GameObject* prefab, bool flipped) {
  engine::GameObject* copy = engine::Instantiate(prefab, Utility::mousePosition(), engine::Quaternion::identity());
  copy->SetActive(true);
  spawnedPreview = copy->transform();
  engine::Vec3 angles = prefab->transform()->localEulerAngles();
  engine::Vec3 scale = ItemScale();
  copy->transform()->SetLocalScale(flipped ? Mirrored(scale) : scale);
  // Mirroring reverses the sense of rotation, so a 30 degree tilt has to become -30 to look like a
  // true mirror image.
  copy->transform()->SetLocalEulerAngles(flipped ? engine::Vec3{-angles.x, -angles.y, -angles.z} : angles);
}

// One child picture per part of the mod, each from its saved texture when it has one,
// at its saved offset, hidden when its saved properties switch it off.
void DragCell::PreviewParts(engine::Transform* root) {
  PhysicalBehaviour* main = MainPart(modTemplate.get());
  std::vector<engine::Ref<PhysicalBehaviour>> parts;
  if (main && main->modularObject) parts = main->modularObject->parts;
  // The index pairs a part with its texture, offset and properties, and the main part has to be in
  // the list to be drawn. With main A and parts {B, C} the list becomes {A, B, C}, so textures[0]
  // belongs to A.
  if (main && std::find(parts.begin(), parts.end(), engine::Ref<PhysicalBehaviour>(main)) == parts.end())
    parts.insert(parts.begin(), main);
  for (size_t i = 0; i < parts.size(); ++i) {
    PhysicalBehaviour* part = parts[i].get();
    // A destroyed part is skipped but still uses up its index, which keeps the later parts matched
    // to their saved data.
    if (!part) continue;
    engine::GameObject* child = engine::GameObject::Create("Part " + std::to_string(i), root);
    auto* renderer = child->AddComponent<engine::SpriteRenderer>();
    auto* own = part->GetComponent<engine::SpriteRenderer>();
    // The template's picture is the fallback, kept when no texture is saved or the saved one fails
    // to decode.
    renderer->sprite = own ? own->sprite : nullptr;
    if (i < modItemData.textures.size() && !modItemData.textures[i].bytes.empty()) {
      const ItemTextureData& texture = modItemData.textures[i];
      auto decoded = Utility::CreateTextureFromBytes(texture.bytes, ModFolder::textureSize);
      if (decoded) renderer->sprite = Utility::CreateSpriteFromTexture(*decoded, texture.pixelsPerUnit, false);
      else engine::Log::Error("DragCell: a part picture of '" + modFileName + "' does not decode: " + decoded.error());
    }
    renderer->sortingOrder = kPartPreviewOrder;
    engine::Transform* source = part->transform();
    child->transform()->SetLocalScale(source->localScale());
    // A part without a parent is the template's root and stays at the preview's origin; the others
    // use the saved offset, or the template's local position when none is saved.
    if (source->parent()) {
      bool saved = i < modItemData.childOffsets.size();
      engine::Vec2 offset = saved ? modItemData.childOffsets[i] : engine::Vec2{source->localPosition().x, source->localPosition().y};
      child->transform()->SetLocalPosition({offset.x, offset.y, 0});
    }
    if (i < modItemData.properties.size() && !modItemData.properties[i].enabled) child->SetActive(false);
  }
}

// May return null, for example for a mod without picture bytes. The preview object then exists
// without a picture, and the drop still spawns because OnEndDrag checks only the object.
std::shared_ptr<engine::Sprite> DragCell::PreviewSprite() {
  if (isMod) {
    if (createdModSprite) return createdModSprite;
    if (modSpriteBytes.empty()) return nullptr;
    auto texture = Utility::CreateTextureFromBytes(modSpriteBytes, ModFolder::textureSize);
    if (!texture) {
      engine::Log::Error("DragCell: the mod picture of '" + modFileName + "' does not decode: " + texture.error());
      return nullptr;
    }
    // Held in the member for the length of the drag; OnEndDrag lets it go together with the
    // preview.
    _lazyPreviewTexture = *texture;
    return Utility::CreateSpriteFromTexture(_lazyPreviewTexture, modSpritePPU, false);
  }
  if (!itemData) return nullptr;
  return itemData->dragIcon ? itemData->dragIcon : itemData->itemIcon;
}

}  // namespace game
