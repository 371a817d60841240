/*
 * Handles selection, colours and collider lists for one part in the item editor. A press on the
 * click zone leads to Select, which deselects the editor's other parts, reports this one to the
 * editor and shows the full colour. Deselect returns to the faded colour and hides the collider
 * cells and previews. InitProperties fills the part's values and passes the enabled state to
 * UpdateDeselectColor, so the fading follows the properties.
 */
#include "game/editors/EditableTarget.h"

#include "engine/physics/Rigidbody2D.h"
#include "game/editors/ItemEditor.h"
#include "game/living/LivingBehaviour.h"
#include "game/tools/GameInput.h"
#include "game/core/Utility.h"

namespace game {

void EditableTarget::Reflect(engine::ComponentType& t) {
  t.Op("UpdateDeselectColor", &EditableTarget::UpdateDeselectColor);
  t.Op("ResetParameters", &EditableTarget::ResetParameters);
}

void EditableTarget::OnEnable() {
  // The colours are taken once. On a second enabling the renderer may already show the faded
  // colour, which would then be stored as the selected one.
  if (!isModularTarget || colorsTaken_) return;
  colorsTaken_ = true;
  engine::Color own = spriteRenderer ? spriteRenderer->color : engine::Color::white();
  selectColor = own;
  deselectColor = own;
  deselectColor.a = kEnabledAlpha;
  ShowColor(deselectColor);
}

void EditableTarget::Start() {
  if (!properties.enabled && !isSelected) ShowColor(deselectColor);
}

// A press on a part's click zone selects it; presses over the interface belong to it.
void EditableTarget::Update() {
  if (!isModularTarget || !clickCollider || !GameInput::Down() || Utility::IsPointerOverUIObject()) return;
  engine::Vec3 world = GameInput::WorldPosition();
  if (clickCollider->OverlapPoint({world.x, world.y})) Select();
}

void EditableTarget::ShowColor(engine::Color color) {
  if (spriteRenderer) spriteRenderer->color = color;
}

void EditableTarget::Select() {
  ItemEditor* editor = ItemEditor::Instance;
  if (editor) {
    // This part may be in the list itself, so its own selected state and colour are set only after
    // the loop.
    for (auto& target : editor->currentModularTargets)
      if (target) target->Deselect();
    editor->SelectModularTarget(this);
  }
  isSelected = true;
  ShowColor(selectColor);
}

void EditableTarget::Deselect() {
  ShowColor(deselectColor);
  SetColliderCellsActive(false);
  SetCollidersPreviewActive(false);
  isSelected = false;
}

void EditableTarget::UpdateDeselectColor(bool isPartEnabled) {
  deselectColor.a = isPartEnabled ? kEnabledAlpha : kDisabledAlpha;
  // A selected part just records the new alpha; Deselect shows it later.
  if (!isSelected) ShowColor(deselectColor);
}

void EditableTarget::InitProperties(engine::GameObject* source) {
  if (!source) return;
  auto* body = source->GetComponent<engine::Rigidbody2D>();
  if (!body) return;
  properties.mass = body->mass();
  properties.gravity = body->gravityScale();
  auto* living = source->GetComponent<LivingBehaviour>();
  properties.health = living ? living->health : -1.0f;
  properties.enabled = source->activeSelf();
  UpdateDeselectColor(properties.enabled);
}

void EditableTarget::InitProperties(const SinglePropertyData& data) {
  properties = data;
  UpdateDeselectColor(properties.enabled);
}

void EditableTarget::CreateClickZone() {
  if (clickCollider) engine::Object::Destroy(clickCollider.get());
  clickCollider = gameObject()->AddComponent<engine::BoxCollider2D>();
  clickCollider->SetIsTrigger(true);
  if (auto shown = sprite()) {
    // The bounds' centre becomes the offset, so the zone covers a sprite whose pivot is off
    // centre: a 2 by 1 sprite pivoted at its lower left gets offset 1,0.5. Without a sprite the
    // new collider keeps its initial size.
    engine::Bounds local = shown->bounds();
    clickCollider->SetSize({local.size().x, local.size().y});
    clickCollider->SetOffset({local.center.x, local.center.y});
  }
}

void EditableTarget::AddBox(engine::BoxCollider2D* box) {
  if (!box) return;
  // The box's editing handle is its object's first child; it starts over the click zone.
  if (clickCollider && box->transform()->childCount() > 0) {
    engine::Transform* handle = box->transform()->GetChild(0);
    engine::Vec2 size = clickCollider->size();
    // Offset plus half the size is the zone's upper-right corner: offset 1,0 and size 4 by 2 put
    // the handle at 3,1.
    handle->SetLocalPosition({clickCollider->offset().x + size.x * 0.5f, clickCollider->offset().y + size.y * 0.5f, 0});
  }
  boxColliders.push_back(box);
}

void EditableTarget::AddCircle(engine::CircleCollider2D* circle) {
  if (circle) circleColliders.push_back(circle);
}

void EditableTarget::AddPolygon(engine::PolygonCollider2D* polygon) {
  if (polygon) polygonColliders.push_back(polygon);
}

void EditableTarget::ClearColliders() {
  boxColliders.clear();
  circleColliders.clear();
  polygonColliders.clear();
  connectedColliderCells.clear();
}

// The properties, colours and sprite are left as they are.
void EditableTarget::ResetParameters() {
  ClearColliders();
  isTextureLoaded = false;
}

void EditableTarget::SetColliderCellsActive(bool value) {
  for (auto& cell : connectedColliderCells)
    if (cell) cell->SetActive(value);
}

// Switches the colliders' whole objects, so handles parented to them appear and vanish too.
void EditableTarget::SetCollidersPreviewActive(bool value) {
  for (auto& box : boxColliders)
    if (box) box->gameObject()->SetActive(value);
  for (auto& circle : circleColliders)
    if (circle) circle->gameObject()->SetActive(value);
  for (auto& polygon : polygonColliders)
    if (polygon) polygon->gameObject()->SetActive(value);
}

// Looks only at whether the lists have entries; null ones, which the loops above skip, still count
// until ClearColliders.
bool EditableTarget::HasHandMadeColliders() const {
  return !boxColliders.empty() || !circleColliders.empty() || !polygonColliders.empty();
}

std::shared_ptr<engine::Sprite> EditableTarget::sprite() const {
  return spriteRenderer ? spriteRenderer->sprite : nullptr;
}

void EditableTarget::SetSprite(std::shared_ptr<engine::Sprite> shown) {
  if (spriteRenderer) spriteRenderer->sprite = std::move(shown);
}

}  // namespace game
