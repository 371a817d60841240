#include "content/scenes/SandboxTools.h"

#include "content/catalogue/ToolTemplates.h"
#include "content/scenes/Advertisements.h"
#include "content/sounds/ImpactSynth.h"
#include "content/sprites/MaterialSprites.h"
#include "content/ui/ContextMenuScreen.h"
#include "content/ui/EnvironmentPanel.h"
#include "content/ui/GameButtonsPanel.h"
#include "content/ui/OptionsScreen.h"
#include "content/ui/SelectionRectangle.h"
#include "content/ui/ToolBar.h"
#include "content/ui/Widgets.h"
#include "engine/anim/AnimationClip.h"
#include "engine/object/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/object/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/core/TimeManager.h"
#include "game/items/devices/SnowParticleBehaviour.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/ContextActions.h"
#include "game/tools/ContextButton.h"
#include "game/tools/ContextMenu.h"
#include "game/tools/DragTool.h"
#include "game/tools/PinTool.h"
#include "game/tools/RaycastController.h"
#include "game/tools/ResizeTool.h"
#include "game/tools/Resizer.h"
#include "game/tools/SelectingManager.h"
#include "game/tools/SliceController.h"
#include "game/tools/ToolsManager.h"
#include "game/tools/WireTool.h"

using namespace engine;

namespace content {

namespace {
// One world unit of orthographic size per 100 pixels of pinch; one unit per wheel notch.
constexpr float kTouchZoomSpeed = 0.01f;
constexpr float kMouseZoomSpeed = 1.0f;
constexpr int kToolBarOrder = 30;
// Over the body controls (42) and the context menu (45), under the services' windows (90).
constexpr int kWindowsOrder = 60;
constexpr const char* kWindowsCanvasName = "Windows Canvas";
constexpr int kSliceLineOrder = 500;
constexpr float kSliceLineWidth = 0.05f;
constexpr float kCirclePopSeconds = 0.3f;
constexpr float kCirclePopSize = 64;
const Color kSliceLineColor{1.0f, 0.97f, 0.85f, 1.0f};
constexpr int kGizmoOrder = 600;
constexpr float kHandleRadius = 0.16f;
constexpr float kHandleReach = 1.2f;
const Color kHandleColor{0.3f, 0.75f, 1.0f, 1.0f};
const Color kLineColor{0.3f, 0.75f, 1.0f, 0.7f};

void AddCameraController() {
  GameObject* camera = GameObject::FindWithTag("MainCamera");
  if (!camera) return;
  auto* movement = camera->GetComponent<game::CameraMovement>();
  if (!movement) movement = camera->AddComponent<game::CameraMovement>();
  movement->touchZoomSpeed = kTouchZoomSpeed;
  movement->mouseZoomSpeed = kMouseZoomSpeed;
  // The weather hangs under the camera and scales with this controller's zoom.
  for (auto* snow : camera->GetComponentsInChildren<game::SnowParticleBehaviour>(true)) snow->cameraMovement = movement;
}

AudioClip::Ptr SliceSound() {
  static AudioClip::Ptr clip =
      ImpactSynth::Render("Slice", {{{3400, 0.15f, 0.03f}}, 0.8f, 0.05f, 0.35f, 0.14f}, 11);
  return clip;
}

// Its own object: the tool is on while that object is active.
void AddSliceTool(game::ToolsManager& switchboard) {
  GameObject* object = GameObject::Create("Slice Tool");
  auto* line = object->AddComponent<LineRenderer>();
  line->widthMultiplier = kSliceLineWidth;
  line->SetStartColor(kSliceLineColor);
  line->SetEndColor(kSliceLineColor);
  line->sortingOrder = kSliceLineOrder;
  auto* slice = object->AddComponent<game::SliceController>();
  slice->lineRenderer = line;
  slice->sliceSound = SliceSound();
  slice->woundRadiusPx = {{1, 1}, {1, 2}, {2, 1}, {2, 2}};
  switchboard.sliceController = object;
}

// The ring that tells the player a stroke is armed, where the finger rests.
void AddCirclePop(Transform* canvas, game::ToolsManager& switchboard) {
  auto* rt = GameObject::Create("Slice Circle", canvas)->AddComponent<RectTransform>();
  rt->SetSizeDelta({kCirclePopSize, kCirclePopSize});
  auto* ring = rt->gameObject()->AddComponent<Image>();
  ring->sprite = PaintMaterialProp({PropShape::Ring, 32, 32, game::MaterialType::Other, Color::white(), 1});
  ring->raycastTarget = false;
  rt->gameObject()->SetActive(false);
  switchboard.circlePop = rt->gameObject();
  auto clip = std::make_shared<AnimationClip>();
  clip->length = kCirclePopSeconds;
  switchboard.circlePopAnimation = clip;
}

// A handle on the gizmo: 0 stretches along the object's width, 1 along its height, 2 both.
game::ResizeTool* AddHandle(game::Resizer& gizmo, int axis, Vec2 at, bool withLine) {
  GameObject* handle = GameObject::Create("Handle " + std::to_string(axis), gizmo.transform());
  handle->transform()->SetLocalPosition({at.x, at.y, 0});
  auto* picture = handle->AddComponent<SpriteRenderer>();
  picture->sprite = PaintMaterialProp({PropShape::Disc, 8, 8, game::MaterialType::Other, Color::white(), 1});
  picture->color = kHandleColor;
  picture->sortingOrder = kGizmoOrder + 1;
  auto* area = handle->AddComponent<CircleCollider2D>();
  area->SetRadius(kHandleRadius);
  area->SetIsTrigger(true);
  auto* tool = handle->AddComponent<game::ResizeTool>();
  tool->axis = axis;
  tool->spriteRenderer = picture;
  tool->startColor = kHandleColor;
  if (withLine) {
    auto* line = GameObject::Create("Handle Line " + std::to_string(axis), gizmo.transform())->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->SetPositionCount(2);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {at.x, at.y, 0});
    line->widthMultiplier = game::Resizer::kLineWidthPerScale;
    line->SetStartColor(kLineColor);
    line->SetEndColor(kLineColor);
    line->sortingOrder = kGizmoOrder;
    tool->lineRenderer = line;
  }
  gizmo.resizeTools.push_back(tool);
  return tool;
}

game::Resizer* AddResizeGizmo() {
  GameObject* object = GameObject::Create("Resize Gizmo");
  auto* gizmo = object->AddComponent<game::Resizer>();
  gizmo->_camera = game::CameraMovement::mainCamera;
  AddHandle(*gizmo, 0, {kHandleReach, 0}, true);
  AddHandle(*gizmo, 1, {0, kHandleReach}, true);
  AddHandle(*gizmo, 2, {kHandleReach * 0.7f, kHandleReach * 0.7f}, false);
  object->SetActive(false);
  return gizmo;
}

Transform* ToolBarCanvas(const char* name = kToolBarCanvasName, int order = kToolBarOrder) {
  Canvas* canvas = Canvas::Create(name, RenderMode::ScreenSpaceOverlay, order);
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 1.0f;
  canvas->UpdateRootRect();
  return canvas->transform();
}
// The cable magnifier: while a cable is drawn with the option on, a close view of the
// pointer's surroundings in a square at the top of the screen, so the end is placed
// exactly where a finger would hide it.
constexpr const char* kWireCamera = "Wire Camera";
constexpr float kMagnifierSize = 200;
constexpr float kMagnifierView = 1.2f;  // half the height it shows, in world units

void AddCableMagnifier(game::WireTool& cables, Transform* canvas) {
  if (!Templates::Has(kWireCamera)) {
    Templates::Register(kWireCamera, [](GameObject& root) {
      auto* camera = root.AddComponent<Camera>();
      camera->orthographicSize = kMagnifierView;
      camera->SetEnabled(false);  // drawn on demand by the cable tool
    });
  }
  cables.wireCameraPrefab = Templates::Get(kWireCamera);
  RectTransform* frame = widgets::Placed("Cable Magnifier", canvas, {0.5f, 1}, {kMagnifierSize + 8, kMagnifierSize + 8},
                                         {0, -96});
  widgets::Paint(frame, widgets::kPanel)->raycastTarget = false;
  RectTransform* view = widgets::Placed("Magnified View", frame->transform(), {0.5f, 0.5f}, {kMagnifierSize, kMagnifierSize}, {0, 0});
  auto* image = view->gameObject()->AddComponent<RawImage>();
  image->raycastTarget = false;
  cables.wireCameraImage = image;
  cables.wireCameraObject = frame->gameObject();
  frame->gameObject()->SetActive(false);
}

}  // namespace

