/*
 * Turns the editor's state into a mod record and back. SaveItem gathers the shared fields, has the
 * parts written by SaveSinglePart or SaveModularParts, then passes the record to WriteSavedRecord,
 * which saves the file and refreshes the cache and the list. EditItem goes the other way: it
 * selects the template, restores the parts, then fills the form and remembers the record and its
 * pack. Both directions work through currentTarget, currentModularTargets and the weapon and melee
 * editors, so a template must be selected before parts can be restored. Records without per-part
 * colliders are converted by LoadCollidersOld.
 */
#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/Record.h"
#include "game/core/DialogueManager.h"
#include "game/core/Utility.h"
#include "game/editors/BoxColliderEditorHandle.h"
#include "game/editors/DrawCollider.h"
#include "game/editors/ItemEditor.h"
#include "game/editors/ItemEditorCollidersManager.h"
#include "game/editors/PolygonColliderEditor.h"
#include "game/editors/PolygonEditor.h"
#include "game/editors/ItemSaving.h"
#include "game/items/weapons/WeaponBehaviour.h"
#include "game/living/SharpBehaviour.h"
#include "game/scene/Inventory.h"
#include "game/scene/ModDatabase.h"

namespace game {

namespace {

// Records hold whole pixels per unit, so 62.5 is stored as 62 (halves go to the even number). A
// part without a sprite counts as 100.
int RoundedPixelsPerUnit(const std::shared_ptr<engine::Sprite>& sprite) {
  return sprite ? static_cast<int>(std::nearbyint(sprite->pixelsPerUnit())) : 100;
}

// No texture and a failed encoding both give empty bytes, which RestoreModularParts takes to mean
// that no picture was stored.
std::vector<uint8_t> Png(const std::shared_ptr<engine::Texture2D>& texture) {
  if (!texture) return {};
  auto png = texture->EncodeToPNG();
  return png ? std::move(*png) : std::vector<uint8_t>{};
}

// Without `withPicture` the bytes stay empty, while scale and layer are still recorded. Modular
// parts use this to keep an unchanged template picture out of the file.
ItemTextureData TextureOf(const EditableTarget& target, bool withPicture) {
  ItemTextureData data;
  auto sprite = target.sprite();
  if (withPicture && sprite) data.bytes = Png(sprite->texture());
  data.pixelsPerUnit = RoundedPixelsPerUnit(sprite);
  data.layer = target.spriteRenderer ? target.spriteRenderer->sortingOrder : 0;
  return data;
}

engine::Vec2 LocalXY(const EditableTarget& target) {
  engine::Vec3 p = target.transform()->localPosition();
  return {p.x, p.y};
}

// Null means the bytes didn't decode; callers then keep the sprite they have.
std::shared_ptr<engine::Sprite> Decode(const ItemTextureData& data, int size, int pixelsPerUnit) {
  auto texture = Utility::CreateTextureFromBytes(data.bytes, size);
  if (!texture) return nullptr;
  return Utility::CreateSpriteFromTexture(*texture, pixelsPerUnit, true);
}

void Inform(const std::string& text) {
  DialogueManager* box = DialogueManager::Instance;
  if (!box) return;
  box->ConfigureButtons({}, {});
  box->ShowDialogue(DialogueType::Information, text, true, false, "Ok", "", "");
}

// Compares the serialized values, so two separate copies of a record count as equal when their
// stored fields agree.
bool SameRecord(const ModItemData& a, const ModItemData& b) {
  return engine::Records::ToJsonValue(a) == engine::Records::ToJsonValue(b);
}

}  // namespace

void ItemEditor::SaveItem() {
  bool multiPart = !currentModularTargets.empty();
  // Some modular templates demand a texture of their own on all parts. One part without it stops
  // the save before a record is built.
  if (multiPart && currentModularTemplate.allTexturesMustBeChanged &&
      std::any_of(currentModularTargets.begin(), currentModularTargets.end(),
                  [](const engine::Ref<EditableTarget>& t) { return t && !t->isTextureLoaded; })) {
    Inform("Error: Not all textures have loaded");
    return;
  }
  ModItemData record;
  record.description = descriptionField ? descriptionField->text() : "";
  record.templatedID = currentTemplate ? currentTemplate->itemId : 0;
  record.isAutoGenerateColliders = isAutoGenerateColliders();
  record.name = nameField ? nameField->text() : "";
  if (record.name.empty()) record.name = "Untitled";
  // Carries the identity over from the record opened or saved last, so a repeated save continues
  // the same mod. Null stands for a mod that has no such record yet.
  record.TakeIdentityFrom(editableData ? &*editableData : nullptr);

  // The bounds are tested because the dropdown may have no options or no selection; the category
  // text is then empty.
  std::string shown = categoriesDropdown && categoriesDropdown->value() >= 0 &&
                              categoriesDropdown->value() < static_cast<int>(categoriesDropdown->options.size())
                          ? categoriesDropdown->options[categoriesDropdown->value()].text
                          : "";
  // The dropdown gives a text, so the built-in category is found by comparing names. A text that
  // matches none of the available categories is stored as a custom category.
  std::optional<int> matched;
  for (int index : availableCategories)
    if (CategoryName(index) == shown) matched = index;
  if (matched)
    record.category = multiPart && currentModularTemplate.isEntity ? entityCategory : *matched;
  else
    record.customCategory = shown;

  if (multiPart)
    SaveModularParts(record);
  else
    SaveSinglePart(record);

  auto iconSprite = itemIcon ? itemIcon->sprite : nullptr;
  // An icon is stored when it differs from the current part's sprite. The comparison is between
  // sprite objects, not pixels. EditItem rebuilds a left-out icon from the first texture.
  if (iconSprite && currentTarget && iconSprite != currentTarget->sprite()) record.icon = Png(iconSprite->texture());
  record.version = Utility::GetGameVersion();
  record.hideFromSpawn = hideFromSpawnToggle && hideFromSpawnToggle->isOn();
  WriteSavedRecord(record);
}

void ItemEditor::SaveSinglePart(ModItemData& record) {
  EditableTarget* target = currentTarget.get();
  if (!target) return;
  record.textures.push_back(TextureOf(*target, true));
  record.properties.push_back(target->properties);
  // The template's object decides between weapon and blade data: with a WeaponBehaviour the melee
  // editor isn't consulted.
  engine::GameObject* object = TemplateObjectOf(currentTemplate);
  if (object && object->GetComponent<WeaponBehaviour>()) {
    if (weaponEditor) weaponEditor->GetWeaponData(record.weaponData, target->transform());
  } else if (meleeEditor && meleeEditor->isEditingMelee) {
    record.meleeData = meleeEditor->GetMeleeData();
  }
  // A one-piece cloth is stored as the main part with index 0, in the form that modular cloth
  // parts use.
  if (target->isCloth) record.modClothData.push_back({true, 0, LocalXY(*target)});
  ItemColliderData colliders;
  SaveColliders(*target, colliders);
  record.colliders.push_back(std::move(colliders));
}

// Appends to several parallel lists in part order. RestoreModularParts later matches them to the
// parts by index, so an entry added for one part but not another would shift the data of those
// after it.
void ItemEditor::SaveModularParts(ModItemData& record) {
  bool entity = currentModularTemplate.isEntity;
  for (auto& ref : currentModularTargets) {
    EditableTarget* target = ref.get();
    if (!target) continue;
    record.textures.push_back(TextureOf(*target, target->isTextureLoaded));
    record.properties.push_back(target->properties);
    if (entity) {
      // Pushed even when the part has no bone texture, so the bone list stays in step with the
      // texture list. Empty bytes mark the gap.
      ItemTextureData bone;
      bone.bytes = Png(target->boneTexture);
      bone.pixelsPerUnit = RoundedPixelsPerUnit(target->sprite());
      record.entityData.boneTextures.push_back(std::move(bone));
    }
    if (currentModularTemplate.childsCanBeMoved) record.childOffsets.push_back(LocalXY(*target));
    if (target->isCloth) record.modClothData.push_back({target->isMainModular, target->modularIndex, LocalXY(*target)});
    ItemColliderData colliders;
    SaveColliders(*target, colliders);
    record.colliders.push_back(std::move(colliders));
  }
  if (entity) {
    record.entityData.juiceColor = {entityJuiceColor.r, entityJuiceColor.g, entityJuiceColor.b};
    // A missing field or unreadable text is saved as 0.
    record.entityData.juiceAmount = entityJuiceAmount ? ParseNumber(entityJuiceAmount->text()).value_or(0.0f) : 0.0f;
  }
}

void ItemEditor::WriteSavedRecord(ModItemData& record) {
  // The name RelistSaved looks for. For a single mod it is the name being saved, which also picks
  // its file; for a pack member it is replaced below by the name the member had before this save,
  // so a renamed member still finds its old entry.
  std::string oldName = record.name;
  std::optional<ModItemData> written;
  engine::Result<std::string> path = engine::Result<std::string>::Fail("nothing written");
  if (isEditingModPack) {
    auto& members = currentModPack ? currentModPack->combinedMods : record.combinedMods;
    if (currentModPack && combinedModIndex >= 0 && combinedModIndex < static_cast<int>(members.size())) {
      oldName = members[combinedModIndex].name;
      // A pack is one file, so the member is replaced inside the shared pack record and the whole
      // pack is saved. Entries pointing at that record see the change.
      members[combinedModIndex] = record;
      path = ItemSaving::SaveItem(*currentModPack, true);
      written = *currentModPack;
    }
  } else {
    path = ItemSaving::SaveItem(record, true);
    written = record;
  }
  if (written && !path) {
    engine::Log::Error("Failed to save the mod " + written->name + ": " + path.error());
    Inform("Error: " + path.error());
    return;
  }
  // After the check above, a filled `written` means that `path` holds a value, so it can be
  // dereferenced here.
  if (written)
    if (ModDatabase* cache = ModDatabase::Instance) {
      cache->UpdatePreloadedFile(*written, *path);
      cache->AddPreloadedFile(*written, *path);
    }
  // The member's entry now holds what was saved; the editor goes on editing that.
  editableData = record;
  RelistSaved(record, oldName);
}

// Replaces the list entry called `oldName` with one for the saved record, at the same place. Dead
// entries met on the way are dropped. When no entry has that name, the new one goes to the end.
void ItemEditor::RelistSaved(const ModItemData& record, const std::string& oldName) {
  int position = -1;
  std::vector<engine::Ref<engine::GameObject>> dividers;
  for (auto it = spawnedModListCells.begin(); it != spawnedModListCells.end();) {
    if (!*it) {
      it = spawnedModListCells.erase(it);
      continue;
    }
    if ((*it)->modData.name != oldName) {
      ++it;
      continue;
    }
    position = (*it)->transform()->GetSiblingIndex();
    // Kept from the old entry, since a pack's dividers outlive the replacement of one member.
    dividers = (*it)->pinnedDividers;
    Destroy((*it)->gameObject());
    (*it)->gameObject()->SetActive(false);
    spawnedModListCells.erase(it);
    break;
  }
  auto icon = itemIcon ? itemIcon->sprite : nullptr;
  // A pack member's entry stays a member of its pack, pointing at the pack's file, so
  // that deleting or sharing it later acts on the file that really holds it.
  if (isEditingModPack && currentModPack) {
    std::string packPath = ItemSaving::FilePath(currentModPack->name).value_or("");
    // The dividers are left out of this call and pinned afterwards. Passed in, they would make
    // AddToModList move the pack's closing line to the end of the entire list, away from the pack.
    AddToModList(record, icon, packPath, position, true, currentModPack, {});
    if (!spawnedModListCells.empty() && spawnedModListCells.back()) spawnedModListCells.back()->pinnedDividers = dividers;
    return;
  }
  AddToModList(record, icon, ItemSaving::FilePath(record.name).value_or(""), position, false, nullptr, {});
}

void ItemEditor::SaveColliders(const EditableTarget& target, ItemColliderData& colliders) const {
  colliders.boxColliders.clear();
  colliders.circleColliders.clear();
  colliders.polygonColliders.clear();
  // With automatic colliders the flag alone is stored and the three lists stay empty.
  colliders.isAutoGenerateColliders = target.isAutoGenerateColliders;
  if (target.isAutoGenerateColliders) return;
  // References to colliders that no longer exist are skipped. The blade is marked by role, which
  // lets LoadColliders hand it back to the melee editor.
  for (auto& box : target.boxColliders)
    if (box) colliders.boxColliders.push_back({box->size(), BoxOffset(*box), BladeRole(box.get())});
  for (auto& circle : target.circleColliders)
    if (circle) colliders.circleColliders.push_back({circle->radius(), CircleOffset(*circle), BladeRole(circle.get())});
  for (auto& polygon : target.polygonColliders)
    if (polygon) colliders.polygonColliders.push_back({polygon->points(), ColliderRole::Default});
}

// The way to make a collider in a scene without a collider manager. It hangs on a child object of
// the part, and adding it turns automatic colliders off for the part and in the editor.
template <typename T>
T* ItemEditor::AddEditorCollider(EditableTarget& target, const char* name) {
  engine::GameObject* go = engine::GameObject::Create(name, target.transform());
  auto* collider = go->AddComponent<T>();
  collider->SetIsTrigger(true);
  target.isAutoGenerateColliders = false;
  SetAutoGenerateColliders(false);
  return collider;
}

// Rebuilds a part's colliders through the collider manager if the scene has one, otherwise
// directly. In the direct case this method must also register the colliders with the part and hand
// over the blade itself.
void ItemEditor::LoadColliders(EditableTarget& target, const ItemColliderData& colliderData) {
  // The collider editor makes its colliders for the current part.
  engine::Ref<EditableTarget> previous = currentTarget;
  // The manager has no parameter for the part, so the part is made current for the time of the
  // call and the previous one is put back at the end.
  currentTarget = &target;
  ItemEditorCollidersManager* manager = collidersManager.get();
  auto box = [&](bool blade) -> engine::BoxCollider2D* {
    if (manager) return blade ? manager->AddBoxBladeAPI() : manager->AddBox(false);
    return AddEditorCollider<engine::BoxCollider2D>(target, blade ? "Blade" : "Box");
  };
  auto circle = [&](bool blade) -> engine::CircleCollider2D* {
    if (manager) return blade ? manager->AddCircleBladeAPI() : manager->AddCircle(false);
    return AddEditorCollider<engine::CircleCollider2D>(target, blade ? "Blade" : "Circle");
  };
  for (const BoxColliderData& data : colliderData.boxColliders) {
    bool blade = data.role == ColliderRole::Blade;
    engine::BoxCollider2D* made = box(blade);
    if (!made) continue;
    made->SetSize(data.size);
    made->SetOffset(data.offset);
    if (manager) {
      // The handle was placed for the template's box, so it is updated after size and offset have
      // been set.
      if (auto* handle = made->GetComponentInChildren<BoxColliderEditorHandle>(true)) handle->UpdateOperators();
    } else {
      target.AddBox(made);
      if (blade) TakeBladeCollider(made);
    }
  }
  for (const CircleColliderData& data : colliderData.circleColliders) {
    bool blade = data.role == ColliderRole::Blade;
    engine::CircleCollider2D* made = circle(blade);
    if (!made) continue;
    made->SetRadius(data.radius);
    // Where a drawer exists, the offset goes through it and the outline is built last, from the
    // new radius and offset.
    if (auto* drawer = made->GetComponent<DrawCollider>()) {
      drawer->radius = data.radius;
      drawer->SetOffset(data.offset);
      drawer->SetCirclePoints();
    } else {
      made->SetOffset(data.offset);
    }
    if (!manager) {
      target.AddCircle(made);
      if (blade) TakeBladeCollider(made);
    }
  }
  for (const PolygonColliderData& data : colliderData.polygonColliders) {
    engine::PolygonCollider2D* made =
        manager ? manager->AddPolygon() : AddEditorCollider<engine::PolygonCollider2D>(target, "Polygon");
    if (!made) continue;
    // The points have to be in the collider before the polygon editor aligns itself with them.
    made->SetPoints(data.points);
    if (auto* editor = made->GetComponent<PolygonColliderEditor>()) {
      editor->isInitalized = true;
      editor->AlignWithExistingCollider();
    }
    if (!manager) target.AddPolygon(made);
  }
  // Set after the loops, because making a collider turns automatic mode off. Set earlier, a stored
  // `true` could be lost.
  target.isAutoGenerateColliders = colliderData.isAutoGenerateColliders;
  SetAutoGenerateColliders(target.isAutoGenerateColliders);
  target.SetCollidersPreviewActive(false);
  target.SetColliderCellsActive(false);
  // With no previous part, the part just loaded stays current.
  currentTarget = previous ? previous : engine::Ref<EditableTarget>(&target);
}

// Reads the collider lists kept on the record itself. What the older templates can show is made
// here at once; the rest is gathered in `legacy` and goes through LoadColliders.
void ItemEditor::LoadCollidersOld(const ModItemData& modData) {
  ItemColliderData legacy;
  legacy.isAutoGenerateColliders = false;
  legacy.circleColliders = modData.circleColliders;
  // Legacy records carry no roles.
  for (auto& circle : legacy.circleColliders) circle.role = ColliderRole::Default;
  ItemEditorCollidersManager* manager = collidersManager.get();
  // Boxes, and the four-point polygons the older editor made, come back in its own
  // handles when the scene has them; the rest in today's.
  for (const BoxColliderData& data : modData.boxColliders) {
    engine::BoxCollider2D* made = manager ? manager->AddLegacyBox() : nullptr;
    // No older template in the scene: the box is left for LoadColliders.
    if (!made) {
      legacy.boxColliders.push_back({data.size, data.offset, ColliderRole::Default});
      continue;
    }
    made->SetSize(data.size);
    if (auto* drawer = made->GetComponent<DrawCollider>()) {
      drawer->SetOffset(data.offset);
      drawer->SetBoxPoints();
    } else {
      made->SetOffset(data.offset);
    }
  }
  for (const PolygonColliderData& data : modData.polygonColliders) {
    // The older polygon template has exactly four corners, so a polygon of three or five points
    // goes to the current editor.
    engine::PolygonCollider2D* made = manager && data.points.size() == 4 ? manager->AddLegacyPolygon() : nullptr;
    auto* corners = made ? made->GetComponent<PolygonEditor>() : nullptr;
    if (!corners) {
      legacy.polygonColliders.push_back(data);
      continue;
    }
    made->SetPoints(data.points);
    // Places the corner buttons on the stored points, so that the handles and the collider agree.
    for (size_t i = 0; i < corners->buttons.size(); ++i)
      if (corners->buttons[i]) corners->buttons[i]->SetLocalPosition({data.points[i].x, data.points[i].y, 0});
  }
  if (currentTarget) LoadColliders(*currentTarget, legacy);
}

// Searches the template lists in a fixed order and selects the first match: items, one-piece
// cloth, melee, weapons, modular items, modular cloth, entities. If nothing matches, the selection
// stays as it was, and EditItem notices this by comparing the template's ID.
void ItemEditor::ChooseTemplateOf(const ModItemData& modData) {
  auto matches = [&](const ItemData::Ptr& item) { return item && item->itemId == modData.templatedID; };
  auto findSingle = [&](const std::vector<ItemData::Ptr>& list) -> ItemData::Ptr {
    auto it = std::find_if(list.begin(), list.end(), matches);
    return it == list.end() ? nullptr : *it;
  };
  ItemData::Ptr single = findSingle(itemTemplates);
  if (!single)
    for (const MultiTemplate& cloth : clothTemplates)
      if (!single && matches(cloth.singleTemplateData)) single = cloth.singleTemplateData;
  if (!single) single = findSingle(meleeTemplates);
  if (!single) single = findSingle(weaponTemplates);
  if (single) {
    SelectTemplate(single);
    return;
  }
  auto findModular = [&](const std::vector<ModularEditorTemplate>& list) -> const ModularEditorTemplate* {
    for (const ModularEditorTemplate& modular : list)
      if (matches(modular.templateData)) return &modular;
    return nullptr;
  };
  if (const ModularEditorTemplate* modular = findModular(itemModularTemplates)) {
    SelectModularTemplate(*modular);
    return;
  }
  for (const MultiTemplate& cloth : clothTemplates)
    if (!cloth.singleTemplateData && matches(cloth.modularTemplate.templateData)) {
      SelectModularTemplate(cloth.modularTemplate);
      HangCloth(cloth.modularTemplate.templateData, modData.modClothData);
      return;
    }
  if (const ModularEditorTemplate* modular = findModular(entitiesTemplates)) SelectModularTemplate(*modular);
}

void ItemEditor::EditItem(const ModItemData& modData, EditorTemplateCell* cell, bool isPack,
                          const std::shared_ptr<ModItemData>& packData) {
  (void)cell;
  ChooseTemplateOf(modData);
  // Must come before the form is filled: with an unknown template the restored values would land
  // on the item selected earlier.
  if (!currentTemplate || currentTemplate->itemId != modData.templatedID) {
    engine::Log::Error("Mod '" + modData.name + "' has unknown template ID " + std::to_string(modData.templatedID) +
                       ".");
    return;
  }
  // Selecting a template decides whether there are modular parts, so this test has to follow
  // ChooseTemplateOf.
  if (currentModularTargets.empty())
    RestoreSinglePart(modData);
  else
    RestoreModularParts(modData);
  if (loadTextureLocker) loadTextureLocker->SetActive(false);
  if (itemIcon) {
    std::shared_ptr<engine::Sprite> icon;
    if (!modData.icon.empty())
      icon = Decode({modData.icon, 100, 0}, 512, 100);
    else if (!modData.textures.empty())
      icon = Decode(modData.textures[0], ItemSaving::textureSize, modData.textures[0].pixelsPerUnit);
    // If the stored picture doesn't decode, the present icon stays.
    if (icon) itemIcon->sprite = icon;
  }
  if (nameField) nameField->SetTextWithoutNotify(modData.name);
  if (descriptionField) descriptionField->SetTextWithoutNotify(modData.description);
  RestoreCategory(modData);
  // Keeps the record for the next save, which takes the mod's identity from it.
  editableData = modData;
  isEditingModPack = isPack;
  if (isPack && packData) {
    currentModPack = packData;
    auto& members = packData->combinedMods;
    // The member is found by content because the entry holds a copy of it. With two identical
    // members the first is taken.
    auto it = std::find_if(members.begin(), members.end(), [&](const ModItemData& m) { return SameRecord(m, modData); });
    // A member that is no longer in its pack has no place to be saved back to; an old
    // index would overwrite another member.
    combinedModIndex = it == members.end() ? -1 : static_cast<int>(it - members.begin());
  }
  // Comes after the parts are restored, so the fields show the stored values of the current part
  // and not the template's.
  if (currentTarget) LoadProperties(currentTarget->properties);
  if (hideFromSpawnToggle) hideFromSpawnToggle->SetIsOnWithoutNotify(modData.hideFromSpawn);
}

void ItemEditor::RestoreSinglePart(const ModItemData& modData) {
  EditableTarget* target = currentTarget.get();
  if (!target) return;
  // Records without a version keep the template's layer, since their stored layer isn't applied.
  bool versioned = !modData.VersionOrEmpty().empty();
  if (!modData.textures.empty()) {
    const ItemTextureData& texture = modData.textures[0];
    if (auto sprite = Decode(texture, ItemSaving::textureSize, texture.pixelsPerUnit)) {
      target->SetSprite(sprite);
      target->isTextureLoaded = true;
      if (pixelsPerUnitSlider) pixelsPerUnitSlider->SetValueWithoutNotify(static_cast<float>(texture.pixelsPerUnit));
    }
    if (versioned && target->spriteRenderer) {
      target->spriteRenderer->sortingOrder = texture.layer;
      if (layerInputField) layerInputField->SetTextWithoutNotify(std::to_string(texture.layer));
    }
  }
  if (!modData.properties.empty()) target->InitProperties(modData.properties[0]);
  SetAutoGenerateColliders(modData.isAutoGenerateColliders);
  // Runs before the colliders are loaded, so the melee editor has started on this item by the time
  // LoadColliders gives it the blade.
  RestoreWeaponOrBlade(modData);
  // Per-part colliders win over the record's older lists. The older lists are read when there are
  // no per-part ones and automatic mode is off.
  if (!modData.colliders.empty())
    LoadColliders(*target, modData.colliders[0]);
  else if (!modData.isAutoGenerateColliders)
    LoadCollidersOld(modData);
  if (!modData.modClothData.empty()) HangCloth(currentTemplate, modData.modClothData);
}

// Matches stored lists to parts by index. A list shorter than the number of parts leaves the
// remaining parts with what the template gave them.
void ItemEditor::RestoreModularParts(const ModItemData& modData) {
  bool versioned = !modData.VersionOrEmpty().empty();
  bool entity = currentModularTemplate.isEntity;
  for (size_t i = 0; i < currentModularTargets.size(); ++i) {
    EditableTarget* target = currentModularTargets[i].get();
    if (!target) continue;
    // Makes the part current before its colliders are loaded, so LoadColliders returns to this
    // same part.
    currentTarget = target;
    if (i < modData.textures.size()) {
      const ItemTextureData& texture = modData.textures[i];
      if (!texture.bytes.empty())
        if (auto sprite = Decode(texture, ItemSaving::textureSize, texture.pixelsPerUnit)) {
          target->SetSprite(sprite);
          // The new sprite may have another size than the template's, so the click zone is made
          // again.
          target->CreateClickZone();
        }
      if (versioned && target->spriteRenderer) {
        target->spriteRenderer->sortingOrder = texture.layer;
        if (i == 0 && layerInputField) layerInputField->SetTextWithoutNotify(std::to_string(texture.layer));
      }
    }
    if (i < modData.properties.size()) target->InitProperties(modData.properties[i]);
    if (i < modData.colliders.size()) LoadColliders(*target, modData.colliders[i]);
    if (i < modData.childOffsets.size() && target->transform()->parent())
      target->transform()->SetLocalPosition({modData.childOffsets[i].x, modData.childOffsets[i].y, 0});
    if (entity) {
      const auto& bones = modData.entityData.boneTextures;
      if (i < bones.size() && !bones[i].bytes.empty())
        if (auto bone = Utility::CreateTextureFromBytes(bones[i].bytes, ItemSaving::textureSize))
          target->boneTexture = *bone;
      // The colour belongs to the whole entity and is simply set again for each part. It is stored
      // without alpha and comes back opaque.
      const ParameterColor& juice = modData.entityData.juiceColor;
      entityJuiceColor = {juice.r, juice.g, juice.b, 1.0f};
      if (entityJuiceColorPreview) entityJuiceColorPreview->color = entityJuiceColor;
      target->isTextureLoaded = true;
    }
  }
  // The stored blood amount, where the record has one, rather than the template's: a
  // second save would otherwise put the template's value in its place.
  if (entity && entityJuiceAmount && Utility::IsVersionGreaterOrEqual(modData.VersionOrEmpty(), "0.3.8"))
    entityJuiceAmount->SetTextWithoutNotify(NumberText(modData.entityData.juiceAmount));
  if (!currentModularTargets.empty() && currentModularTargets.front()) {
    // The loop leaves the last part current; the first is selected again so that the slider and
    // the property fields describe it.
    currentTarget = currentModularTargets.front();
    if (pixelsPerUnitSlider && currentTarget->sprite())
      pixelsPerUnitSlider->SetValueWithoutNotify(currentTarget->sprite()->pixelsPerUnit());
  }
}

void ItemEditor::RestoreCategory(const ModItemData& modData) {
  if (!categoriesDropdown) return;
  std::string builtIn = CategoryName(modData.category);
  // The built-in and the custom name are both compared, and the last matching option wins. If
  // neither is in the list, the dropdown keeps its selection.
  int selected = -1;
  const auto& options = categoriesDropdown->options;
  for (size_t i = 0; i < options.size(); ++i) {
    if (options[i].text == builtIn) selected = static_cast<int>(i);
    if (!modData.customCategory.empty() && options[i].text == modData.customCategory) selected = static_cast<int>(i);
  }
  if (selected >= 0) categoriesDropdown->SetValueWithoutNotify(selected);
}

// The blade is recognised by being the very collider object the melee editor holds, so at most one
// collider of a part gets this role. Outside melee editing the result is Default.
ColliderRole ItemEditor::BladeRole(const engine::Collider2D* collider) const {
  bool blade = meleeEditor && meleeEditor->isEditingMelee && meleeEditor->HasBladeCollider() &&
               meleeEditor->MeleeCollider() == collider;
  return blade ? ColliderRole::Blade : ColliderRole::Default;
}

void ItemEditor::TakeBladeCollider(engine::Collider2D* collider) {
  if (!meleeEditor || !collider) return;
  // The kind is read from the collider's actual type; whatever isn't a circle is passed as a box,
  // which fits the two loops that call this.
  bool circle = dynamic_cast<engine::CircleCollider2D*>(collider) != nullptr;
  meleeEditor->SetMeleeCollider(collider, nullptr,
                                circle ? MeleeEditor::BladeColliderType::Circle : MeleeEditor::BladeColliderType::Box);
}

// Mirrors the choice in SaveSinglePart: a WeaponBehaviour on the template loads weapon data, and a
// SharpBehaviour is tried after that. Other items need nothing here.
void ItemEditor::RestoreWeaponOrBlade(const ModItemData& modData) {
  engine::GameObject* object = TemplateObjectOf(currentTemplate);
  if (!object || !currentTarget) return;
  if (object->GetComponent<WeaponBehaviour>()) {
    if (weaponEditor) weaponEditor->LoadDataConfiguration(modData, modData.weaponData, currentTarget->transform());
  } else if (object->GetComponent<SharpBehaviour>()) {
    if (meleeEditor) meleeEditor->StartEditByData(modData.meleeData, currentTarget->transform());
  }
}

// Shared by one-piece and modular cloth. The preview figure is spawned before the cloth is
// handled, and a scene without a preview builder goes straight to the cloth.
void ItemEditor::HangCloth(const ItemData::Ptr& clothTemplate, const std::vector<ModClothData>& clothData) {
  if (humanoidPreviewBuilder) humanoidPreviewBuilder->SpawnPreview(0);
  HandleClothTemplate(TemplateObjectOf(clothTemplate), clothData);
}

}  // namespace game
