/*
 * Draws one cable at a time, spread over many frames. A press creates the cable and puts its first
 * marker under the starting body, holding moves the line's second point and tints the body below,
 * and a release places the second marker and connects the cable. The cable in hand lives in the
 * current fields from StartCable until ResetParametres clears them, and isGrabbingWire decides
 * whether a press or a release counts. A hovered socket, kept in previousLogicSocket, takes
 * precedence over the pointer when the end is placed.
 */
#include "game/tools/WireTool.h"

#include "engine/object/Runtime.h"
#include "engine/object/Templates.h"
#include "engine/object/Time.h"
#include "game/core/ActionManager.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/EnviromentSettings.h"
#include "game/core/Settings.h"
#include "game/core/Utility.h"
#include "game/items/devices/DataWire.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/DragTool.h"
#include "game/tools/GameInput.h"
#include "game/tools/RaycastController.h"
#include "game/tools/SelectingManager.h"
#include "game/tools/ToolsManager.h"

namespace game {

namespace {
// The comma expression registers the handler during static initialisation and leaves true in the
// constant. The handler clears the static pointer, which would otherwise outlive a reset.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] { WireTool::Instance = nullptr; }, true);

// Null when the hit has no collider or the collider's own object carries no body; parents are not
// searched.
PhysicalBehaviour* BodyOf(const engine::RaycastHit2D& hit) {
  return hit.collider ? hit.collider->GetComponent<PhysicalBehaviour>() : nullptr;
}

// A body that breaks by switching off takes the cable along, so that it comes back with it.
void KeepWithBreakingBody(PhysicalBehaviour* body, engine::GameObject* cable) {
  if (body->destruction && body->destruction->deactivateOnDestroy) body->destruction->connectedWires.push_back(cable);
}

// The marker is placed in the world at depth 0 before it gets its parent. With a null parent it
// stays loose in the world.
engine::Transform* NewMarker(engine::Vec3 at, engine::Transform* parent) {
  auto* marker = engine::GameObject::Create("Wire Point");
  marker->transform()->SetPosition({at.x, at.y, 0.0f});
  if (parent) marker->transform()->SetParent(parent, true);
  return marker->transform();
}
}  // namespace

void WireTool::OnDestroy() {
  // A newer tool may already have taken over Instance in its Awake, and its pointer must survive
  // this one's end.
  if (Instance == this) Instance = nullptr;
}

bool WireTool::DataCablesShown() { return ToolsManager::Instance && ToolsManager::Instance->isVisibleDataWire; }

// Paired with FreePointer: StartCable takes the pointer, and Release gives it back once TryFinish
// reports that the cable has ended.
void WireTool::HoldPointer() {
  CameraMovement::isMovementBlocked = true;
  if (DragTool::Instance) DragTool::Instance->canDrag = false;
}

void WireTool::FreePointer() {
  CameraMovement::isMovementBlocked = false;
  if (DragTool::Instance) DragTool::Instance->canDrag = true;
}

void WireTool::Update() {
  // Release runs first: when it finishes a cable it clears the line, so Hold stops at its first
  // check. Press comes before Hold so that a cable begun in this frame can already follow the
  // pointer.
  Release();
  Press();
  Hold();
}

void WireTool::Release() {
  if (!GameInput::Up() || !isGrabbingWire) return;
  // The pointer is handed back only when the cable is finished: one still in hand keeps
  // the camera and the move tool off it.
  std::vector<engine::RaycastHit2D> hits;
  // The hits are taken at the socket, not at the pointer. They matter just for a socket without a
  // physicalParent, since TryFinish otherwise ends the cable before reading them.
  if (LogicSocket* socket = previousLogicSocket.get()) {
    engine::Vec3 at = socket->transform()->position();
    hits = RaycastController::HitFromPointArray(at.x, at.y);
  } else {
    hits = RaycastController::HitArray();
  }
  if (TryFinish(hits)) FreePointer();
}

// Returns whether the cable was ended. False leaves it in hand, and the next release tries again.
// This happens when several hits are all triggers with bodies: two such hits pass through the loop
// without a decision, while a single one gives a free end at the pointer.
bool WireTool::TryFinish(const std::vector<engine::RaycastHit2D>& hits) {
  engine::Vec3 pointer = Utility::mousePosition();
  // A hovered socket ends the cable on its host, whatever lies under it.
  if (LogicSocket* socket = previousLogicSocket.get(); socket && socket->physicalParent) {
    // Has to come before CreateLastPoint, which finishes in ResetParametres and clears
    // currentCable.
    KeepWithBreakingBody(socket->physicalParent.get(), currentCable.get());
    CreateLastPoint(socket->physicalParent->transform());
    return true;
  }
  if (hits.empty()) {
    CreateLastPoint(pointer.x, pointer.y);
    return true;
  }
  for (const engine::RaycastHit2D& hit : hits) {
    PhysicalBehaviour* body = BodyOf(hit);
    // A socket's trigger sits on a child of its host and counts as the host's.
    if (!body && hit.collider && hit.collider->isTrigger() && hit.transform)
      body = hit.transform->GetComponent<PhysicalBehaviour>();
    // A hit without a body ends the search, even if a body lies further down the list.
    if (!body) {
      CreateLastPoint(pointer.x, pointer.y);
      return true;
    }
    // The collider needs no null check here, because both ways of finding a body above require
    // one.
    if (!hit.collider->isTrigger()) {
      KeepWithBreakingBody(body, currentCable.get());
      CreateLastPoint(hit.collider->transform());
      return true;
    }
    if (hits.size() == 1) {
      CreateLastPoint(pointer.x, pointer.y);
      return true;
    }
  }
  return false;
}

void WireTool::Press() {
  if (!GameInput::Down() || isGrabbingWire || Utility::IsPointerOverUIObject()) return;
  bool dataShown = DataCablesShown();
  std::vector<engine::RaycastHit2D> hits = RaycastController::HitArray();
  if (LogicSocket* socket = dataShown ? SocketAmong(hits) : nullptr) {
    if (socket->physicalParent) StartCable(socket->physicalParent.get(), socket);
    // A socket without a host still uses up the press, so no cable starts from a body beneath it.
    return;
  }
  // The first collider that is not skipped decides: if it has no body, nothing starts, whatever
  // lies behind it. Triggers are skipped unless data cables are shown.
  for (const engine::RaycastHit2D& hit : hits) {
    if (!hit.collider) continue;
    if (hit.collider->isTrigger() && !dataShown) continue;
    LogicSocket* socket = hit.collider->isTrigger() ? hit.collider->GetComponent<LogicSocket>() : nullptr;
    PhysicalBehaviour* first = socket ? socket->physicalParent.get() : BodyOf(hit);
    if (first) StartCable(first, socket);
    return;
  }
}

void WireTool::StartCable(PhysicalBehaviour* first, LogicSocket* socket) {
  // A bad id or a missing template leaves before any state changes, so the tool stays idle and the
  // pointer is not held.
  if (currentCableId < 0 || static_cast<size_t>(currentCableId) >= wires.size()) return;
  engine::GameObject* prefab = wires[static_cast<size_t>(currentCableId)].cablePrefab.get();
  if (!prefab) return;
  currentCable = engine::Instantiate(prefab);
  if (auto* wire = currentCable->GetComponent<WireBehaviour>()) {
    currentBehaviour = wire;
    currentLineRenderer = wire->lr ? wire->lr.get() : currentCable->GetComponent<engine::LineRenderer>();
    wire->firstConnectionBehaviour = first;
    wire->id = currentCableId;
    first->connectedWires.push_back(wire);
    if (wire->isDataWire() && socket) {
      if (auto* link = currentCable->GetComponent<DataWire>()) link->firstSocket = socket;
      // A data cable takes the colour of the socket it starts from, at both ends of the line.
      if (currentLineRenderer && socket->spriteRenderer) {
        currentLineRenderer->SetStartColor(socket->spriteRenderer->color);
        currentLineRenderer->SetEndColor(socket->spriteRenderer->color);
      }
    }
  }
  KeepWithBreakingBody(first, currentCable.get());
  engine::Vec3 start = socket ? socket->transform()->position() : Utility::mousePosition();
  start.z = 0.0f;
  // Point 0 is fixed here for the whole drawing, while Hold moves point 1. The count is checked
  // because the template decides how many points the line has.
  if (currentLineRenderer && currentLineRenderer->positionCount() >= 1) currentLineRenderer->SetPosition(0, start);
  engine::Transform* marker = NewMarker(start, first->transform());
  if (currentBehaviour) currentBehaviour->firstPoint = marker;
  HoldPointer();
  CreateAndStartCamera(start.x, start.y, 0.0f);
  isGrabbingWire = true;
  if (!SelectingManager::IsSelected(first)) Tint(first);
}

// The line doubles as the sign that a cable is in hand, so this does nothing between cables.
void WireTool::Hold() {
  if (!GameInput::Hold() || !currentLineRenderer) return;
  engine::Vec3 p = Utility::mousePosition();
  if (currentLineRenderer->positionCount() >= 2) currentLineRenderer->SetPosition(1, p);
  MoveWireCamera(p);
  // Stays true when no unselected solid body is under the pointer, and the tint left from an
  // earlier frame is then taken off.
  bool clear = true;
  bool dataShown = DataCablesShown();
  std::vector<engine::RaycastHit2D> hits = RaycastController::HitArray();
  LogicSocket* socket = dataShown ? SocketAmong(hits) : nullptr;
  // Acts on a change of socket, so that the one already enlarged is not resized on each frame.
  if (socket && socket != previousLogicSocket.get()) HoverSocket(socket);
  for (const engine::RaycastHit2D& hit : hits) {
    if (!hit.collider || hit.collider->isTrigger()) continue;
    PhysicalBehaviour* body = BodyOf(hit);
    if (!body || SelectingManager::IsSelected(body)) continue;
    Tint(body);
    clear = false;
    break;
  }
  if (previousLogicSocket && !LogicSocketUnderMouse(hits)) ForgetSocket();
  if (clear) Untint();
}

// The old socket shrinks before the new one grows, which keeps at most one enlarged when the
// pointer passes straight between two.
void WireTool::HoverSocket(LogicSocket* socket) {
  if (previousLogicSocket) previousLogicSocket->SetSize(false);
  previousLogicSocket = socket;
  socket->SetSize(true);
}

void WireTool::ForgetSocket() {
  if (previousLogicSocket) previousLogicSocket->SetSize(false);
  previousLogicSocket.reset();
}

LogicSocket* WireTool::SocketAmong(const std::vector<engine::RaycastHit2D>& hits) {
  for (const engine::RaycastHit2D& hit : hits)
    if (hit.collider && hit.collider->isTrigger())
      if (auto* socket = hit.collider->GetComponent<LogicSocket>()) return socket;
  return nullptr;
}

bool WireTool::LogicSocketUnderMouse(const std::vector<engine::RaycastHit2D>& hits) {
  for (const engine::RaycastHit2D& hit : hits)
    if (hit.collider && hit.collider->isTrigger() && hit.collider->GetComponent<LogicSocket>()) return true;
  return false;
}

void WireTool::MoveWireCamera(engine::Vec3 pointer) {
  if (!currentWireCamera) return;
  currentWireCamera->transform()->SetPosition({pointer.x, pointer.y, kWireCameraDepth});
  // Unscaled time keeps the close-up refreshing when the game is slowed or paused. With the
  // default interval of 0.1 and frames of 0.04 s, the timer reads 0.04, 0.08, 0.12 and the third
  // frame renders. The extra 0.02 is dropped, not carried over.
  timer += engine::Time::unscaledDeltaTime();
  if (timer < cameraUpdateInterval) return;
  currentWireCamera->Render();
  timer = 0.0f;
}

// The body keeps its own colour in savedColor while it wears the tint.
void WireTool::Tint(PhysicalBehaviour* body) {
  if (previousSelected && previousSelected.get() != body) Untint();
  // Tinting the same body twice would store the tint in savedColor and lose the body's own colour.
  // A body without a sprite is never remembered, so Untint has nothing to restore.
  if (previousSelected.get() == body || !body->spriteRenderer) return;
  body->savedColor = body->spriteRenderer->color;
  body->spriteRenderer->color = selectedColor;
  previousSelected = body;
}

void WireTool::Untint() {
  if (PhysicalBehaviour* body = previousSelected.get())
    if (body->spriteRenderer) body->spriteRenderer->color = body->savedColor;
  previousSelected.reset();
}

void WireTool::CreateLastPoint(engine::Transform* secondObject) {
  LogicSocket* socket = previousLogicSocket.get();
  // With a hovered socket the end snaps to the socket's position, wherever in it the pointer was
  // released.
  engine::Vec3 at = socket ? socket->transform()->position() : Utility::mousePosition();
  engine::Transform* marker = NewMarker(at, secondObject);
  if (currentCable)
    if (auto* link = currentCable->GetComponent<DataWire>()) link->secondSocket = socket;
  if (currentBehaviour) {
    // The second marker is set before Connect, so that both ends are in place when the bodies are
    // joined.
    currentBehaviour->secondPoint = marker;
    currentBehaviour->Connect();
  }
  ResetParametres();
}

// The free end: the marker gets no parent, and the second socket of a data cable is not set.
void WireTool::CreateLastPoint(float x, float y) {
  engine::Transform* marker = NewMarker({x, y, 0.0f}, nullptr);
  if (currentBehaviour) {
    currentBehaviour->secondPoint = marker;
    currentBehaviour->Connect();
  }
  ResetParametres();
}

// Hiding the cable and recording it for ActionManager need the references, so both come before the
// resets. It runs after either kind of end, leaving the tool ready for the next press.
void WireTool::ResetParametres() {
  if (currentCable && EnviromentSettings::Instance && EnviromentSettings::Instance->isRopeHidden)
    currentCable->SetActive(false);
  if (currentBehaviour) ActionManager::AddWire(currentBehaviour.get());
  currentCable.reset();
  currentLineRenderer.reset();
  currentBehaviour.reset();
  if (currentWireCamera) Destroy(currentWireCamera->gameObject());
  currentWireCamera.reset();
  renderTexture.reset();
  if (wireCameraObject) wireCameraObject->SetActive(false);
  Untint();
  ForgetSocket();
  isGrabbingWire = false;
}

void WireTool::CreateAndStartCamera(float x, float y, float z) {
  // Without the option or the prefab currentWireCamera stays null, and MoveWireCamera then returns
  // at once.
  if (!Settings::isWireCamera || !wireCameraPrefab) return;
  renderTexture = std::make_shared<engine::RenderTexture>(kWireCameraSize, kWireCameraSize, kWireCameraDepthBits);
  renderTexture->Create();
  engine::GameObject* object = engine::Instantiate(wireCameraPrefab.get(), {x, y, z}, engine::Quaternion::identity());
  currentWireCamera = object->GetComponent<engine::Camera>();
  // Camera and panel share one texture, so whatever MoveWireCamera renders appears in the panel.
  if (currentWireCamera) currentWireCamera->targetTexture = renderTexture;
  if (wireCameraImage) wireCameraImage->texture = renderTexture;
  if (wireCameraObject) wireCameraObject->SetActive(true);
}

}  // namespace game
