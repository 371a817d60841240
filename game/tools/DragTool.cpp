#include "game/tools/DragTool.h"

#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/input/Input.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/object/Runtime.h"
#include "engine/object/Time.h"
#include "game/core/Interactable.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Settings.h"
#include "game/core/Utility.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/GameInput.h"
#include "game/tools/RaycastController.h"
#include "game/tools/Resizer.h"
#include "game/tools/SelectingManager.h"

namespace game {

namespace {
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  DragTool::Instance = nullptr;
  DragTool::active = nullptr;
  DragTool::draggedObject.reset();
}, true);

void DestroyObjectOf(engine::Transform* transform) {
  if (transform) engine::Object::Destroy(transform->gameObject());
}

float AngleDegrees(float dy, float dx) { return std::atan2(dy, dx) * engine::Mathf::Rad2Deg; }

void SetZAngle(engine::Transform* transform, float z) {
  engine::Vec3 euler = transform->eulerAngles();
  transform->SetEulerAngles({euler.x, euler.y, z});
}
}  // namespace

void DragTool::Reflect(engine::ComponentType& t) {
  t.executionOrder = kExecutionOrder;
  t.Op("EndDrag", &DragTool::EndDrag);
  t.Op("ForceStopDrag", &DragTool::ForceStopDrag);
  t.Op("ActivateDragged", &DragTool::ActivateDragged);
  t.Op("ToggleDraggedInteractable", &DragTool::ToggleDraggedInteractable);
}

void DragTool::Start() {
  cam = CameraMovement::mainCamera;
  canDrag = true;
}

void DragTool::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  if (active == this) active = nullptr;
}

bool DragTool::TimeRuns() { return engine::Time::timeScale() != 0.0f; }

engine::Camera* DragTool::Camera() const {
  if (cam) return cam.get();
  if (CameraMovement::mainCamera) return CameraMovement::mainCamera.get();
  return engine::Camera::main();
}

engine::Vec2 DragTool::ScreenToWorld(engine::Vec2 screen) const {
  engine::Camera* camera = Camera();
  if (!camera) return screen;
  engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
  return {world.x, world.y};
}

engine::Vec2 DragTool::FirstFingerWorld() const { return ScreenToWorld(engine::Input::GetTouch(0).position); }

// Halves round to even, so a grid drag through 2.5 and 3.5 lands on 2 and 4.
engine::Vec2 DragTool::Snapped(engine::Vec2 point) const {
  if (!grid) return point;
  return {std::nearbyint(point.x), std::nearbyint(point.y)};
}

PhysicalBehaviour* DragTool::HeldBody() const {
  if (draggedPhysicalBehaviour) return draggedPhysicalBehaviour.get();
  engine::GameObject* held = draggedObject.get();
  return held ? held->GetComponent<PhysicalBehaviour>() : nullptr;
}

bool DragTool::SelectionHolds(const PhysicalBehaviour* body) const {
  for (const auto& selected : SelectingManager::selectedObjects)
    if (selected.get() == body) return true;
  return false;
}

void DragTool::RefreshPointer() {
  screenPosition = GameInput::ScreenPosition();
  worldPosition = ScreenToWorld(screenPosition);
}

void DragTool::Update() {
  if (GameInput::Down()) Press();
  if (GameInput::Up() && isDrag) Release();
  if (!GameInput::Hold()) return;
  RefreshPointer();
  if (!isDrag) return;
  if (engine::Input::touchCount() >= 1 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended) {
    Release();
    return;
  }
  if (engine::Input::touchCount() < 2) {
    if (TimeRuns()) MoveDragger(false);
    else SingleDragger(false);
  } else if (draggedObject) {
    Rotate();
  }
}

void DragTool::Press() {
  if (Utility::IsPointerOverUIObject() || CameraMovement::isZooming || !canDrag || isDrag) return;
  engine::GameObject* object = RaycastController::hit.gameObject();
  PhysicalBehaviour* body = object ? object->GetComponent<PhysicalBehaviour>() : nullptr;
  if (!body) return;
  RefreshPointer();
  draggedPhysicalBehaviour = body;
  body->isDragged = true;
  if (TimeRuns()) {
    StartDrag();
    return;
  }
  isMoved = false;
  StartPauseDrag();
  startPosition = body->transform()->position();
  // Cables keep their lengths while a click in stopped time moves nothing.
  SetCablesAutoConfigure(false);
}

