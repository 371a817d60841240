#include "content/scenes/SandboxTools.h"

#include "content/catalogue/ToolTemplates.h"
#include "content/ui/ContextMenuScreen.h"
#include "content/ui/OptionsScreen.h"
#include "content/ui/SelectionRectangle.h"
#include "content/ui/ToolBar.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/core/TimeManager.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/ContextActions.h"
#include "game/tools/ContextButton.h"
#include "game/tools/ContextMenu.h"
#include "game/tools/DragTool.h"
#include "game/tools/PinTool.h"
#include "game/tools/RaycastController.h"
#include "game/tools/SelectingManager.h"
#include "game/tools/ToolsManager.h"
#include "game/tools/WireTool.h"

using namespace engine;

namespace content {

namespace {
// One world unit of orthographic size per 100 pixels of pinch; one unit per wheel notch.
constexpr float kTouchZoomSpeed = 0.01f;
constexpr float kMouseZoomSpeed = 1.0f;
constexpr int kToolBarOrder = 30;

void AddCameraController() {
  GameObject* camera = GameObject::FindWithTag("MainCamera");
  if (!camera) return;
  auto* movement = camera->GetComponent<game::CameraMovement>();
  if (!movement) movement = camera->AddComponent<game::CameraMovement>();
  movement->touchZoomSpeed = kTouchZoomSpeed;
  movement->mouseZoomSpeed = kMouseZoomSpeed;
}

Transform* ToolBarCanvas() {
  Canvas* canvas = Canvas::Create("Tool Bar Canvas", RenderMode::ScreenSpaceOverlay, kToolBarOrder);
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 1.0f;
  canvas->UpdateRootRect();
  return canvas->transform();
}
}  // namespace

void AddSandboxTools() {
  AddCameraController();
  GameObject* tools = GameObject::Create("Tools");
  tools->AddComponent<game::RaycastController>();
  auto* drag = tools->AddComponent<game::DragTool>();
  RegisterToolTemplates();
  auto* cables = tools->AddComponent<game::WireTool>();
  cables->wires = CableKinds();
  auto* pins = tools->AddComponent<game::PinTool>();
  SetUpPinTool(*pins);
  auto* switchboard = tools->AddComponent<game::ToolsManager>();
  switchboard->pinTool = pins;
  if (!game::SelectingManager::instance) {
    auto* selecting = tools->AddComponent<game::SelectingManager>();
    BuildSelectionRectangle(*selecting);
  }
  auto* menu = tools->AddComponent<game::ContextMenu>();
  auto* entries = tools->AddComponent<game::ContextButton>();
  auto* actions = tools->AddComponent<game::ContextActions>();
  BuildContextMenuScreen(*menu, *entries, *actions);
  auto* time = tools->AddComponent<game::TimeManager>();
  Transform* canvas = ToolBarCanvas();
  BuildToolBar(canvas, *switchboard, *drag, *time);
  BuildTimeControls(canvas, *time);
  BuildOptionsScreen(canvas);
}

}  // namespace content
