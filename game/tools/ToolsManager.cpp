/*
 * Turns button operations into one consistent tool state. SelectTool is the common reset: it
 * leaves wire removal, hides the special cables, stops slicing and switches the drag, wire and pin
 * tools off, after which a Select operation enables the wanted one. The tools are separate
 * components reached through their static instances or the pinTool reference, and a missing one is
 * passed over. Cables read the visibility flags here when they connect and add themselves to the
 * lists, so flags and lists must stay in step.
 */
#include "game/tools/ToolsManager.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Runtime.h"
#include "engine/tween/Tweens.h"
#include "game/core/DescriptionManager.h"
#include "game/core/TutorialManager.h"
#include "game/items/devices/SocketStabilizerManager.h"
#include "game/tools/DragTool.h"
#include "game/tools/PinTool.h"
#include "game/tools/WireBehaviour.h"
#include "game/tools/WireTool.h"

namespace game {

namespace {
// Runs once at static initialisation; the comma expression only gives the constant a value. A
// runtime reset then clears both static pointers, so neither outlives the scene object it pointed
// to.
const bool kResetHooked = (engine::Runtime::Get().onReset += [] {
  ToolsManager::Instance = nullptr;
  ToolsManager::active = nullptr;
}, true);

void SetEnabledIfAlive(engine::Behaviour* tool, bool on) {
  if (tool) tool->SetEnabled(on);
}
}  // namespace

void ToolsManager::Reflect(engine::ComponentType& t) {
  t.Op("SelectTool", &ToolsManager::SelectTool);
  t.Op("SelectMove", &ToolsManager::SelectMove);
  t.Op("SelectWire", &ToolsManager::SelectWire);
  t.Op("SelectPin", &ToolsManager::SelectPin);
  t.Op("SelectUnbreakablePin", &ToolsManager::SelectUnbreakablePin);
  t.Op("SetInteractTool", &ToolsManager::SetInteractTool);
  t.Op("SetSliceTool", &ToolsManager::SetSliceTool);
  t.Op("TurnWireRemoving", &ToolsManager::TurnWireRemoving);
  t.Op("SetUnlimitedWires", &ToolsManager::SetUnlimitedWires);
  t.Op("SetDataWire", &ToolsManager::SetDataWire);
  t.Op("SetPhaseWires", &ToolsManager::SetPhaseWires);
  t.Op("DeselectAll", &ToolsManager::DeselectAll);
  t.Op("ClearPointers", &ToolsManager::ClearPointers);
  t.Op("TurnObject", &ToolsManager::TurnObject);
  t.Op("SetToolDescription", &ToolsManager::SetToolDescription);
  t.Op("CancelCirclePop", &ToolsManager::CancelCirclePop);
}

void ToolsManager::Start() {
  SelectTool();
  SelectMove();
  // Must come after SelectTool, because its DeselectAll switches the listed pointers off again.
  if (!toolPointers.empty() && toolPointers.front()) toolPointers.front()->SetActive(true);
  Instance = this;
  active = this;
}

void ToolsManager::OnDestroy() {
  // Cleared only if still ours, so a manager that started later keeps its registration when this
  // one goes.
  if (Instance == this) Instance = nullptr;
  if (active == this) active = nullptr;
  circlePopTween.Kill();
}

void ToolsManager::SelectTool() {
  // Must run before the three checks below: TurnWireRemoving makes the special cables visible, and
  // those checks hide them again.
  if (isWireDeleting) TurnWireRemoving();
  if (isVisibleUnlimitedActivationWires) SetUnlimitedWires(false);
  if (isVisibleDataWire) SetDataWire(false);
  if (isVisiblePhaseWires) SetPhaseWires(false);
  if (sliceController && sliceController->activeSelf()) SetSliceTool(false);
  DeselectAll();
  SetInteractTool(false);
}

void ToolsManager::SelectMove() { SetMoveTool(true); }

void ToolsManager::SelectWire(int cableId) {
  // The cable id is set before the tool is enabled, so the wire tool starts with the new cable.
  if (WireTool* wires = WireTool::Instance) wires->currentCableId = cableId;
  SetWireTool(true);
}

void ToolsManager::SelectPin() {
  if (pinTool) pinTool->isUnbreakablePin = false;
  SetPinTool(true);
}

void ToolsManager::SelectUnbreakablePin() {
  if (pinTool) pinTool->isUnbreakablePin = true;
  SetPinTool(true);
}

void ToolsManager::SetInteractTool(bool value) {
  isInteractTool = value;
  SetMoveTool(false);
}

void ToolsManager::SetSliceTool(bool value) {
  if (sliceController) sliceController->SetActive(value);
  if (value) SetMoveTool(true);
  if (TutorialManager* tutorials = TutorialManager::Instance) tutorials->OpenTutorial(kSliceTutorial);
}

// Leaving the mode shows the special cables too: their handles are what the player was
// looking for, and SelectTool hides them again.
void ToolsManager::TurnWireRemoving() {
  isWireDeleting = !isWireDeleting;
  for (auto& deleter : wireDeleters)
    if (deleter) deleter->SetActive(isWireDeleting);
  // Only kinds still hidden are switched on, on entering the mode as well as on leaving it.
  if (!isVisibleUnlimitedActivationWires) SetUnlimitedWires(true);
  if (!isVisibleDataWire) SetDataWire(true);
  if (!isVisiblePhaseWires) SetPhaseWires(true);
}

void ToolsManager::SetWiresActive(const std::vector<engine::Ref<WireBehaviour>>& wires, bool value) {
  for (const auto& wire : wires)
    if (wire) wire->gameObject()->SetActive(value);
}

void ToolsManager::SetUnlimitedWires(bool value) {
  SetWiresActive(unlimitedActivationWires, value);
  isVisibleUnlimitedActivationWires = value;
}

void ToolsManager::SetDataWire(bool value) {
  // The stabilizer sockets share the data cables' visibility, so both change under one flag.
  SocketStabilizerManager::SetSocketsVisible(value);
  SetWiresActive(dataWires, value);
  isVisibleDataWire = value;
}

void ToolsManager::SetPhaseWires(bool value) {
  SetWiresActive(phaseWires, value);
  isVisiblePhaseWires = value;
}

void ToolsManager::DeselectAll() {
  SetMoveTool(false);
  SetWireTool(false);
  SetPinTool(false);
  ClearPointers();
}

void ToolsManager::ClearPointers() {
  for (auto& pointer : toolPointers)
    if (pointer) pointer->SetActive(false);
}

void ToolsManager::TurnObject(engine::GameObject* object) {
  if (object) object->SetActive(!object->activeSelf());
}

void ToolsManager::SetToolDescription(std::string text) {
  DescriptionManager::ShowDescription(text);
  DescriptionManager::StartHideCoroutine(kDescriptionSeconds);
}

void ToolsManager::ShowCirclePop(float x, float y) {
  if (!circlePop) return;
  // Without this an older timer would hide the new pop early: with a 0.5 second clip and a second
  // pop 0.2 seconds after the first, it would vanish after 0.3 seconds.
  circlePopTween.Kill();
  circlePop->SetActive(true);
  circlePop->transform()->SetPosition({x, y, 0.0f});
  float length = circlePopAnimation ? circlePopAnimation->GetLength() : 0.0f;
  // The callback holds a reference of its own and tests it, since the object may be gone when the
  // delay ends.
  engine::Ref<engine::GameObject> pop = circlePop;
  circlePopTween = engine::Tweens::DelayedCall(length, [pop] {
    if (pop) pop->SetActive(false);
  }, false, this);
}

void ToolsManager::CancelCirclePop() {
  if (!circlePop || !circlePop->activeSelf()) return;
  circlePopTween.Kill();
  circlePopTween = {};
  circlePop->SetActive(false);
}

void ToolsManager::SetMoveTool(bool on) { SetEnabledIfAlive(DragTool::Instance, on); }
void ToolsManager::SetWireTool(bool on) { SetEnabledIfAlive(WireTool::Instance, on); }
void ToolsManager::SetPinTool(bool on) { SetEnabledIfAlive(pinTool.get(), on); }

}  // namespace game