// The drag in progress picks the end, not the time scale at the release: time may have
// been stopped or started by something other than the pause switch (which ends drags
// itself), and the wrong end would leave a joint pulling at the body, or the carried
// bodies under a pause dragger that nothing removes.
void DragTool::Release() {
  if (rb) rb->SetFreezeRotation(savedFreezeRotation);
  if (joint || dragger) EndDrag();
  else EndPauseDrag(false);
}

void DragTool::StartDrag() {
  CameraMovement::isMovementBlocked = true;
  engine::GameObject* object = RaycastController::hit.gameObject();
  draggedObject = object;
  if (!object) return;
  dragger = engine::GameObject::Create("Dragger")->transform();
  PhysicalBehaviour* body = HeldBody();
  rb = object->GetComponent<engine::Rigidbody2D>();
  if (body) body->onDrag.Invoke();
  savedFreezeRotation = rb && rb->freezeRotation();
  // A joint needs a body to pull; without one the drag holds nothing and moves nothing.
  if (rb) {
    engine::TargetJoint2D* added = object->AddComponent<engine::TargetJoint2D>();
    added->SetAutoConfigureTarget(true);
    engine::Vec3 local = object->transform()->InverseTransformPoint(
        {RaycastController::hit.point.x, RaycastController::hit.point.y, 0.0f});
    added->SetAnchor({local.x, local.y});
    added->SetMaxForce(kJointMaxForce);
    added->SetFrequency(kJointFrequency);
    joint = added;
  }
  AdditiveButtons(true);
  isDrag = true;
}

void DragTool::MoveDragger(bool touch) {
  if (!joint || !dragger) return;
  engine::Vec2 unrounded = touch ? FirstFingerWorld() : worldPosition;
  engine::Vec2 point = Snapped(unrounded);
  dragger->SetPosition({point.x, point.y, 0.0f});
  joint->SetTarget(touch ? unrounded : point);
}

void DragTool::StartPauseDrag() {
  CameraMovement::isMovementBlocked = true;
  engine::GameObject* object = RaycastController::hit.gameObject();
  draggedObject = object;
  if (!object) return;
  auto* carrier = engine::GameObject::Create("Pause Dragger");
  carrier->transform()->SetPosition({worldPosition.x, worldPosition.y, 0.0f});
  singleDragger = carrier->transform();
  if (PhysicalBehaviour* body = HeldBody()) body->onDrag.Invoke();
  CarryUnderPauseDragger();
  AdditiveButtons(true);
  isDrag = true;
}

void DragTool::CarryUnderPauseDragger() {
  carried.clear();
  PhysicalBehaviour* body = HeldBody();
  if (!SelectionHolds(body)) {
    Carry(draggedObject->transform());
    return;
  }
  if (resizer && resizer->isResizingGroup) {
    if (resizer->resizingGroupTransform) Carry(resizer->resizingGroupTransform.get());
    return;
  }
  for (const auto& selected : SelectingManager::selectedObjects)
    if (selected) Carry(selected->transform());
}

void DragTool::Carry(engine::Transform* transform) {
  carried.push_back({transform, transform->parent()});
  transform->SetParent(singleDragger.get(), true);
}

engine::Transform* DragTool::ParentOutsideDrag(const engine::Transform* transform) {
  engine::Transform* parent = transform->parent();
  DragTool* tool = Instance;
  if (!tool || !parent || parent != tool->singleDragger.get()) return parent;
  for (const CarriedTransform& entry : tool->carried)
    if (entry.transform.get() == transform) return entry.parent.get();
  return nullptr;
}

