/*
 * Turns a pointer press into one stored hit and passes it to the object underneath. Update casts
 * through UseRaycast and then calls RoutePress, which tries a body first, then a code lock, then a
 * removal handle. The hit and the camera are static and shared with the tools, so any call to
 * UseRaycast replaces what they read.
 */
#include "game/tools/RaycastController.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/GameObject.h"
#include "engine/object/Runtime.h"
#include "engine/physics/Physics2D.h"
#include "game/core/Interactable.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/core/Utility.h"
#include "game/items/devices/CodelockBehaviour.h"
#include "game/items/devices/LiquidBehaviour.h"
#include "game/items/devices/PointerTap.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/GameInput.h"
#include "game/tools/ToolsManager.h"
#include "game/tools/WireDeleter.h"

namespace game {

namespace {
// Registered during static initialisation; the constant exists only to run that. Statics outlive a
// scene, so the reset clears the hit, the camera and the ignore flag.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  RaycastController::hit = {};
  RaycastController::cam.reset();
  RaycastController::IgnoreObjectsDetecting = false;
}, true);

// Devices below the tools that open on a tap read the pointer through this hook.
const bool kPointerTapHooked = [] {
  PointerTap& tap = PointerTap::Get();
  tap.pressed = &GameInput::Down;
  // Casts anew on each request, so the answer does not depend on whether Update has already run,
  // and it overwrites the shared hit.
  tap.hitObject = [] {
    RaycastController::UseRaycast();
    return RaycastController::hit.gameObject();
  };
  return true;
}();

engine::Vec2 Planar(engine::Vec3 v) { return {v.x, v.y}; }
}  // namespace

namespace {
// Liquid portions are not things to press on: the pointer finds their container.
constexpr int32_t kPointerLayers =
    engine::Physics2D::DefaultRaycastLayers & ~(1 << LiquidBehaviour::kLiquidLayer);
}  // namespace

void RaycastController::Reflect(engine::ComponentType& t) { t.executionOrder = kExecutionOrder; }

engine::Ray RaycastController::PointerRay() {
  // Before Start has set the camera, or after it is destroyed, the other two cameras are tried in
  // turn.
  engine::Camera* camera = cam.get();
  if (!camera) camera = CameraMovement::mainCamera.get();
  if (!camera) camera = engine::Camera::main();
  engine::Vec2 screen = GameInput::ScreenPosition();
  // Without a camera the screen position itself serves as the world point, and the ray points
  // along depth.
  if (!camera) return {{screen.x, screen.y, 0.0f}, {0.0f, 0.0f, 1.0f}};
  return camera->ScreenPointToRay({screen.x, screen.y, 0.0f});
}

void RaycastController::UseRaycast() {
  engine::Ray ray = PointerRay();
  // Dropping the depth turns a ray along that axis into one with a zero direction, which tests
  // just the pointer's point.
  engine::RaycastHit2D found = engine::Physics2D::Raycast(Planar(ray.origin), Planar(ray.direction), kRayLength,
                                                          kPointerLayers);
  // Cleared first, so a miss does not leave the previous press's object in place.
  hit = {};
  if (!found) return;
  hit.point = found.point;
  hit.normal = found.normal;
  hit.distance = found.distance;
  hit.fraction = found.fraction;
  hit.collider = found.collider;
}

std::vector<engine::RaycastHit2D> RaycastController::HitArray() {
  engine::Ray ray = PointerRay();
  // Unlike UseRaycast, this passes no layer mask of its own.
  return engine::Physics2D::RaycastAll(Planar(ray.origin), Planar(ray.direction), kRayLength);
}

std::vector<engine::RaycastHit2D> RaycastController::HitFromPointArray(float x, float y) {
  // A zero direction makes the cast a test of the single point.
  return engine::Physics2D::RaycastAll({x, y}, {0.0f, 0.0f});
}

void RaycastController::Start() { cam = CameraMovement::mainCamera; }

void RaycastController::Update() {
  if (GameInput::Down()) {
    UseRaycast();
    if (!IgnoreObjectsDetecting && hit) RoutePress();
  } else if (GameInput::Up() && detectedObject) {
    // Forgets the pressed body on release; a release with nothing held does nothing.
    detectedObject.reset();
  }
}

// Bodies and the interact tool take the press even under an interface button; only a
// removal handle, which sits over buttons in removal mode, checks the interface first.
void RaycastController::RoutePress() {
  engine::GameObject* object = hit.gameObject();
  // A body ends the routing here, so a code lock or removal handle on the same object is not
  // reached. The context click comes before the interact tool's action.
  if (auto* physical = object->GetComponent<PhysicalBehaviour>()) {
    physical->ContextClick();
    detectedObject = physical;
    ToolsManager* tools = ToolsManager::Instance;
    if (tools && tools->isInteractTool)
      if (auto* interactable = object->GetComponent<Interactable>()) interactable->Interact();
    return;
  }
  if (auto* lock = object->GetComponent<CodelockBehaviour>()) {
    if (!Utility::IsPointerOverUIObject()) lock->OnPress();
    // A lock takes the press even when the interface blocks it, so nothing further is tried.
    return;
  }
  ToolsManager* tools = ToolsManager::Instance;
  // Removal handles respond only in removal mode; otherwise the press ends here.
  if (!tools || !tools->isWireDeleting) return;
  if (auto* deleter = object->GetComponent<WireDeleter>())
    if (!Utility::IsPointerOverUIObject()) deleter->Interact();
}

}  // namespace game
