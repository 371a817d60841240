#include "content/scenes/SandboxLiquids.h"

#include <memory>

#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/QuadRenderer.h"
#include "game/core/RendererScreenSize.h"
#include "game/items/devices/LiquidBehaviour.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/WaterCamera.h"

using namespace engine;

namespace content {

namespace {
// Over the world's props and bodies, under cables, pins and their handles.
constexpr int kLiquidScreenOrder = 35;
// In front of the main camera, inside its near plane's reach.
constexpr float kQuadDistance = 1.0f;
}  // namespace

void AddWaterCamera() {
  GameObject* main = GameObject::FindWithTag("MainCamera");
  if (!main) return;
  auto* mainView = main->GetComponent<Camera>();
  const int layer = game::LiquidBehaviour::kLiquidLayer;
  Layers::SetName(layer, "Liquid");
  mainView->cullingMask &= ~(1 << layer);

  GameObject* quad = GameObject::Create("Water Screen", main->transform());
  quad->transform()->SetLocalPosition({0, 0, kQuadDistance});
  auto* screen = quad->AddComponent<QuadRenderer>();
  screen->sortingOrder = kLiquidScreenOrder;
  screen->SetEnabled(false);

  Transform* rig = main->transform()->parent() ? main->transform()->parent() : main->transform();
  GameObject* object = GameObject::Create("Water Camera", rig);
  object->SetActive(false);
  object->transform()->SetPosition(main->transform()->position());
  auto* view = object->AddComponent<Camera>();
  view->cullingMask = 1 << layer;
  view->clearFlags = CameraClearFlags::SolidColor;
  view->backgroundColor = Color::clear();
  view->depth = mainView->depth - 1;
  view->orthographicSize = mainView->orthographicSize;
  view->SetEnabled(false);
  // Gives the quad its own copy of the liquid screen material and the camera a first
  // screen-sized target; the water camera, waking after it, takes that target's description
  // and from then on keeps its own matched to the screen and the graphics mode.
  auto* screenSize = object->AddComponent<game::RendererScreenSize>();
  screenSize->materialSource = std::make_shared<Material>(game::WaterCamera::ScreenShader());
  screenSize->_camera = view;
  screenSize->meshRenderer = screen;
  auto* water = object->AddComponent<game::WaterCamera>();
  water->mainCameraTransform = main->transform();
  water->rendererTransform = quad->transform();
  water->mainCamera = mainView;
  water->thisCamera = view;
  object->SetActive(true);
  water->CorrectSize();
  if (auto* movement = main->GetComponent<game::CameraMovement>()) movement->waterCamera = water;
}

}  // namespace content
