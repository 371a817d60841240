/*
 * Carries one editable thing of the map editor through selection, dragging, resizing and copying.
 * A press asks MapEditor to select it, and OnElementSelected shows the gizmo for a prop, or corner
 * handles and outline for an element. The draw mode decides where the size lives: resizing changes
 * the renderer's size when tiled and the transform's scale when stretched. Handles, outline and
 * click zone are derived from that size, so code that changes it must refresh them afterwards.
 * Handles are detached during a resize, and copied colliders are objects of their own, so
 * OnDestroy removes both explicitly.
 */
#include "game/editors/MapElement.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/object/Templates.h"
#include "engine/render/Camera.h"
#include "game/editors/BoxColliderEditorHandle.h"
#include "game/editors/EditorHandleScale.h"
#include "game/editors/ItemEditorCollidersManager.h"
#include "game/editors/MapEditor.h"
#include "game/editors/MapEditorPropsManager.h"
#include "game/editors/MoveToolManager.h"
#include "game/tools/CameraMovement.h"

namespace game {

namespace {
constexpr float kHandleScaleFactor = 0.5f;
constexpr float kSmallestHandleScale = 0.8f;
constexpr float kLargestHandleScale = 5.0f;
constexpr float kDegreesToRadians = 0.017453292f;

// Turns v counter-clockwise about z and leaves its z alone: (1, 0) by 90 degrees has c = 0 and s =
// 1, giving (0, 1). Resize passes the negated angle to go from world axes to the element's own.
engine::Vec3 Rotated(engine::Vec3 v, float degrees) {
  float r = degrees * kDegreesToRadians;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

template <typename T>
void DestroyObjects(std::vector<engine::Ref<T>>& list) {
  for (auto& ref : list)
    if (ref) engine::Object::Destroy(ref->gameObject());
}

template <typename T>
void SetObjectsActive(std::vector<engine::Ref<T>>& list, bool value) {
  for (auto& ref : list)
    if (ref) ref->gameObject()->SetActive(value);
}
}  // namespace

// Runs from Awake, so a new element starts unselected: handles and outline are hidden but already
// placed.
void MapElement::Load() {
  isAutoGenerateColliders = true;
  SetHandlesActive(false);
  UpdateHandlesPosition();
  if (lineRenderer) lineRenderer->SetEnabled(false);
}

void MapElement::Start() {
  if (spriteRenderer && spriteRenderer->sprite) {
    // Unscaled sprite size, by which Resize divides in stretched mode. Without a sprite both stay
    // 0 and Resize leaves the scale alone.
    engine::Vec3 size = spriteRenderer->sprite->bounds().size();
    originalWidth = size.x;
    originalHeight = size.y;
  }
  savedTiledScale = {1, 1};
  savedStretchedScale = {1, 1};
}

// Handles may be detached at this point and would then outlive the element. Only a prop goes on to
// leave the manager's lists, and the gizmo is hidden only if this very prop is its target.
void MapElement::OnDestroy() {
  for (auto& handle : resizeHandles)
    if (handle) Destroy(handle->gameObject());
  DestroyObjects(boxColliders);
  DestroyObjects(circleColliders);
  DestroyObjects(polygonColliders);
  if (elementType != ElementType::Prop) return;
  if (MapEditorPropsManager* props = MapEditorPropsManager::Instance) props->Forget(this);
  if (MoveToolManager* gizmo = MoveToolManager::Instance; gizmo && gizmo->target.get() == transform()) gizmo->Hide();
}

void MapElement::Setup(const MapElements& data, int id) {
  if (!data.isGenerated) return;
  mapElementID = id;
  if (spriteRenderer) {
    spriteRenderer->sprite = data.spriteToGenerate;
    spriteRenderer->color = engine::Color::white();
    if (data.spawnablePrefab)
      if (auto* source = data.spawnablePrefab->GetComponent<engine::SpriteRenderer>())
        spriteRenderer->sortingOrder = source->sortingOrder;
  }
  UpdateHandlesPosition();
}

void MapElement::SelectThisElement() {
  if (MapEditor* editor = MapEditor::Instance) editor->SelectMapElement(this);
}

void MapElement::OnElementSelected() {
  if (elementType == ElementType::Prop) {
    if (MoveToolManager* gizmo = MoveToolManager::Instance) gizmo->SetTarget(transform());
    if (MapEditorPropsManager* props = MapEditorPropsManager::Instance) props->HandlePropSelection(this);
  } else {
    SetHandlesActive(true);
    if (lineRenderer) lineRenderer->SetEnabled(true);
    UpdateHandlesPosition();
  }
  if (pinnedCell && pinnedCell->frame) pinnedCell->frame->SetActive(true);
  // Load switches automatic colliders on; selecting an element without custom collider support
  // switches them off.
  if (!supportCustomColliders) isAutoGenerateColliders = false;
}

void MapElement::DeselectThisElement() {
  if (pinnedCell && pinnedCell->frame) pinnedCell->frame->SetActive(false);
  if (lineRenderer) lineRenderer->SetEnabled(false);
  SetHandlesActive(false);
  if (MoveToolManager* gizmo = MoveToolManager::Instance) gizmo->Hide();
  MapEditor* editor = MapEditor::Instance;
  if (editor && editor->colliderSettings && editor->colliderSettings->activeSelf()) SetCollidersPreviewActive(false);
  SetColliderCellsActive(false);
  // Takes back the handles that SetHandlesAtSelectedState, SetDrawMode or StartResizing left free
  // on a stretched element.
  if (IsStretched()) SetHandlesParent(transform());
}

void MapElement::SetHandlesActive(bool value) {
  for (auto& handle : resizeHandles)
    if (handle) handle->gameObject()->SetActive(value);
}

void MapElement::SetHandlesParent(engine::Transform* parent) {
  for (auto& handle : resizeHandles)
    if (handle) handle->SetParent(parent, true);
}

void MapElement::SetHandlesAtSelectedState() {
  if (IsStretched()) SetHandlesParent(nullptr);
}

bool MapElement::IsStretched() const {
  return spriteRenderer && spriteRenderer->drawMode == engine::SpriteDrawMode::Simple;
}

engine::Vec2 MapElement::DrawnSize() const {
  if (!spriteRenderer) return {};
  if (!IsStretched()) return spriteRenderer->size;
  if (!spriteRenderer->sprite) return {};
  engine::Vec3 size = spriteRenderer->sprite->bounds().size();
  return {size.x, size.y};
}

// Corners in the order of the handle indices. A drawn size of 4 by 2 gives local (-2, -1), (-2,
// 1), (2, 1), (2, -1), and TransformPoint then applies scale, rotation and position.
std::array<engine::Vec3, MapElement::kHandles> MapElement::WorldCorners() const {
  engine::Vec2 size = DrawnSize();
  float w = size.x / 2, h = size.y / 2;
  const std::array<engine::Vec3, kHandles> local{{{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}}};
  std::array<engine::Vec3, kHandles> world;
  for (int i = 0; i < kHandles; ++i) world[i] = transform()->TransformPoint(local[i]);
  return world;
}

void MapElement::UpdateHandlesPosition() {
  // Without a first handle, neither the handles nor the outline are placed.
  if (!resizeHandles[0]) return;
  auto corners = WorldCorners();
  for (int i = 0; i < kHandles; ++i)
    if (resizeHandles[i]) resizeHandles[i]->SetPosition({corners[i].x, corners[i].y, kHandleDepth});
  UpdateOutline(corners);
}

// The outline goes round the same corners as the handles, closed.
void MapElement::UpdateOutline(const std::array<engine::Vec3, kHandles>& corners) {
  if (!lineRenderer) return;
  lineRenderer->useWorldSpace = true;
  lineRenderer->SetPositionCount(kHandles + 1);
  // The fifth point wraps round to the first corner, as 4 % 4 = 0, which closes the loop.
  for (int i = 0; i <= kHandles; ++i) {
    engine::Vec3 c = corners[i % kHandles];
    lineRenderer->SetPosition(i, {c.x, c.y, kHandleDepth});
  }
}

void MapElement::AdjustHandleSizes() {
  if (!CameraMovement::Instance) return;
  float s = EditorHandleScale(kHandleScaleFactor, kSmallestHandleScale, kLargestHandleScale);
  for (auto& handle : resizeHandles)
    if (handle) {
      // A handle under a scaled parent keeps the same apparent size.
      engine::Vec3 parentScale = handle->parent() ? handle->parent()->lossyScale() : engine::Vec3{1, 1, 1};
      // Dividing by the parent's scale cancels it: with s = 1.6 and a parent scale of (-2, 0.5)
      // the local scale is (0.8, 3.2), again 1.6 on screen axes. The absolute value serves
      // mirrored parents, and a zero scale counts as 1 to avoid dividing by it.
      float px = parentScale.x != 0 ? std::fabs(parentScale.x) : 1.0f;
      float py = parentScale.y != 0 ? std::fabs(parentScale.y) : 1.0f;
      handle->SetLocalScale({s / px, s / py, 0});
    }
}

void MapElement::UpdateClickZone() {
  if (!IsStretched()) {
    if (clickCollider && spriteRenderer) clickCollider->SetSize(spriteRenderer->size);
    return;
  }
  // The stretched zone is rebuilt on each call, so a pointer taken to the old collider is dead
  // afterwards; read clickCollider again. Its size is the sprite's unscaled one, because the
  // transform's scale already stretches it.
  if (clickCollider) DestroyImmediate(clickCollider.get());
  auto* zone = gameObject()->AddComponent<engine::BoxCollider2D>();
  zone->SetIsTrigger(true);
  engine::Vec2 size = DrawnSize();
  zone->SetSize(size);
  if (spriteRenderer && spriteRenderer->sprite) {
    engine::Vec3 centre = spriteRenderer->sprite->bounds().center;
    zone->SetOffset({centre.x, centre.y});
  }
  clickCollider = zone;
}

void MapElement::UpdateOperators() {
  if (elementType == ElementType::Element) UpdateHandlesPosition();
  UpdateClickZone();
}

// Each mode keeps its own scale. Leaving stretched at (2, 3) stores that and restores the tiled
// scale, say (1, 1); choosing 1 again brings (2, 3) back. Each branch stores the current scale as
// the other mode's, so it expects that mode to have been in force.
void MapElement::SetDrawMode(int value) {
  if (!spriteRenderer) return;
  SetHandlesParent(nullptr);
  engine::Vec3 scale = transform()->localScale();
  if (value == 1) {
    savedTiledScale = {scale.x, scale.y};
    spriteRenderer->drawMode = engine::SpriteDrawMode::Simple;
    transform()->SetLocalScale({savedStretchedScale.x, savedStretchedScale.y, 0});
  } else {
    savedStretchedScale = {scale.x, scale.y};
    spriteRenderer->drawMode = engine::SpriteDrawMode::Tiled;
    transform()->SetLocalScale({savedTiledScale.x, savedTiledScale.y, 0});
    SetHandlesParent(transform());
  }
  // Comes after the scale change, since the corners are computed through the transform.
  UpdateHandlesPosition();
  UpdateClickZone();
}

void MapElement::StartResizing(int handleIndex, engine::Vec3 mousePosition) {
  lastMousePosition = mousePosition;
  currentHandleIndex = handleIndex;
  SetHandlesParent(nullptr);
}

// Works in steps: each call applies only the pointer's movement since the last one, turned into
// the element's own axes. A stretched sprite 2 wide at scale 1.5 measures 3; dragging handle 2 by
// 1 makes it 4, hence scale 4 / 2 = 2.
void MapElement::Resize(engine::Vec3 mousePosition) {
  if (!spriteRenderer) return;
  float angle = transform()->eulerAngles().z;
  engine::Vec3 d = Rotated(mousePosition - lastMousePosition, -angle);
  engine::Vec3 scale = transform()->localScale();
  bool tiled = !IsStretched();
  engine::Vec2 size = tiled ? spriteRenderer->size : engine::Vec2{originalWidth * scale.x, originalHeight * scale.y};
  // Signs follow the side the handle is on: moving a left handle to the right shrinks the width,
  // moving a right one grows it. Index -1, held between drags, returns before anything has moved.
  switch (currentHandleIndex) {
    case 0: size = {size.x - d.x, size.y - d.y}; break;
    case 1: size = {size.x - d.x, size.y + d.y}; break;
    case 2: size = {size.x + d.x, size.y + d.y}; break;
    case 3: size = {size.x + d.x, size.y - d.y}; break;
    default: return;
  }
  // The centre moves by half the drag, so the opposite side holds: growing from 3 to 4 moves it
  // 0.5, and the left edge stays 1.5 left of the old centre.
  transform()->SetPosition(transform()->position() + Rotated({d.x / 2, d.y / 2, 0}, angle));
  if (tiled) {
    spriteRenderer->size = {std::max(size.x, kSmallestSize), std::max(size.y, kSmallestSize)};
  } else if (originalWidth > 0 && originalHeight > 0) {
    // The limit is relative here: kSmallestSize times the original size, divided by that size,
    // keeps the scale at 0.1 or more.
    transform()->SetLocalScale({std::max(size.x, kSmallestSize * originalWidth) / originalWidth,
                                std::max(size.y, kSmallestSize * originalHeight) / originalHeight, scale.z});
  }
  lastMousePosition = mousePosition;
  UpdateClickZone();
  UpdateHandlesPosition();
}

// Tiled handles go back under the element at once; stretched ones stay free until it is
// deselected.
void MapElement::StopResizing() {
  currentHandleIndex = -1;
  if (!IsStretched()) SetHandlesParent(transform());
}

void MapElement::AddBox(engine::BoxCollider2D* boxCollider) {
  if (!boxCollider) return;
  engine::Transform* box = boxCollider->transform();
  // A box whose first child carries the editor handle is fitted to the click zone, so the zone
  // should be up to date before this call.
  if (box->childCount() > 0)
    if (auto* handle = box->GetChild(0)->gameObject()->GetComponent<BoxColliderEditorHandle>())
      handle->FitToCollider(clickCollider.get());
  boxColliders.push_back(boxCollider);
}

void MapElement::AddCircle(engine::CircleCollider2D* circleCollider) {
  if (circleCollider) circleColliders.push_back(circleCollider);
}

void MapElement::AddPolygon(engine::PolygonCollider2D* polygonCollider) {
  if (polygonCollider) polygonColliders.push_back(polygonCollider);
}

engine::Vec3 MapElement::GetColliderOffset(const engine::Transform* element, const engine::Transform* collider) {
  return collider->position() - element->position();
}

void MapElement::SetColliderCellsActive(bool value) {
  for (auto& cell : connectedColliderCells)
    if (cell) cell->SetActive(value);
}

void MapElement::SetCollidersPreviewActive(bool value) {
  SetObjectsActive(boxColliders, value);
  SetObjectsActive(circleColliders, value);
  SetObjectsActive(polygonColliders, value);
}

// On entry the list still names the source's colliders. Each is cloned at the same world offset:
// with the source at (2, 0), its collider at (3, 1) and this copy at (10, 0), the clone lands at
// (11, 1).
template <typename T>
void MapElement::CopyColliderList(std::vector<engine::Ref<T>>& list, MapElement* source, const char* cellName) {
  std::vector<engine::Ref<T>> copies;
  MapEditor* editor = MapEditor::Instance;
  ItemEditorCollidersManager* colliders = editor ? editor->collidersManager.get() : nullptr;
  for (auto& original : list) {
    if (!original) continue;
    engine::Vec3 at = transform()->position() + GetColliderOffset(source->transform(), original->transform());
    engine::GameObject* object = engine::Instantiate(original->gameObject(), at, engine::Quaternion::identity());
    T* collider = object ? object->GetComponent<T>() : nullptr;
    if (!collider) continue;
    copies.push_back(collider);
    if (colliders) {
      engine::Ref<MapElement> self = this;
      engine::Ref<T> made = collider;
      colliders->CreateCell(cellName, object, [self, made] {
        // The cell may outlive the element, hence the check. The list is picked by collider type
        // at compile time, and empty refs are dropped along with the removed collider.
        if (!self) return;
        auto& own = [&]() -> std::vector<engine::Ref<T>>& {
          if constexpr (std::is_same_v<T, engine::BoxCollider2D>) return self->boxColliders;
          else if constexpr (std::is_same_v<T, engine::CircleCollider2D>) return self->circleColliders;
          else return self->polygonColliders;
        }();
        std::erase_if(own, [&](const engine::Ref<T>& r) { return r == made || !r; });
      });
    }
    object->SetActive(false);
  }
  // Replaced only after the loop, which still reads the old entries. From here OnDestroy destroys
  // the clones and no longer the source's colliders.
  list = std::move(copies);
}

// Forgets the cells carried over from the source, clones the three lists, then hides the source's
// previews and cells.
void MapElement::CopyColliders(MapElement* copyRef) {
  if (!copyRef) return;
  connectedColliderCells.clear();
  CopyColliderList(boxColliders, copyRef, "Box");
  CopyColliderList(circleColliders, copyRef, "Circle");
  CopyColliderList(polygonColliders, copyRef, "Polygon");
  copyRef->SetCollidersPreviewActive(false);
  copyRef->SetColliderCellsActive(false);
}

void MapElement::OnPointerPress(engine::Vec3 pointer) {
  MapEditor* editor = MapEditor::Instance;
  if (editor && editor->enviromentPanel && !editor->enviromentPanel->activeInHierarchy()) return;
  SelectThisElement();
  // A press only selects a prop, which is moved with the gizmo instead.
  if (elementType == ElementType::Prop) return;
  isDragging = true;
  // Keeps the grab point under the pointer: an element at (5, 5) grabbed at (4, 5) stores (1, 0),
  // so it doesn't jump on the first drag.
  startMovingOffset = transform()->position() - pointer;
  CameraMovement::isMovementBlocked = true;
}

void MapElement::OnPointerDrag(engine::Vec3 pointer) {
  MapEditor* editor = MapEditor::Instance;
  if (!isDragging || (editor && editor->enviromentPanel && !editor->enviromentPanel->activeInHierarchy())) return;
  transform()->SetPosition(pointer + startMovingOffset);
  // Needed because detached handles don't follow the transform.
  UpdateHandlesPosition();
}

void MapElement::OnPointerRelease() {
  // A release without a drag must not unblock the camera, which something else may be holding.
  if (!isDragging) return;
  isDragging = false;
  CameraMovement::isMovementBlocked = false;
}

}  // namespace game
