/*
 * Opens a selection rectangle after a still press and collects the bodies inside it. Press starts
 * a timer, the timer opens the rectangle through StartSelecting, Update calls Select while the
 * pointer is held, and Release closes it. The selected list and canWork are static, so other tools
 * read and change them without an instance; closing the rectangle leaves the selection in place
 * until ClearSelecting restores the colours and empties it.
 */
#include "game/tools/SelectingManager.h"

#include <algorithm>
#include <cmath>

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Runtime.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Utility.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/ContextActions.h"
#include "game/tools/DragTool.h"
#include "game/tools/GameInput.h"
#include "game/tools/Resizer.h"
#include "game/tools/ScreenPlacement.h"
#include "game/tools/WireTool.h"

namespace game {

namespace {
// The lists outlive scenes and tests; a reset engine starts with none.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  SelectingManager::units.clear();
  SelectingManager::selectedObjects.clear();
  SelectingManager::instance = nullptr;
  SelectingManager::canWork = true;
}, true);

bool DrawingCable() { return WireTool::Instance && WireTool::Instance->isGrabbingWire; }
}  // namespace

void SelectingManager::Reflect(engine::ComponentType& t) { t.executionOrder = kExecutionOrder; }

void SelectingManager::Awake() {
  instance = this;
  if (selectRect) selectRect->gameObject()->SetActive(false);
}

void SelectingManager::Start() {
  canWork = true;
  cam = CameraMovement::mainCamera;
}

void SelectingManager::OnDisable() {
  // Closing here also unblocks the camera, which would otherwise stay locked with the rectangle.
  if (isSelecting) EndSelecting();
  if (holdTimer_) StopCoroutine(holdTimer_);
  holdTimer_ = {};
}

void SelectingManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool SelectingManager::IsSelected(const PhysicalBehaviour* body) {
  return std::any_of(selectedObjects.begin(), selectedObjects.end(),
                     [&](const engine::Ref<PhysicalBehaviour>& r) { return r && r.get() == body; });
}

void SelectingManager::ClearSelecting() {
  for (auto& unit : selectedObjects) RestoreColor(unit.get());
  selectedObjects = {};
}

void SelectingManager::RestoreColor(PhysicalBehaviour* unit) {
  if (!unit || !unit->spriteRenderer) return;
  // An alpha of 0 is read as no colour saved, and the renderer keeps what it has.
  if (unit->savedColor.a != 0.0f) unit->spriteRenderer->color = unit->savedColor;
}

void SelectingManager::Update() {
  _selectedObjects = selectedObjects;
  // Release comes first: if a frame reports both, the old press must not stop the timer that the
  // new one starts.
  if (GameInput::Up()) Release();
  if (GameInput::Down()) Press();
  if (GameInput::Hold() && isSelecting) {
    // A tool that takes canWork in mid-drag closes the rectangle; bodies already gathered stay
    // selected.
    if (canWork) Select();
    else EndSelecting();
  }
}

void SelectingManager::Release() {
  if (holdTimer_) StopCoroutine(holdTimer_);
  holdTimer_ = {};
  if (isSelecting) EndSelecting();
  Utility::isHoldingUI = false;
}

void SelectingManager::Press() {
  if (Utility::IsPointerOverUIObject()) {
    // Latched until the release, even if the pointer leaves the interface meanwhile.
    Utility::isHoldingUI = true;
    return;
  }
  if (DragTool::draggedObject) return;
  if (holdTimer_) StopCoroutine(holdTimer_);
  holdTimer_ = StartCoroutine(SelectingTimer());
  engine::Vec2 screen = GameInput::ScreenPosition();
  startMousePosition = {screen.x, screen.y, 0.0f};
}

engine::Routine SelectingManager::SelectingTimer() {
  co_await engine::wait::SecondsRealtime(kHoldSeconds);
  holdTimer_ = {};
  engine::Vec2 screen = GameInput::ScreenPosition();
  // The distance between the press and the present point is what counts: from (100, 100) to (106,
  // 108) is 10 pixels and passes, to (109, 112) is 15 and fails.
  float moved = (screen - engine::Vec2{startMousePosition.x, startMousePosition.y}).magnitude();
  if (!canWork || moved >= kStillPixels || Utility::IsPointerOverUIObject() || DragTool::draggedObject ||
      DrawingCable())
    co_return;
  ClearSelecting();
  StartSelecting();
}