void DragTool::SingleDragger(bool touch) {
  if (!singleDragger) return;
  engine::Vec2 point = Snapped(touch ? FirstFingerWorld() : worldPosition);
  singleDragger->SetPosition({point.x, point.y, 0.0f});
  if (touch || isMoved) return;
  PhysicalBehaviour* body = HeldBody();
  if (!body) return;
  engine::Vec3 offset = body->transform()->position() - startPosition;
  if (offset.x * offset.x + offset.y * offset.y + offset.z * offset.z < kMovedSqrDistance) return;
  isMoved = true;
  // Cables take the lengths of the new positions.
  SetCablesAutoConfigure(true);
}

void DragTool::SetCablesAutoConfigure(bool value) {
  PhysicalBehaviour* body = HeldBody();
  if (!body) return;
  for (auto& distance : body->connectedDistanceJoints)
    if (distance) distance->SetAutoConfigureDistance(value);
  for (auto& spring : body->connectedSpringJoints)
    if (spring) spring->SetAutoConfigureDistance(value);
}

void DragTool::Rotate() {
  engine::Touch second = engine::Input::GetTouch(1);
  if (second.phase == engine::TouchPhase::Began) BeginRotation();
  engine::Vec2 line = ScreenToWorld(second.position) - FirstFingerWorld();
  float turned = AngleDegrees(line.y, line.x) - startTouchAngle;
  float side = draggedObject->transform()->localScale().x < 0.0f ? -1.0f : 1.0f;
  float angle = TargetAngle(line.x, line.y, side);
  if (TimeRuns()) {
    MoveDragger(true);
    if (rb && isRotate) {
      if (rb->freezeRotation()) rb->SetFreezeRotation(savedFreezeRotation);
      if (rb->bodyType() != engine::RigidbodyType2D::Static) rb->MoveRotation(angle);
    }
  } else {
    SingleDragger(true);
    if (isRotate) {
      if (!SelectingManager::selectedObjects.empty() && singleDragger) {
        if (!Settings::isOldRotation) angle = turned * side + startSingleDraggerRotation;
        SetZAngle(singleDragger.get(), angle);
      } else if (PhysicalBehaviour* body = HeldBody()) {
        SetZAngle(draggedObject->transform(), angle + side * static_cast<float>(body->rotationAddition));
      }
    }
  }
  if (second.phase == engine::TouchPhase::Ended) EndRotation();
}

void DragTool::BeginRotation() {
  StopRotationRoutine();
  rotationRoutine = StartCoroutine(RotateAfterDelay());
  startObjectRotation = draggedObject->transform()->eulerAngles().z;
  if (!SelectingManager::selectedObjects.empty() && singleDragger)
    startSingleDraggerRotation = singleDragger->eulerAngles().z;
  engine::Vec2 line = ScreenToWorld(engine::Input::GetTouch(1).position) - FirstFingerWorld();
  startTouchAngle = AngleDegrees(line.y, line.x);
}

// The old option follows the absolute angle of the finger line; the new one turns the
// object by as much as the line has turned since the second finger came down.
float DragTool::TargetAngle(float dx, float dy, float side) const {
  if (Settings::isOldRotation) return AngleDegrees(dy, side * dx) * side;
  return AngleDegrees(dy, dx) - startTouchAngle + startObjectRotation;
}

// The body keeps its new angle for the rest of the drag; the end restores the flag.
void DragTool::EndRotation() {
  if (isRotate) {
    if (rb && !rb->freezeRotation()) rb->SetFreezeRotation(true);
    isRotate = false;
  }
  StopRotationRoutine();
}

void DragTool::StopRotationRoutine() {
  if (rotationRoutine) StopCoroutine(rotationRoutine);
  rotationRoutine = {};
}

engine::Routine DragTool::RotateAfterDelay() {
  co_await engine::wait::SecondsRealtime(rotateTime);
  rotationRoutine = {};
  isRotate = true;
}

void DragTool::EndDrag() {
  isDrag = isRotate = false;
  StopRotationRoutine();
  if (joint) engine::Object::Destroy(joint.get());
  joint.reset();
  DestroyObjectOf(dragger.get());
  dragger.reset();
  PhysicalBehaviour* body = HeldBody();
  if (draggedObject && body) body->onDragEnded.Invoke();
  if (rb) rb->SetFreezeRotation(savedFreezeRotation);
  ClearHeld();
}

