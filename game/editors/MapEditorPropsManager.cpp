/*
 * Places item props in the map editor and edits the selected one. Start makes a button for each
 * listed item, and a click on it runs SpawnProp; LoadPropsForEdit uses the same SpawnProp for a
 * saved map and then overwrites the defaults. A prop and its list cell point at each other, and
 * Forget takes both out of the lists. The toggles and the transparency slider act on the element
 * selected in MapEditor, so without a selection they do nothing.
 */
#include "game/editors/MapEditorPropsManager.h"

#include <cmath>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Strings.h"
#include "engine/object/Runtime.h"
#include "engine/object/Templates.h"
#include "engine/render/Camera.h"
#include "game/editors/MapEditor.h"
#include "game/editors/MapElement.h"
#include "game/scene/Inventory.h"
#include "game/scene/ItemCatalogue.h"

namespace game {

namespace {
// Registers the reset handler during static initialisation; the comma expression only supplies a
// value for the constant.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { MapEditorPropsManager::Instance = nullptr; }, true);

// Rounds before the cast, which alone would cut off the fraction: 127.6 gives 128, not 127.
std::string Whole(float value) { return std::to_string(static_cast<int>(std::nearbyint(value))); }
}  // namespace

void MapEditorPropsManager::Awake() { Instance = this; }

// The item buttons are made once the scene has filled the lists in.
void MapEditorPropsManager::Start() {
  for (const ItemData::Ptr& item : items) InitializeItem(item);
}

void MapEditorPropsManager::OnDestroy() {
  // A newer manager may already have taken the slot, and its registration must survive the end of
  // this one.
  if (Instance == this) Instance = nullptr;
}

// The inventory is asked first and the catalogue is the fallback. The result can be null, which
// LoadPropsForEdit checks for.
ItemData::Ptr MapEditorPropsManager::FindItem(int id) {
  if (Inventory* inventory = Inventory::Instance)
    if (ItemData::Ptr item = inventory->GetDataByID(id)) return item;
  return ItemCatalogue::Find(id);
}

void MapEditorPropsManager::InitializeItem(const ItemData::Ptr& data) {
  if (!data || !itemCellTemplate || !container) return;
  engine::GameObject* object = engine::Instantiate(itemCellTemplate.get(), container.get());
  auto* cell = object->GetComponent<ItemCell>();
  if (cell) {
    if (cell->image) {
      // The button template's picture is clear until something is put in it.
      cell->image->sprite = data->itemIcon;
      if (data->itemIcon) cell->image->color = engine::Color::white();
    }
    if (cell->nameText) cell->nameText->text = data->itemName;
    // The item is captured by copy, since the reference parameter need not outlive this call while
    // the button does.
    if (cell->button) cell->button->onClick.Add([this, data] { SpawnProp(data); });
  }
  object->SetActive(true);
}

// Creates a prop under the camera, selects it and adds its list cell. Null means no prop was made;
// a prop without a cell is still returned.
MapElement* MapEditorPropsManager::SpawnProp(const ItemData::Ptr& data) {
  if (!data || !propTemplate) return nullptr;
  engine::Vec3 at;
  if (MapEditor* editor = MapEditor::Instance; editor && editor->cameraTransform)
    at = editor->cameraTransform->position();
  // Only the camera's x and y are used: a camera at (5, 2, -20) puts the prop at (5, 2, 0).
  engine::GameObject* object = engine::Instantiate(propTemplate.get(), {at.x, at.y, 0}, engine::Quaternion::identity());
  auto* element = object->GetComponent<MapElement>();
  if (!element) {
    engine::Log::Error("The map editor's prop template has no map element");
    Destroy(object);
    return nullptr;
  }
  element->elementType = ElementType::Prop;
  if (element->spriteRenderer) {
    element->spriteRenderer->sprite = data->dragIcon ? data->dragIcon : data->itemIcon;
    // The prop takes the drawing order of the item's own prefab. Without a prefab or a renderer on
    // it, the template's order stays.
    if (!data->prefab.empty() && engine::Templates::Has(data->prefab))
      if (auto* source = engine::Templates::Get(data->prefab)->GetComponent<engine::SpriteRenderer>())
        element->spriteRenderer->sortingOrder = source->sortingOrder;
  }
  element->SelectThisElement();
  element->UpdateClickZone();
  if (element->prop) element->prop->id = data->itemId;
  spawnedProps.push_back(element);

  if (cellTemplate && cellTemplate->transform()->parent()) {
    engine::GameObject* cellObject = engine::Instantiate(cellTemplate.get(), cellTemplate->transform()->parent());
    if (auto* cell = cellObject->GetComponent<MapElementCell>()) {
      spawnedPropCells.push_back(cell);
      if (cell->image && element->spriteRenderer) cell->image->sprite = element->spriteRenderer->sprite;
      // The cell is already in the list, so the number counts it: with two cells before it, an
      // item named Crate becomes Crate 3.
      if (cell->nameText) cell->nameText->text = data->itemName + " " + std::to_string(spawnedPropCells.size());
      cell->pinnedMapElement = element;
      element->pinnedCell = cell;
    }
    cellObject->SetActive(true);
  }
  return element;
}

// An element counts as a prop only if it has a prop part, so the toggles can use that part without
// another check.
MapElement* MapEditorPropsManager::SelectedProp() const {
  MapEditor* editor = MapEditor::Instance;
  MapElement* selected = editor ? editor->selectedMapElement.get() : nullptr;
  return selected && selected->prop ? selected : nullptr;
}

void MapEditorPropsManager::HandlePropSelection(MapElement* propElement) {
  if (!propElement) return;
  engine::SpriteRenderer* renderer = propElement->spriteRenderer.get();
  if (layerField && renderer) layerField->SetText(std::to_string(renderer->sortingOrder));
  if (angleField) angleField->SetText(engine::Strings::FormatGeneral(propElement->transform()->eulerAngles().z));
  if (propElement->prop) {
    if (physicsToggle) physicsToggle->SetIsOn(propElement->prop->hasPhysics);
    if (collisionToggle) collisionToggle->SetIsOn(propElement->prop->hasCollision);
    // Must stay silent: ToggleFlipped inverts the state whatever value it gets, so a notification
    // would turn the prop round just by selecting it.
    if (flippedToggle) flippedToggle->SetIsOnWithoutNotify(propElement->prop->isFlipped);
  }
  // The slider works in 0 to 255 and the colour in 0 to 1. ChangeTransparency divides again, so 51
  // on the slider is an alpha of 0.2.
  if (transparencySlider && renderer) transparencySlider->SetValue(renderer->color.a * 255.0f);
}

void MapEditorPropsManager::TogglePhysics(bool value) {
  if (MapElement* prop = SelectedProp()) prop->prop->hasPhysics = value;
}

void MapEditorPropsManager::ToggleCollision(bool value) {
  if (MapElement* prop = SelectedProp()) prop->prop->hasCollision = value;
}

// The toggle's value is ignored and the prop's current state is inverted, so the flag and the sign
// of the x scale change together.
void MapEditorPropsManager::ToggleFlipped(bool value) {
  (void)value;
  MapElement* prop = SelectedProp();
  if (!prop) return;
  engine::Vec3 scale = prop->transform()->localScale();
  prop->transform()->SetLocalScale({-scale.x, scale.y, scale.z});
  prop->prop->isFlipped = !prop->prop->isFlipped;
}

void MapEditorPropsManager::ChangeTransparency(engine::InputField* inputField) {
  MapEditor* editor = MapEditor::Instance;
  MapElement* selected = editor ? editor->selectedMapElement.get() : nullptr;
  if (!selected || !selected->spriteRenderer || !transparencySlider) return;
  engine::Color color = selected->spriteRenderer->color;
  color.a = transparencySlider->value() / 255.0f;
  selected->spriteRenderer->color = color;
  if (inputField) inputField->SetTextWithoutNotify(Whole(transparencySlider->value()));
}

void MapEditorPropsManager::SetPropsActive(bool value) {
  for (auto& prop : spawnedProps)
    if (prop) prop->gameObject()->SetActive(value);
  // Turning the editor's props back on also ends the test, so the props built for it are
  // destroyed.
  if (!value) return;
  for (auto& built : spawnedTestProps)
    if (built) Destroy(built.get());
  spawnedTestProps.clear();
}

void MapEditorPropsManager::LoadPropsForEdit(const std::vector<MapPropData>& props) {
  for (const MapPropData& record : props) {
    ItemData::Ptr item = FindItem(record.id);
    if (!item) {
      engine::Log::Warning("Map prop of item " + std::to_string(record.id) + " is not in the catalogue");
      // An unknown item costs only its own prop; the remaining records are still loaded.
      continue;
    }
    MapElement* prop = SpawnProp(item);
    if (!prop) continue;
    engine::Transform* tr = prop->transform();
    tr->SetPosition({record.position.x, record.position.y, 0});
    if (prop->spriteRenderer) prop->spriteRenderer->sortingOrder = record.layer;
    tr->SetEulerAngles({0, 0, record.angle});
    // The prop is freshly spawned, so one negation is enough to mirror it; an x scale of 1 becomes
    // -1.
    if (record.flipped) {
      engine::Vec3 scale = tr->localScale();
      tr->SetLocalScale({-scale.x, scale.y, 0});
    }
    if (prop->prop) {
      prop->prop->isFlipped = record.flipped;
      prop->prop->hasPhysics = record.physics;
      prop->prop->hasCollision = record.collision;
    }
    if (prop->spriteRenderer) {
      engine::Color color = prop->spriteRenderer->color;
      color.a = record.alpha;
      prop->spriteRenderer->color = color;
    }
  }
}

// Drops a prop and its cell from the lists, along with entries whose objects are already gone. The
// cell's object is destroyed here, the prop's own is not.
void MapEditorPropsManager::Forget(MapElement* prop) {
  std::erase_if(spawnedProps, [prop](const engine::Ref<MapElement>& r) { return !r || r.get() == prop; });
  std::erase_if(spawnedPropCells, [prop](const engine::Ref<MapElementCell>& cell) {
    if (!cell) return true;
    // A cell stays only while it is pinned to some other living element.
    if (cell->pinnedMapElement.get() != prop && cell->pinnedMapElement) return false;
    Destroy(cell->gameObject());
    return true;
  });
}

}  // namespace game
