/*
 * Makes hand-placed box, circle and polygon colliders for the selected map element or item part,
 * and gives them list cells whose button deletes them. An add call spawns a template object at the
 * target, records its collider here, makes the cell, then registers the collider with the target;
 * a blade is handed to the melee editor last, because that step takes the newest cell. A cell's
 * button leads to DeleteCell, which destroys both objects and runs the stored action that drops
 * the collider from the lists. The target is looked up afresh on each call, so the selection at
 * that moment decides what is changed.
 */
#include "game/editors/ItemEditorCollidersManager.h"

#include <algorithm>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/editors/EditableTarget.h"
#include "game/editors/ItemEditor.h"
#include "game/editors/MapEditor.h"
#include "game/editors/MapElement.h"
#include "game/editors/MeleeEditor.h"

namespace game {

namespace {
// Also sweeps out references that have gone empty, so a null collider is a valid argument and
// removes just those.
template <typename T>
void Forget(std::vector<engine::Ref<T>>& list, T* collider) {
  std::erase_if(list, [collider](const engine::Ref<T>& r) { return !r || r.get() == collider; });
}
}  // namespace

// The strings are the names these methods are reached by, so renaming a method must leave its
// string alone.
void ItemEditorCollidersManager::Reflect(engine::ComponentType& t) {
  t.Op("AddBoxButton", &ItemEditorCollidersManager::AddBoxButton);
  t.Op("AddCircleButton", &ItemEditorCollidersManager::AddCircleButton);
  t.Op("AddPolygonButton", &ItemEditorCollidersManager::AddPolygonButton);
  t.Op("AddBoxBlade", &ItemEditorCollidersManager::AddBoxBlade);
  t.Op("AddCircleBlade", &ItemEditorCollidersManager::AddCircleBlade);
}

// Answers only in map mode, and PartTarget only outside it, so at most one of the two is ever
// non-null.
MapElement* ItemEditorCollidersManager::MapTarget() const {
  if (!isMapEditor) return nullptr;
  MapEditor* editor = MapEditor::Instance;
  return editor ? editor->selectedMapElement.get() : nullptr;
}

EditableTarget* ItemEditorCollidersManager::PartTarget() const {
  if (isMapEditor) return nullptr;
  ItemEditor* editor = ItemEditor::Instance;
  return editor ? editor->currentTarget.get() : nullptr;
}

// Both kinds of target keep the same lists and switches, so one body serves both.
template <typename F>
void ItemEditorCollidersManager::WithTarget(F&& f) const {
  // The callable is compiled for both target types, so it may use only members they share. With
  // nothing selected it does not run at all, and callers must cope with that.
  if (MapElement* element = MapTarget()) f(*element);
  else if (EditableTarget* part = PartTarget()) f(*part);
}

// With no target the lambda is skipped and the default Vec2 is returned.
engine::Vec2 ItemEditorCollidersManager::GetSpawnPosition() const {
  engine::Vec2 at;
  WithTarget([&at](auto& target) {
    engine::Vec3 p = target.transform()->position();
    at = {p.x, p.y};
  });
  return at;
}

// Must follow CreateCell for the same collider, since it pairs the collider with the last cell:
// from cells Box, Circle, Blade it takes Blade.
void ItemEditorCollidersManager::HandBlade(engine::Collider2D* collider, bool isBox) {
  if (!meleeEditor || spawnedCells.empty()) return;
  meleeEditor->SetMeleeCollider(collider, spawnedCells.back().get(),
                                isBox ? MeleeEditor::BladeColliderType::Box : MeleeEditor::BladeColliderType::Circle);
}

// Drops the target's depth: the object is spawned at z 0 without rotation.
engine::GameObject* ItemEditorCollidersManager::MakeAtTarget(const engine::GameObject* colliderTemplate) const {
  if (!colliderTemplate) return nullptr;
  engine::Vec2 at = GetSpawnPosition();
  return engine::Instantiate(colliderTemplate, {at.x, at.y, 0}, engine::Quaternion::identity());
}

engine::BoxCollider2D* ItemEditorCollidersManager::AddBox(bool isBlade) {
  return AddBoxFrom(boxColliderTemplate.get(), isBlade);
}

// Differs from AddBox only in its template: it shares the lists and the "Box" label, and is never
// a blade.
engine::BoxCollider2D* ItemEditorCollidersManager::AddLegacyBox() {
  return legacyBoxColliderTemplate ? AddBoxFrom(legacyBoxColliderTemplate.get(), false) : nullptr;
}

engine::BoxCollider2D* ItemEditorCollidersManager::AddBoxFrom(const engine::GameObject* colliderTemplate, bool isBlade) {
  engine::GameObject* object = MakeAtTarget(colliderTemplate);
  auto* box = object ? object->GetComponent<engine::BoxCollider2D>() : nullptr;
  if (!box) return nullptr;
  boxColliders.push_back(box);
  // The button's action may run much later, so it holds a Ref, which can be tested for null,
  // instead of the raw pointer.
  engine::Ref<engine::BoxCollider2D> made = box;
  CreateCell(isBlade ? "Blade" : "Box", object, [this, made, isBlade] {
    RemoveFromBoxList(made.get());
    if (isBlade && meleeEditor) meleeEditor->RemoveCollider();
  });
  WithTarget([box](auto& target) { target.AddBox(box); });
  if (isBlade) HandBlade(box, true);
  return box;
}

// Same steps and order as AddBoxFrom, with the circle lists and the circle blade type.
engine::CircleCollider2D* ItemEditorCollidersManager::AddCircle(bool isBlade) {
  engine::GameObject* object = MakeAtTarget(circleColliderTemplate.get());
  auto* circle = object ? object->GetComponent<engine::CircleCollider2D>() : nullptr;
  if (!circle) return nullptr;
  circleColliders.push_back(circle);
  engine::Ref<engine::CircleCollider2D> made = circle;
  CreateCell(isBlade ? "Blade" : "Circle", object, [this, made, isBlade] {
    RemoveFromCircleList(made.get());
    if (isBlade && meleeEditor) meleeEditor->RemoveCollider();
  });
  WithTarget([circle](auto& target) { target.AddCircle(circle); });
  if (isBlade) HandBlade(circle, false);
  return circle;
}

engine::PolygonCollider2D* ItemEditorCollidersManager::AddPolygon() {
  return AddPolygonFrom(polygonColliderTemplate.get());
}

engine::PolygonCollider2D* ItemEditorCollidersManager::AddLegacyPolygon() {
  return legacyPolygonColliderTemplate ? AddPolygonFrom(legacyPolygonColliderTemplate.get()) : nullptr;
}

// Polygons have no blade form, so deleting one never involves the melee editor.
engine::PolygonCollider2D* ItemEditorCollidersManager::AddPolygonFrom(const engine::GameObject* colliderTemplate) {
  engine::GameObject* object = MakeAtTarget(colliderTemplate);
  auto* polygon = object ? object->GetComponent<engine::PolygonCollider2D>() : nullptr;
  if (!polygon) return nullptr;
  polygonColliders.push_back(polygon);
  engine::Ref<engine::PolygonCollider2D> made = polygon;
  CreateCell("Polygon", object, [this, made] { RemoveFromPolygonList(made.get()); });
  WithTarget([polygon](auto& target) { target.AddPolygon(polygon); });
  return polygon;
}

engine::GameObject* ItemEditorCollidersManager::CreateCell(const std::string& colliderName,
                                                           engine::GameObject* colliderObj,
                                                           std::function<void()> listAction) {
  // Without a cell template or content the collider is still kept by the caller, but it gets no
  // cell and automatic generation is left as it was.
  if (!colliderCellTemplate || !collidersContent) return nullptr;
  engine::GameObject* cell = engine::Instantiate(colliderCellTemplate.get(), collidersContent.get());
  if (auto* text = cell->GetComponentInChildren<engine::Text>(true)) text->text = colliderName;
  engine::Ref<engine::GameObject> cellRef = cell;
  engine::Ref<engine::GameObject> colliderRef = colliderObj;
  if (auto* button = cell->GetComponentInChildren<engine::Button>(true))
    button->onClick.Add([this, cellRef, colliderRef, listAction] {
      DeleteCell(cellRef.get(), colliderRef.get(), listAction);
    });
  cell->SetActive(true);
  spawnedCells.push_back(cell);
  if (isMapEditor) {
    // The list's last child (its add buttons) stays last.
    cell->transform()->SetAsLastSibling();
    int last = collidersContent->childCount() - 1;
    // With children A, buttons, new cell, last is 2 and the cell moves to index 1, giving A, new
    // cell, buttons. The max keeps the index at 0 when the cell is the only child.
    cell->transform()->SetSiblingIndex(std::max(0, last - 1));
  }
  WithTarget([cell](auto& target) { target.connectedColliderCells.push_back(cell); });
  // Its change handler runs once, also when the toggle was already off.
  if (autoGenerationToggle) autoGenerationToggle->SetIsOnWithoutNotify(false);
  // Adding a collider by hand thus always switches the target to manual colliders and shows its
  // cells and previews.
  ChangeGenerationToggle(false);
  return cell;
}

void ItemEditorCollidersManager::DeleteCell(engine::GameObject* cell, engine::GameObject* colliderObj,
                                            const std::function<void()>& listAction) {
  if (cell) Destroy(cell);
  if (colliderObj) Destroy(colliderObj);
  // The cell pointer is only compared here, never read, so this may follow the Destroy call.
  std::erase_if(spawnedCells, [cell](const engine::Ref<engine::GameObject>& r) { return !r || r.get() == cell; });
  WithTarget([cell](auto& target) {
    std::erase_if(target.connectedColliderCells,
                  [cell](const engine::Ref<engine::GameObject>& r) { return !r || r.get() == cell; });
  });
  // The action finds its collider through a Ref; should that already be empty, Forget still clears
  // the entry as an empty reference.
  if (listAction) listAction();
}

// Cells and previews belong to manual mode, so both get the opposite of the value: true hides
// them, false shows them.
void ItemEditorCollidersManager::ChangeGenerationToggle(bool value) {
  WithTarget([value](auto& target) {
    target.isAutoGenerateColliders = value;
    target.SetColliderCellsActive(!value);
    target.SetCollidersPreviewActive(!value);
  });
}

// The item editor hides the whole list object, while the map editor hides just the selected
// element's cells.
void ItemEditorCollidersManager::SetListActive(bool value) {
  if (!isMapEditor) {
    if (collidersList) collidersList->SetActive(value);
    return;
  }
  if (MapElement* target = MapTarget()) target->SetColliderCellsActive(value);
}

void ItemEditorCollidersManager::SetCollidersPreviewActive(bool value) {
  if (isMapEditor) {
    if (MapElement* target = MapTarget()) target->SetCollidersPreviewActive(value);
    return;
  }
  // Outside the map editor this covers the colliders of every part recorded here, not just those
  // of the current one.
  auto show = [value](auto& list) {
    for (auto& ref : list)
      if (ref) ref->gameObject()->SetActive(value);
  };
  show(boxColliders);
  show(circleColliders);
  show(polygonColliders);
}

// Empties this manager's own lists and cells; the lists held by the targets are not touched.
void ItemEditorCollidersManager::RemoveAll() {
  auto drop = [](auto& list) {
    for (auto& ref : list)
      if (ref) DestroyImmediate(ref.get());
    list.clear();
  };
  drop(boxColliders);
  drop(circleColliders);
  drop(polygonColliders);
  for (auto& cell : spawnedCells)
    if (cell) Destroy(cell.get());
  spawnedCells.clear();
}

// The collider is listed twice, here and on the target, and both entries must go together.
void ItemEditorCollidersManager::RemoveFromBoxList(engine::BoxCollider2D* collider) {
  Forget(boxColliders, collider);
  WithTarget([collider](auto& target) { Forget(target.boxColliders, collider); });
}

void ItemEditorCollidersManager::RemoveFromCircleList(engine::CircleCollider2D* collider) {
  Forget(circleColliders, collider);
  WithTarget([collider](auto& target) { Forget(target.circleColliders, collider); });
}

void ItemEditorCollidersManager::RemoveFromPolygonList(engine::PolygonCollider2D* collider) {
  Forget(polygonColliders, collider);
  WithTarget([collider](auto& target) { Forget(target.polygonColliders, collider); });
}

}  // namespace game