engine::Camera* SelectingManager::EventCamera() const {
  return graphicRaycaster ? graphicRaycaster->eventCamera() : nullptr;
}

engine::Vec2 SelectingManager::LocalInParent(engine::Vec2 screen) const {
  return AnchorPointInParent(*selectRect, screen, EventCamera());
}

void SelectingManager::PlaceRectangle(engine::Vec2 screen) {
  // Anchors and pivot in the lower-left corner make the anchored position the pressed corner
  // itself; the unit scale undoes a flip left from the last rectangle.
  selectRect->SetAnchors({0, 0}, {0, 0});
  selectRect->SetPivot({0, 0});
  selectRect->SetAnchoredPosition(LocalInParent(screen));
  selectRect->SetSizeDelta({0, 0});
  selectRect->transform()->SetLocalScale(engine::Vec3::one());
}

void SelectingManager::StartSelecting() {
  if (selectRect) {
    selectRect->gameObject()->SetActive(true);
    PlaceRectangle(GameInput::ScreenPosition());
  }
  CameraMovement::isMovementBlocked = true;
  isSelecting = true;
  if (resizer && resizer->isResizingGroup && ContextActions::instance) ContextActions::instance->StopResizing();
}

// The rectangle keeps its corner at the press and flips its scale on each axis the
// pointer crosses, so its size stays positive in all four directions.
void SelectingManager::Select() {
  if (selectRect) {
    engine::Vec2 p = LocalInParent(GameInput::ScreenPosition());
    engine::Vec2 r = selectRect->anchoredPosition();
    // With the corner at (100, 100) and the pointer at (60, 150), size is (-40, 50): the x scale
    // turns negative and the rectangle is set to 40 by 50.
    engine::Vec2 size = p - r;
    engine::Vec3 scale = selectRect->transform()->localScale();
    scale.x = size.x < 0 ? -std::abs(scale.x) : (size.x > 0 ? std::abs(scale.x) : scale.x);
    scale.y = size.y < 0 ? -std::abs(scale.y) : (size.y > 0 ? std::abs(scale.y) : scale.y);
    scale.z = 1.0f;
    selectRect->transform()->SetLocalScale(scale);
    selectRect->SetSizeDelta({std::abs(size.x), std::abs(size.y)});
  }
  SelectInside();
}

engine::Camera* SelectingManager::Camera() {
  // The main camera may not be known in Start, so it is looked up again when missing.
  if (!cam) cam = CameraMovement::mainCamera;
  if (!cam) cam = engine::Camera::main();
  return cam.get();
}

// A body joins by its position, not its outline, and only while the rectangle is open:
// shrinking it lets nobody go.
void SelectingManager::SelectInside() {
  engine::Camera* camera = Camera();
  if (!camera || !selectRect) return;
  for (auto& unit : units) {
    PhysicalBehaviour* body = unit.get();
    if (!body || !body->spriteRenderer) continue;
    engine::Transform* t = body->tr ? body->tr.get() : body->transform();
    engine::Vec3 screen = camera->WorldToScreenPoint(t->position());
    if (!body->gameObject()->activeInHierarchy()) continue;
    if (!selectRect->ContainsScreenPoint({screen.x, screen.y}, EventCamera())) continue;
    // This test must come before the colour is saved: a second pass would save the tint as the
    // body's own colour, and RestoreColor could not bring the real one back.
    if (IsSelected(body)) continue;
    selectedObjects.push_back(body);
    body->savedColor = body->spriteRenderer->color;
    body->spriteRenderer->color = selectedColor;
  }
}

void SelectingManager::EndSelecting() {
  isSelecting = false;
  CameraMovement::isMovementBlocked = false;
  if (selectRect) selectRect->gameObject()->SetActive(false);
}

}  // namespace game
