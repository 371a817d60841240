/*
 * Moves and zooms the game view from touch, mouse or direct calls, keeping it within set limits.
 * Each Update handles the pinch first, then either follows a target or pans with the finger.
 * Position changes go through MoveCentreTo and size changes through SetOrthographicSize, so new
 * ways to move the view should use these two to keep the clamping and the water camera's size
 * correct.
 */
#include "game/tools/CameraMovement.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "game/core/Utility.h"
#include "game/tools/ContextMenu.h"
#include "game/tools/DragTool.h"
#include "game/tools/GameInput.h"
#include "game/tools/WaterCamera.h"

namespace game {

namespace {
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  CameraMovement::mainCamera.reset();
  CameraMovement::Instance = nullptr;
  CameraMovement::active = nullptr;
  CameraMovement::isFollowing = false;
  CameraMovement::isZooming = false;
  CameraMovement::isMovementBlocked = false;
}, true);

// Below the lower bound gives the lower bound, otherwise above the upper gives the upper.
float ClampLowerFirst(float value, float lower, float upper) {
  // NaN fails both comparisons and would come back unchanged, so PlaceView tests its values before
  // they get here.
  if (value < lower) return lower;
  if (value > upper) return upper;
  return value;
}

engine::Vec2 Planar(engine::Vec3 v) { return {v.x, v.y}; }
}  // namespace

void CameraMovement::Reflect(engine::ComponentType& t) {
  t.executionOrder = kExecutionOrder;
  t.Op("OnZoom", &CameraMovement::OnZoom);
}

void CameraMovement::Awake() {
  Instance = this;
  active = this;
  engine::Camera* own = GetComponent<engine::Camera>();
  // Falls back to the scene's main camera for the size and the screen conversions, while movement
  // still applies to this object's own transform.
  mainCamera = own ? own : engine::Camera::main();
  isZooming = false;
  isMovementBlocked = false;
  isFollowing = false;
  if (engine::Camera* camera = mainCamera.get()) startOrtho = camera->orthographicSize;
  _transform = transform();
}

void CameraMovement::OnDestroy() {
  // A newer instance may have taken over these pointers in its Awake, so an older one clears them
  // only if they are still its own.
  if (Instance == this) Instance = nullptr;
  if (active == this) active = nullptr;
}

engine::Camera* CameraMovement::OwnCamera() const { return mainCamera.get(); }

void CameraMovement::SetOrthographicSize(float size) {
  engine::Camera* camera = OwnCamera();
  if (!camera) return;
  camera->orthographicSize = ClampLowerFirst(size, zoomMinOrtho, zoomMaxOrtho);
  // Runs after the size is set, so that the water camera corrects itself against the new value.
  OnZoom();
}

void CameraMovement::PlaceView(engine::Vec3 position, float orthographicSize) {
  // Size and position are judged separately: a non-finite size still lets the view move, and a bad
  // x or y still lets it zoom. The z value is ignored.
  if (std::isfinite(orthographicSize)) SetOrthographicSize(orthographicSize);
  if (std::isfinite(position.x) && std::isfinite(position.y)) MoveCentreTo({position.x, position.y});
}

void CameraMovement::Zoom(float deltaMagnitudeDiff, float speed) {
  if (engine::Camera* camera = OwnCamera()) SetOrthographicSize(camera->orthographicSize + deltaMagnitudeDiff * speed);
}

void CameraMovement::OnZoom() {
  if (WaterCamera* water = waterCamera.get()) water->CorrectSize();
}

// Stores the finger's screen position together with the camera's world position at that moment;
// touchPosition holds the latter here, despite its name.
void CameraMovement::SetDragStartingPoint() {
  engine::Touch first = GameInput::GetFirstTouch();
  previousFingerId = first.fingerId;
  touchScreenPosition = {first.position.x, first.position.y, 0.0f};
  touchPosition = transform()->position();
}

void CameraMovement::SetFollow(engine::Transform* target, bool value) {
  followTarget = target;
  isFollowing = value;
}

engine::Vec2 CameraMovement::ClampToBounds(engine::Vec2 centre) const {
  return {ClampLowerFirst(centre.x, movementMinBounds.x, movementMaxBounds.x),
          ClampLowerFirst(centre.y, movementMinBounds.y, movementMaxBounds.y)};
}

void CameraMovement::MoveCentreTo(engine::Vec2 centre) {
  engine::Vec2 clamped = ClampToBounds(centre);
  // Keeps the present z, so the camera's depth is unaffected by movement in the plane.
  transform()->SetPosition({clamped.x, clamped.y, transform()->position().z});
}

void CameraMovement::HideContextMenu() {
  if (ContextMenu::isContextOpened && ContextMenu::instance) ContextMenu::instance->HideContextMenu();
}

void CameraMovement::Update() {
  Pinch();
  if (!Follow()) Pan();
}