void AddSandboxTools() {
  AddCameraController();
  GameObject* tools = GameObject::Create("Tools");
  tools->AddComponent<game::RaycastController>();
  auto* drag = tools->AddComponent<game::DragTool>();
  game::Resizer* gizmo = AddResizeGizmo();
  drag->resizer = gizmo;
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
  if (game::SelectingManager::instance) game::SelectingManager::instance->resizer = gizmo;
  auto* menu = tools->AddComponent<game::ContextMenu>();
  auto* entries = tools->AddComponent<game::ContextButton>();
  auto* actions = tools->AddComponent<game::ContextActions>();
  actions->resizer = gizmo;
  BuildContextMenuScreen(*menu, *entries, *actions);
  auto* time = tools->AddComponent<game::TimeManager>();
  AddSliceTool(*switchboard);
  Transform* canvas = ToolBarCanvas();
  AddCirclePop(canvas, *switchboard);
  BuildToolBar(canvas, *switchboard, *drag, *time);
  AddCableMagnifier(*cables, canvas);
  BuildTimeControls(canvas, *time);
  // The windows on a canvas of their own over the tool bar's: buttons added to the tool
  // bar later (photo, menu) would otherwise be drawn over them.
  Transform* windows = ToolBarCanvas(kWindowsCanvasName, kWindowsOrder);
  BuildOptionsScreen(canvas, windows);
  BuildEnvironmentPanel(canvas, windows);
  BuildGameButtonsPanel(canvas);
  // The advertisement warning in the tool bar's last row, left of its one button.
  AddAdWarning(canvas);
}

}  // namespace content