void DragTool::EndPauseDrag(bool isDraggedDestroyed) {
  if (!draggedObject) return;
  HandBackCarried(isDraggedDestroyed);
  DestroyObjectOf(singleDragger.get());
  singleDragger.reset();
  isDrag = isRotate = false;
  StopRotationRoutine();
  if (PhysicalBehaviour* body = HeldBody()) body->onDragEnded.Invoke();
  ClearHeld();
}

// A body being destroyed stays where it is; everything else the pause dragger took gets its
// own parent back, so removing the pause dragger takes nothing else with it. The list of
// what was taken decides, not the selection: an autosave mid-drag clears the selection.
// Whatever was taken from under the dragger meanwhile (a cloth put on, an attachment
// mounted) stays where it went.
void DragTool::HandBackCarried(bool isDraggedDestroyed) {
  engine::Transform* carrier = singleDragger.get();
  PhysicalBehaviour* held = HeldBody();
  for (const CarriedTransform& entry : carried) {
    engine::Transform* transform = entry.transform.get();
    if (!transform || transform->parent() != carrier) continue;
    if (isDraggedDestroyed && held && transform == held->transform()) continue;
    transform->SetParent(ParentToHandBack(entry), true);
  }
  carried.clear();
}

// A body goes back to its recorded parent, unless something recorded the dragger itself;
// the resize group (no body) to where it was.
engine::Transform* DragTool::ParentToHandBack(const CarriedTransform& entry) const {
  auto* body = entry.transform->GetComponent<PhysicalBehaviour>();
  engine::Transform* recorded = body ? body->parent.get() : nullptr;
  if (body && recorded != singleDragger.get()) return recorded;
  return entry.parent.get();
}

void DragTool::ClearHeld() {
  PhysicalBehaviour* body = HeldBody();
  draggedObject.reset();
  if (body) body->isDragged = false;
  draggedPhysicalBehaviour.reset();
  rb.reset();
  AdditiveButtons(false);
  StartCameraCorrection();
}

void DragTool::ForceStopDrag() {
  if (!draggedObject && !singleDragger) return;
  if (dragger) EndDrag();
  EndPauseDrag(false);
}

void DragTool::AdditiveButtons(bool value) {
  Interactable* interactable = nullptr;
  if (value) {
    engine::GameObject* held = draggedObject.get();
    interactable = held ? held->GetComponent<Interactable>() : nullptr;
    if (!interactable) return;
  }
  for (size_t i = 0; i < interactButtons.size(); ++i) {
    if (interactButtons[i]) interactButtons[i]->SetActive(value);
    if (i >= weaponToggleButtons.size() || !weaponToggleButtons[i]) continue;
    weaponToggleButtons[i]->SetActive(value && interactable->canBeToggle);
  }
}

void DragTool::ActivateDragged() {
  engine::GameObject* held = draggedObject.get();
  if (Interactable* interactable = held ? held->GetComponent<Interactable>() : nullptr) interactable->Interact();
}

void DragTool::ToggleDraggedInteractable() {
  engine::GameObject* held = draggedObject.get();
  Interactable* interactable = held ? held->GetComponent<Interactable>() : nullptr;
  if (interactable && interactable->canBeToggle) interactable->TurnToggle();
}

// Tool switching may disable the move tool as a drag ends; the camera must not stay
// blocked because the routine could not run.
void DragTool::StartCameraCorrection() {
  if (enabled() && gameObject()->activeInHierarchy()) {
    StartCoroutine(CorrectCamera());
    return;
  }
  if (CameraMovement::Instance) CameraMovement::Instance->SetDragStartingPoint();
  CameraMovement::isMovementBlocked = false;
}

engine::Routine DragTool::CorrectCamera() {
  co_await engine::wait::SecondsRealtime(kCameraCorrectionDelay);
  if (CameraMovement::Instance) CameraMovement::Instance->SetDragStartingPoint();
  CameraMovement::isMovementBlocked = false;
}

}  // namespace game