// The pinch measures the fingers in screen pixels: apart zooms in.
void CameraMovement::Pinch() {
  // Without two fingers and no zoom to end there is nothing to do; the interface hit test
  // walks the whole canvas, so it is left out then.
  if (engine::Input::touchCount() != 2 && !isZooming) return;
  if (Utility::IsPointerOverUIObject()) return;
  if (engine::Input::touchCount() != 2) {
    isZooming = false;
    return;
  }
  if (DragTool::Instance && DragTool::Instance->isDrag) return;
  engine::Touch a = engine::Input::GetTouch(0);
  engine::Touch b = engine::Input::GetTouch(1);
  // Subtracting each finger's delta gives last frame's positions. Fingers that were 100 pixels
  // apart and are now 140 apart give -40, which with a positive speed shrinks the orthographic
  // size and so zooms in.
  float previous = ((a.position - a.deltaPosition) - (b.position - b.deltaPosition)).magnitude();
  float current = (a.position - b.position).magnitude();
  // The world point between the fingers (under the pointer for the wheel) stays where it is.
  engine::Camera* camera = OwnCamera();
  if (!camera) return;
  engine::Vec2 middle = (a.position + b.position) * 0.5f;
  engine::Vec2 before = Planar(camera->ScreenToWorldPoint({middle.x, middle.y, 0.0f}));
  Zoom(previous - current, touchZoomSpeed);
  engine::Vec2 after = Planar(camera->ScreenToWorldPoint({middle.x, middle.y, 0.0f}));
  // Say the camera is at x 0 and the point between the fingers at 10. Halving the size puts 5
  // there instead, so the camera moves by 10 - 5 = 5 and the point is back in place, unless the
  // bounds stop it.
  MoveCentreTo(Planar(transform()->position()) + (before - after));
  isZooming = true;
}

bool CameraMovement::Follow() {
  if (!isFollowing) return false;
  if (engine::Transform* target = followTarget.get()) {
    engine::Vec3 at = target->position();
    MoveCentreTo({at.x, at.y});
  } else {
    // A lost target ends the following, but true is still returned, so panning resumes on the next
    // frame.
    isFollowing = false;
  }
  return true;
}

// The world point under the finger stays under it: the view moves back by as much as
// the finger has moved in the world since the pan was anchored.
void CameraMovement::Pan() {
  engine::Camera* camera = OwnCamera();
  if (!camera) return;
  if (!isMoving && GameInput::Down() && !Utility::IsPointerOverUIObject()) {
    isMoving = true;
    SetDragStartingPoint();
    HideContextMenu();
  }
  if (isMoving && GameInput::Hold() && !isMovementBlocked) {
    engine::Touch first = GameInput::GetFirstTouch();
    // When another finger becomes the first one, the pan is anchored afresh; otherwise the view
    // would jump by the distance between the two fingers.
    if (first.fingerId != previousFingerId) SetDragStartingPoint();
    // Both screen points are converted with the present view, so the camera's own movement cancels
    // out of the difference. If the finger has moved 1 unit to the right, the view sits 1 unit
    // left of its anchored position.
    engine::Vec2 start = Planar(camera->ScreenToWorldPoint(touchScreenPosition));
    engine::Vec2 current = Planar(camera->ScreenToWorldPoint({first.position.x, first.position.y, 0.0f}));
    MoveCentreTo(Planar(touchPosition) - (current - start));
  }
  if (isMoving && (engine::Input::touchCount() == 0 || GameInput::Up())) isMoving = false;
}

void CameraMovement::PCMovement() {
  engine::Camera* camera = OwnCamera();
  if (!camera) return;
  if (engine::Input::GetMouseButtonDown(0)) {
    if (!Utility::IsPointerOverUIObject()) {
      // Here touchPosition keeps the pointer's position at the press, not the camera's as in the
      // touch pan.
      touchPosition = Utility::mousePosition();
      HideContextMenu();
      isMovementAllow = true;
    } else {
      // A press that began on the interface moves nothing for as long as it is held.
      isMovementAllow = false;
    }
  }
  if (engine::Input::GetMouseButton(0) && isMovementAllow) {
    engine::Vec2 pointer = Planar(Utility::mousePosition());
    MoveCentreTo(Planar(transform()->position()) - (pointer - Planar(touchPosition)));
  }
}

void CameraMovement::PCZoom() {
  engine::Camera* camera = OwnCamera();
  if (!camera) return;
  float axis = engine::Input::GetAxis("Mouse ScrollWheel");
  // Only the sign of the axis counts, so each call changes the size by one fixed step: with a
  // speed of 2, size 10 becomes 8 or 12, within the limits.
  if (axis > 0.0f) SetOrthographicSize(camera->orthographicSize - mouseZoomSpeed);
  else if (axis < 0.0f) SetOrthographicSize(camera->orthographicSize + mouseZoomSpeed);
}

}  // namespace game
