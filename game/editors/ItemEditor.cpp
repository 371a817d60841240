/*
 * Drives the item editor: it lists the templates, loads the chosen one into editable targets and
 * resets everything for the next. A single-part template reuses originalTarget, while a modular
 * one hides it and makes a clone for each part under a preview root. currentTarget is the part
 * that the shared fields act on, and SelectModularTarget refills those fields when it changes.
 * ResetParameters drops the clones and makes originalTarget current again. Callbacks that may run
 * late hold a Ref to the editor and test it first.
 */
#include "game/editors/ItemEditor.h"

#include <algorithm>

#include "engine/net/Network.h"
#include "engine/object/Templates.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "game/core/DialogueManager.h"
#include "game/core/ModularObject.h"
#include "game/core/ObjectMediator.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/ServerSettingsSource.h"
#include "game/editors/EditorTemplateCell.h"
#include "game/items/weapons/WeaponBehaviour.h"
#include "game/living/LivingBleedingSystem.h"
#include "game/living/SharpBehaviour.h"
#include "game/living/WoundBehaviour.h"
#include "game/scene/CustomCategoryLoader.h"
#include "game/editors/DrawCollider.h"
#include "game/scene/Inventory.h"

namespace game {

namespace {

// Looks for the physical object on the root first and through the mediator second. `mediator` is
// set only on the second way, so a non-null result also tells the caller how the object was found.
PhysicalBehaviour* MainPhysicalObject(engine::GameObject* templateObject, ObjectMediator** mediator) {
  if (mediator) *mediator = nullptr;
  if (!templateObject) return nullptr;
  if (auto* own = templateObject->GetComponent<PhysicalBehaviour>()) return own;
  auto* through = templateObject->GetComponent<ObjectMediator>();
  if (mediator) *mediator = through;
  return through ? through->mainObject.get() : nullptr;
}

DialogueManager* Dialogue() { return DialogueManager::Instance; }

void Inform(const std::string& text, std::function<void()> ok = {}) {
  DialogueManager* box = Dialogue();
  if (!box) return;
  box->ConfigureButtons(std::move(ok), {});
  box->ShowDialogue(DialogueType::Information, text, true, false, "Ok", "", "");
}

// With no dialogue manager the question is not shown and `onYes` is dropped, so an action that
// needs consent does not happen.
void Ask(const std::string& text, const std::string& yes, const std::string& no, std::function<void()> onYes) {
  DialogueManager* box = Dialogue();
  if (!box) return;
  box->ConfigureButtons(std::move(onYes), {});
  box->ShowDialogue(DialogueType::Information, text, true, true, yes, no, "");
}

}  // namespace

// Gives the shared template and not a new instance: read from it, and clone before changing
// anything.
engine::GameObject* ItemEditor::TemplateObjectOf(const ItemData::Ptr& item) {
  if (!item || item->prefab.empty()) return nullptr;
  return engine::Templates::Get(item->prefab);
}

PhysicalBehaviour* ItemEditor::MainPhysicalObjectOf(engine::GameObject* object) {
  return MainPhysicalObject(object, nullptr);
}

void ItemEditor::Reflect(engine::ComponentType& t) {
  t.Op("ResetParameters", &ItemEditor::ResetParameters);
  t.Op("OnCategoryDropdown", &ItemEditor::OnCategoryDropdown);
  t.Op("SetColliderSettings", &ItemEditor::SetColliderSettings);
  t.Op("ExitConfirmation", &ItemEditor::ExitConfirmation);
  t.Op("WebsiteConfirmation", &ItemEditor::WebsiteConfirmation);
  t.Op("LoadTexture", &ItemEditor::LoadTexture);
  t.Op("LoadBoneTexture", &ItemEditor::LoadBoneTexture);
  t.Op("LoadIcon", &ItemEditor::LoadIcon);
  t.Op("ResetIcon", &ItemEditor::ResetIcon);
  t.Op("SetLayer", &ItemEditor::SetLayer);
  t.Op("UpdateProperties", &ItemEditor::UpdateProperties);
  t.Op("ChangeEntityJuiceColor", &ItemEditor::ChangeEntityJuiceColor);
}

void ItemEditor::Awake() { Instance = this; }

void ItemEditor::OnDestroy() {
  // The check keeps an older editor that is destroyed late from clearing the pointer of a newer
  // one.
  if (Instance == this) Instance = nullptr;
}

// The rest of the set-up waits for Start: the inventory and the category loader it
// reads register themselves when they are created, in whatever order the scene has.
void ItemEditor::Start() {
  if (!currentTarget) currentTarget = originalTarget;
  FillTemplateLists();
  startCustomOptionsState.clear();
  // A missing option is recorded as false instead of being skipped, so index i here still belongs
  // to customOptionsList[i] when ResetParameters restores the states.
  for (auto& option : customOptionsList) startCustomOptionsState.push_back(option && option->activeSelf());
  if (ServerSettingsSource* server = ServerSettingsSource::active) {
    // The settings reply may arrive after the editor is destroyed, hence the Ref tested inside the
    // callback.
    engine::Ref<ItemEditor> self = this;
    server->GetServerSettings([self](const ServerSettings* settings, bool isSuccess) {
      if (self) self->CheckWebsiteButtonState(settings, isSuccess);
    });
  }
  isEditingModPack = false;
}

// Can only hide the button: a failed request, missing settings or an active website leave it as it
// was.
void ItemEditor::CheckWebsiteButtonState(const ServerSettings* settings, bool isSuccess) {
  if (!isSuccess || !settings) return;
  if (!settings->isWebsiteWithModsActive && websiteButton) websiteButton->SetActive(false);
}

// Returns null when the cell prefab or the list's content is missing. Image, label and button are
// searched among inactive children too, and each may be absent.
engine::GameObject* ItemEditor::CreateTemplateCell(const ItemData& item, engine::Transform* content,
                                                   std::function<void()> onPress) {
  if (!templateCell || !content) return nullptr;
  engine::GameObject* cell = engine::Instantiate(templateCell.get(), content);
  auto images = cell->GetComponentsInChildren<engine::Image>(true);
  // The cell's own image is its frame when it has a child image; the icon goes innermost.
  if (!images.empty()) images.back()->sprite = item.itemIcon;
  if (auto* label = cell->GetComponentInChildren<engine::Text>(true)) label->text = item.itemName;
  if (auto* button = cell->GetComponentInChildren<engine::Button>(true)) button->onClick.Add(std::move(onPress));
  // The copy is switched on explicitly, so the prefab itself may be kept inactive.
  cell->SetActive(true);
  return cell;
}

// Fills each list from its own template set. Cells are only added, so a second call would show
// every template twice; Start calls it once.
void ItemEditor::FillTemplateLists() {
  engine::Ref<ItemEditor> self = this;
  auto singles = [&](const std::vector<ItemData::Ptr>& list, engine::Transform* content) {
    for (const ItemData::Ptr& item : list)
      if (item)
        CreateTemplateCell(*item, content, [self, item] {
          if (self) self->SelectTemplate(item);
        });
  };
  singles(itemTemplates, templatesContent.get());
  for (const ModularEditorTemplate& modular : itemModularTemplates)
    InitializeModularTemplate(modular, templatesContent.get(), nullptr);
  for (const ModularEditorTemplate& modular : entitiesTemplates)
    InitializeModularTemplate(modular, entitiesContent.get(), nullptr);
  singles(weaponTemplates, weaponContent.get());
  LoadCategories();
  for (const MultiTemplate& cloth : clothTemplates) {
    if (cloth.singleTemplateData) {
      ItemData::Ptr item = cloth.singleTemplateData;
      CreateTemplateCell(*item, clothContent.get(), [self, item] {
        if (!self) return;
        // Selecting comes first because it sets up the target that the cloth is then hung with.
        self->SelectTemplate(item);
        self->HangCloth(item, {});
      });
    } else {
      ItemData::Ptr item = cloth.modularTemplate.templateData;
      // Passed on as the additional action, which runs after SelectModularTemplate has created the
      // part targets.
      InitializeModularTemplate(cloth.modularTemplate, clothContent.get(), [self, item] {
        if (!self) return;
        // A worn item starts on the clothes page, as a single-part cloth does.
        self->SetDropdownPosition(self->clothCategory);
        self->HangCloth(item, {});
      });
    }
  }
  singles(meleeTemplates, meleeContent.get());
}

void ItemEditor::InitializeModularTemplate(const ModularEditorTemplate& modularTemplate, engine::Transform* content,
                                           std::function<void()> additionalAction) {
  // An empty template gets no cell, so the dereference of templateData below relies on this check.
  if (modularTemplate.empty()) return;
  engine::Ref<ItemEditor> self = this;
  // The template is captured by value; the reference parameter need not outlive this call, but the
  // button does.
  CreateTemplateCell(*modularTemplate.templateData, content, [self, modularTemplate, additionalAction] {
    if (!self) return;
    if (self->weaponEditor) self->weaponEditor->SetMovablePoints(false);
    self->SelectModularTemplate(modularTemplate);
    if (additionalAction) additionalAction();
  });
}

std::string ItemEditor::CategoryName(ItemCategory category) {
  switch (category) {
    case ItemCategory::Prop: return "Prop";
    case ItemCategory::Entity: return "Entity";
    case ItemCategory::Firearm: return "Firearm";
    case ItemCategory::Melee: return "Melee";
    case ItemCategory::Medicine: return "Medicine";
    case ItemCategory::Energetic: return "Energetic";
    case ItemCategory::Pyrotechnic: return "Pyrotechnic";
    case ItemCategory::Transport: return "Transport";
    case ItemCategory::Cloth: return "Cloth";
    case ItemCategory::Contraption: return "Contraption";
  }
  // A value outside the listed ones shows as its number, so 42 would read "42".
  return std::to_string(static_cast<int>(category));
}

// Takes a position in the inventory's category list, not an ItemCategory value. A missing
// inventory or a position out of range gives an empty name.
std::string ItemEditor::CategoryName(int inventoryIndex) {
  Inventory* inventory = Inventory::Instance;
  if (!inventory || inventoryIndex < 0 || inventoryIndex >= static_cast<int>(inventory->inventoryCategories.size()))
    return {};
  return CategoryName(inventory->inventoryCategories[inventoryIndex].itemCategory);
}

void ItemEditor::LoadCategories() {
  if (!categoriesDropdown) return;
  std::vector<std::string> names;
  // Each index adds exactly one name, even an empty one, so dropdown positions follow
  // availableCategories: with {0, 2} position 1 stands for inventory category 2.
  for (int index : availableCategories) names.push_back(CategoryName(index));
  categoriesDropdown->AddOptions(names);
  categoriesDropdown->RefreshShownValue();
  // Must follow AddOptions: the custom names and the creation entry belong after the built-in
  // ones.
  LoadCustomCategories();
}

// Can be run repeatedly: it takes out what the previous run added, then appends the loader's
// present categories and puts the creation entry last.
void ItemEditor::LoadCustomCategories() {
  if (!categoriesDropdown) return;
  auto& options = categoriesDropdown->options;
  // The recorded options are the last ones added under each name, so they go from the end.
  for (const std::string& added : loadedCustomCategories) {
    auto it = std::find_if(options.rbegin(), options.rend(), [&](const auto& o) { return o.text == added; });
    // A reverse iterator's base() lies one element further on. For a match at index 1 of 3,
    // it.base() is index 2 and std::next(it).base() is index 1, the element to erase.
    if (it != options.rend()) options.erase(std::next(it).base());
  }
  loadedCustomCategories.clear();
  // Removed before the custom names are appended, so that the entry does not end up in the middle
  // or appear twice.
  std::erase_if(options, [](const auto& o) { return o.text == kNewCategoryOption; });
  if (CustomCategoryLoader* loader = CustomCategoryLoader::Instance) {
    for (const std::string& name : loader->GetCategories()) {
      options.push_back({name, nullptr});
      loadedCustomCategories.push_back(name);
    }
  }
  options.push_back({kNewCategoryOption, nullptr});
  // With ten built-in and two custom categories there are 13 options and this is 12. It must be
  // worked out again after each rebuild, because OnCategoryDropdown recognises the entry by this
  // index alone.
  createCategoryDropdownIndex = static_cast<int>(options.size()) - 1;
  categoriesDropdown->RefreshShownValue();
}

void ItemEditor::OnCategoryDropdown(int value) {
  // Any other position is an ordinary category choice and needs no action here.
  if (value != createCategoryDropdownIndex) return;
  DialogueManager* box = Dialogue();
  if (!box) return;
  engine::Ref<ItemEditor> self = this;
  box->ConfigureButtons(
      [self, box] {
        std::string name = box->GetValueFromInputField();
        // Adding the category does not depend on the editor; only the refresh of the dropdown
        // below does, and it is skipped once the editor is gone.
        if (CustomCategoryLoader* loader = CustomCategoryLoader::Instance)
          loader->TryAddCategory(name, nullptr, std::nullopt, nullptr);
        if (self) self->LoadCustomCategories();
      },
      {});
  box->ShowDialogue(DialogueType::InputField, "Enter a New Category name", true, true, "Apply", "Cancel", "Untitled");
}

// `position` counts dropdown options, not inventory categories or enum values.
void ItemEditor::SetDropdownPosition(int position) {
  if (categoriesDropdown) categoriesDropdown->SetValue(position);
}

void ItemEditor::ShowPropertyFields() {
  if (currentTarget) LoadProperties(currentTarget->properties);
}

// Loads a single-part template into the current target. The weapon, cloth and sharp checks form
// one chain, so only the first match opens its editor or sets the category: a firearm that also
// has a SharpBehaviour is treated as a firearm.
void ItemEditor::SelectTemplate(const ItemData::Ptr& itemData) {
  if (!itemData) return;
  isEditingModPack = false;
  if (weaponEditor) {
    // The previous item's weapon controls are hidden first; only a template with a WeaponBehaviour
    // initialises the weapon editor again below.
    weaponEditor->SetMovablePoints(false);
    weaponEditor->SetWeaponOptionsActive(false);
  }
  if (!currentTarget) currentTarget = originalTarget;
  EditableTarget* target = currentTarget.get();
  if (!target) return;
  target->gameObject()->SetActive(true);
  engine::GameObject* object = TemplateObjectOf(itemData);
  if (object)
    if (auto* renderer = object->GetComponent<engine::SpriteRenderer>(); renderer && target->spriteRenderer) {
      // A template without a renderer keeps the target's present sprite and sorting order.
      target->SetSprite(renderer->sprite);
      target->spriteRenderer->sortingOrder = renderer->sortingOrder;
      if (layerInputField) layerInputField->SetTextWithoutNotify(std::to_string(renderer->sortingOrder));
    }
  if (auto* weapon = object ? object->GetComponent<WeaponBehaviour>() : nullptr) {
    if (weaponEditor) weaponEditor->InitializeWeapon(weapon, target->transform());
    SetDropdownPosition(firearmCategory);
  } else if (itemData->itemCategory == ItemCategory::Cloth) {
    SetDropdownPosition(clothCategory);
  } else if (auto* sharp = object ? object->GetComponent<SharpBehaviour>() : nullptr) {
    if (meleeEditor) meleeEditor->StartEdit(sharp, target->transform());
    SetDropdownPosition(meleeCategory);
  }
  // `object` may be null here when the item has no prefab or its template is not found.
  target->InitProperties(object);
  target->UpdateDeselectColor(target->properties.enabled);
  if (enabledProperty) enabledProperty->gameObject()->SetActive(false);
  // Comes after InitProperties, because the fields are filled from the target's own properties.
  ShowPropertyFields();
  currentTemplate = itemData;
  if (loadTextureLocker) loadTextureLocker->SetActive(true);
  if (settingsScreen) settingsScreen->SetActive(true);
}

std::vector<engine::Ref<engine::GameObject>> ItemEditor::ModularTemplateParts(engine::GameObject* templateObject,
                                                                              PhysicalBehaviour** main) const {
  std::vector<engine::Ref<engine::GameObject>> parts;
  PhysicalBehaviour* physical = MainPhysicalObject(templateObject, nullptr);
  if (main) *main = physical;
  if (!physical) return parts;
  auto* modular = physical->GetComponent<ModularObject>();
  // The main object may or may not be in its own part list. With main torso and parts {head, arm}
  // the result is {torso, head, arm}; with {head, torso} the order is left alone. Positions in
  // this result are the indices that offsets and customSize use in CreateModularTarget.
  bool mainListed = false;
  if (modular)
    for (auto& part : modular->parts) mainListed = mainListed || part.get() == physical;
  if (!mainListed) parts.push_back(physical->gameObject());
  if (modular)
    for (auto& part : modular->parts)
      if (part) parts.push_back(part->gameObject());
  return parts;
}

// Builds the part targets in a fixed order: the preview root first, since clones are parented to
// it, then currentModularTemplate, which the selection code reads, then the clones, and last the
// selection of the first part.
void ItemEditor::SelectModularTemplate(const ModularEditorTemplate& modularTemplate) {
  if (modularTemplate.empty() || !originalTarget) return;
  isEditingModPack = false;
  // The original only serves as the source for clones while a modular item is edited, so it is
  // hidden and not destroyed.
  originalTarget->gameObject()->SetActive(false);
  if (loadTextureLocker) loadTextureLocker->SetActive(false);
  if (settingsScreen) settingsScreen->SetActive(true);
  engine::Vec3 spawn = testSpawnPoint ? testSpawnPoint->position() : engine::Vec3{};
  spawn.z = 0;
  spawnedModularPreview = engine::GameObject::Create("ModularPreview");
  spawnedModularPreview->transform()->SetPosition(spawn);
  currentModularTargets.clear();
  currentModularTemplate = modularTemplate;

  engine::GameObject* object = TemplateObjectOf(modularTemplate.templateData);
  ObjectMediator* mediator = nullptr;
  PhysicalBehaviour* main = MainPhysicalObject(object, &mediator);
  // A mediator is reported only when the template's root has no physical object of its own, so the
  // juice colour and amount are read just for templates built that way.
  if (mediator && main) {
    if (auto* wound = main->GetComponent<WoundBehaviour>()) {
      entityJuiceColor = wound->woundColor;
      if (entityJuiceColorPreview) entityJuiceColorPreview->color = wound->woundColor;
    }
    if (auto* bleeding = main->GetComponent<LivingBleedingSystem>(); bleeding && entityJuiceAmount)
      entityJuiceAmount->SetTextWithoutNotify(NumberText(bleeding->maxBlood));
  }
  auto parts = ModularTemplateParts(object, nullptr);
  for (size_t i = 0; i < parts.size(); ++i)
    if (parts[i]) CreateModularTarget(modularTemplate, parts[i]->GetComponent<PhysicalBehaviour>(), i, spawn);
  if (!currentModularTargets.empty() && currentModularTargets.front()) {
    // Set before Select: the parent flag keeps the move tool off this part when the template lets
    // its children be moved.
    currentModularTargets.front()->isParentTarget = true;
    currentModularTargets.front()->Select();
  }
  // Here the ids address the editor's customOptionsList; ids outside it are ignored.
  for (const CustomOptionsState& option : modularTemplate.customOptions)
    SetCustomOptionActive(option.id, option.activeState);
  currentTemplate = modularTemplate.templateData;
  // Single-part items hide this field in SelectTemplate, so it has to be shown again here.
  if (enabledProperty) enabledProperty->gameObject()->SetActive(true);
}

// Turns one template part into an editable clone of originalTarget. The clone stays inactive until
// sprite, properties, position and parent are set, and it is added to currentModularTargets in
// part order.
void ItemEditor::CreateModularTarget(const ModularEditorTemplate& modularTemplate, PhysicalBehaviour* part,
                                     size_t index, engine::Vec3 spawn) {
  if (!part) return;
  engine::GameObject* clone = engine::Instantiate(originalTarget->gameObject(), spawn, engine::Quaternion::identity());
  clone->SetActive(false);
  auto* target = clone->GetComponent<EditableTarget>();
  if (!target) {
    Destroy(clone);
    return;
  }
  target->isModularTarget = true;
  // The clone starts with whatever the original target held, so it is reset before the part's own
  // values go in.
  target->ResetParameters();
  if (auto* renderer = part->GetComponent<engine::SpriteRenderer>(); renderer && target->spriteRenderer) {
    std::shared_ptr<engine::Sprite> own = renderer->sprite;
    // The template's sprite itself is shown when its two rectangles differ or the copy fails.
    std::shared_ptr<engine::Sprite> shown = own;
    // A private copy of the part's rectangle, so a new picture never touches the template.
    if (own && own->texture() && own->textureRect() == own->rect()) {
      engine::Rect r = own->rect();
      auto copy = engine::Texture2D::CopyRegion(
          *own->texture(), {static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                            static_cast<int>(r.height)});
      if (copy) {
        (*copy)->SetFilterMode(own->texture()->filterMode());
        (*copy)->SetWrapMode(own->texture()->wrapMode());
        // The copied texture holds only this part, so the rectangle starts at zero: a 32 by 64
        // part cut out at (128, 0) becomes {0, 0, 32, 64}. Pivot and pixels per unit are kept, so
        // size and alignment stay the same.
        shown = engine::Sprite::Create(*copy, {0, 0, r.width, r.height}, own->normalizedPivot(),
                                       own->pixelsPerUnit());
      }
    }
    target->SetSprite(shown);
    target->spriteRenderer->sortingOrder = renderer->sortingOrder;
    target->CreateClickZone();
    if (index == 0) {
      // The first part stands for the whole item, so its picture is also the first icon.
      target->changeIconByTexture = true;
      if (itemIcon) itemIcon->sprite = shown;
    }
  }
  target->InitProperties(part->gameObject());
  // Entity parts count as textured from the start, without a picture being loaded for them.
  if (modularTemplate.isEntity) target->isTextureLoaded = true;
  currentModularTargets.push_back(target);
  engine::Transform* t = clone->transform();
  // With the spawn point at (10, 0), an offset of (0, 2) puts the part at (10, 2). A part past the
  // end of the list stays at the spawn point.
  if (index < modularTemplate.offsets.size())
    t->SetPosition({spawn.x + modularTemplate.offsets[index].x, spawn.y + modularTemplate.offsets[index].y, 0});
  else if (!modularTemplate.offsets.empty())
    t->SetPosition({spawn.x, spawn.y, 0});
  for (const CustomSize& size : modularTemplate.customSize)
    if (size.partId == static_cast<int>(index)) t->SetLocalScale({size.size.x, size.size.y, 0});
  t->SetParent(spawnedModularPreview->transform(), true);
  // Has to follow SetParent, because the local position is measured from the preview root. It
  // replaces the offset set above; a part without a parent in its template keeps the offset.
  if (modularTemplate.useOriginalPositions && part->transform()->parent())
    t->SetLocalPosition(part->transform()->localPosition());
  clone->SetActive(true);
}

// Makes a part current and brings the shared controls in line with it. Slider, layer field and
// toggle are set without notification, so showing a part's values is not taken for an edit of that
// part.
void ItemEditor::SelectModularTarget(EditableTarget* target) {
  if (!target) return;
  currentTarget = target;
  if (target->sprite()) {
    if (loadTextureLocker) loadTextureLocker->SetActive(false);
    if (pixelsPerUnitSlider) pixelsPerUnitSlider->SetValueWithoutNotify(target->sprite()->pixelsPerUnit());
  } else if (loadTextureLocker) {
    loadTextureLocker->SetActive(true);
  }
  if (layerInputField && target->spriteRenderer)
    layerInputField->SetTextWithoutNotify(std::to_string(target->spriteRenderer->sortingOrder));
  // Movable are the children of a template that allows it and any target marked as movable itself;
  // for other parts the tool is hidden, or it would stay on the part selected before.
  if ((currentModularTemplate.childsCanBeMoved && !target->isParentTarget) || target->isMovable)
    ShowMoveTool(target->transform());
  else
    HideMoveTool();
  SetAutoGenerateColliders(target->isAutoGenerateColliders);
  // With the collider panel already open, a part with hand-made colliders must show its cells at
  // once, since no toggle of the panel will follow.
  if (colliderSettings && colliderSettings->activeSelf() && !target->isAutoGenerateColliders) {
    target->SetColliderCellsActive(true);
    target->SetCollidersPreviewActive(true);
  }
  ShowPropertyFields();
}

void ItemEditor::SetCustomOptionActive(int id, bool activeState) {
  if (id < 0 || id >= static_cast<int>(customOptionsList.size()) || !customOptionsList[id]) return;
  customOptionsList[id]->SetActive(activeState);
}

void ItemEditor::SetColliderSettings(bool value) {
  if (!currentTarget) return;
  currentTarget->SetColliderCellsActive(value);
  currentTarget->SetCollidersPreviewActive(value);
}

// The toggle decides when there is one; otherwise the current target's flag does, and with no
// target the answer is true.
bool ItemEditor::isAutoGenerateColliders() const {
  if (autoGenerateToggle) return autoGenerateToggle->isOn();
  return !currentTarget || currentTarget->isAutoGenerateColliders;
}

void ItemEditor::SetAutoGenerateColliders(bool value) {
  if (autoGenerateToggle) autoGenerateToggle->SetIsOnWithoutNotify(value);
}

// A drawer's offset replaces the circle's own, while BoxOffset adds the two. With an own offset of
// (1, 0) and a drawer offset of (0, 2), a circle gives (0, 2) and a box (1, 2).
engine::Vec2 ItemEditor::CircleOffset(const engine::CircleCollider2D& circle) {
  if (auto* drawer = circle.GetComponent<DrawCollider>()) return drawer->offset;
  return circle.offset();
}

engine::Vec2 ItemEditor::BoxOffset(const engine::BoxCollider2D& box) {
  const auto* drawer = box.GetComponent<DrawCollider>();
  return drawer ? box.offset() + drawer->offset : box.offset();
}

// Returns the editor to its state before a template was picked. The order matters: the lists of
// targets and the modular template are read by the early steps and cleared only after them.
void ItemEditor::ResetParameters() {
  // Only a standalone target is detached, keeping its place in the world; modular clones stay
  // under the preview root and go with it.
  if (currentModularTemplate.empty() && currentTarget && currentTarget->transform()->parent())
    currentTarget->transform()->SetParent(nullptr, true);
  if (itemIcon) itemIcon->sprite = nullptr;
  if (nameField) nameField->SetTextWithoutNotify("");
  if (descriptionField) descriptionField->SetTextWithoutNotify("");
  SetAutoGenerateColliders(true);
  // Every hand-made collider belongs to the part it was made for; they go with the reset.
  auto removeColliders = [](EditableTarget* target) {
    if (!target) return;
    for (auto& box : target->boxColliders)
      if (box) Destroy(box->gameObject());
    for (auto& circle : target->circleColliders)
      if (circle) Destroy(circle->gameObject());
    for (auto& polygon : target->polygonColliders)
      if (polygon) Destroy(polygon->gameObject());
    for (auto& cell : target->connectedColliderCells)
      if (cell) Destroy(cell.get());
  };
  removeColliders(originalTarget.get());
  // Must run while currentModularTargets is still filled, before the clear below.
  for (auto& target : currentModularTargets) removeColliders(target.get());
  if (collidersManager) collidersManager->RemoveAll();
  if (categoriesDropdown) categoriesDropdown->SetValueWithoutNotify(0);
  if (humanoidPreviewBuilder) humanoidPreviewBuilder->ClearPreview();
  // The part clones were parented to this root in CreateModularTarget, so they are removed
  // together with it.
  if (spawnedModularPreview) Destroy(spawnedModularPreview.get());
  spawnedModularPreview = nullptr;
  // Bounded by both lists: before Start has recorded the states the second one is empty, and no
  // option is touched.
  for (size_t i = 0; i < customOptionsList.size() && i < startCustomOptionsState.size(); ++i)
    if (customOptionsList[i]) customOptionsList[i]->SetActive(startCustomOptionsState[i]);
  if (weaponEditor) {
    weaponEditor->SetWeaponOptionsActive(false);
    weaponEditor->SetMovablePoints(false);
    weaponEditor->isCustomShotAudioLoaded = false;
  }
  if (meleeEditor) meleeEditor->SetMeleeSettingsActive(false);
  currentModularTemplate = {};
  currentModularTargets.clear();
  if (originalTarget) {
    // This object outlives every edit and is the source of later clones, so marks left on it would
    // reach the next item.
    originalTarget->isTextureLoaded = false;
    originalTarget->ClearColliders();
    originalTarget->isAutoGenerateColliders = true;
    // A cloth's marks would otherwise go with the next item into its file.
    originalTarget->isCloth = false;
    originalTarget->isMainModular = false;
    originalTarget->isMovable = false;
    originalTarget->modularIndex = 0;
  }
  // The previous target may be a clone that has just been destroyed, so the selection returns to
  // the original.
  currentTarget = originalTarget;
  HideMoveTool();
  editableData.reset();
}

// What an edit covers: all live part targets of a modular item, or else the current target alone.
// The result is empty only when neither exists.
std::vector<EditableTarget*> ItemEditor::EditedTargets() const {
  std::vector<EditableTarget*> targets;
  for (auto& target : currentModularTargets)
    if (target) targets.push_back(target.get());
  if (targets.empty() && currentTarget) targets.push_back(currentTarget.get());
  return targets;
}

// A null target hides the tool, so callers can pass on whatever they have.
void ItemEditor::ShowMoveTool(engine::Transform* target) {
  if (!moveToolManager) return;
  if (target)
    moveToolManager->SetTarget(target);
  else
    HideMoveTool();
}

void ItemEditor::HideMoveTool() {
  if (!moveToolManager) return;
  moveToolManager->Hide();
  // Forgotten as well as hidden, so the tool does not keep pointing at a clone that is about to be
  // destroyed.
  moveToolManager->target = nullptr;
}
void ItemEditor::ExitConfirmation() {
  engine::Ref<ItemEditor> self = this;
  Ask("Are you sure you want to exit editing? You will lose unsaved changes", "Yes", "No", [self] {
    if (!self) return;
    // The listeners run before the flag is cleared, so they can still tell whether a pack was
    // being edited.
    self->onExitEditing.Invoke();
    self->isEditingModPack = false;
  });
}

void ItemEditor::WebsiteConfirmation() {
  // Without a configured address the button does nothing, not even ask.
  if (websiteUrl.empty()) return;
  if (engine::Network::internetReachability() == engine::NetworkReachability::NotReachable) {
    Inform("An internet connection is required for this action");
    return;
  }
  // The address is copied into the callback, which therefore needs no reference to the editor when
  // the player accepts.
  std::string url = websiteUrl;
  Ask("You're about to visit a community site for Brellow Mods & Saves. This is an unofficial site, not managed by "
      "the game's developer. Please proceed with caution, as we cannot take responsibility for the content or safety "
      "of the site.",
      "Accept Risk", "Cancel", [url] { engine::Platform::UrlOpener().Open(url); });
}

}  // namespace game
