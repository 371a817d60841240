/*
 * Puts together the sandbox's interface services in one pass. The log recorder and the
 * notifications come first and take no canvas; then one screen-space canvas is made and its
 * transform is handed to each remaining builder.
 */
#include "content/scenes/SandboxInterface.h"

#include "content/ui/ServicePanels.h"
#include "content/ui/StatisticsScreen.h"
#include "content/ui/TutorialWindow.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/core/RuntimeTesterLogger.h"

using namespace engine;

namespace content {

namespace {
// Over the inventory (20) and the tool bar (30), under the scene's interface (100) whose
// dialogue asks the questions of these pages.
constexpr int kServicesOrder = 90;

Transform* ServicesCanvas() {
  Canvas* canvas = Canvas::Create("Services Canvas", RenderMode::ScreenSpaceOverlay, kServicesOrder);
  auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  // Halfway between following the screen's width and its height, so neither alone decides the
  // scale when the screen isn't 16:9.
  scaler->matchWidthOrHeight = 0.5f;
  // Comes after the scaler's settings, so the root rectangle is worked out with them before panels
  // are built on it.
  canvas->UpdateRootRect();
  return canvas->transform();
}
}  // namespace

void AddSandboxInterface() {
  GameObject::Create("Diagnostics")->AddComponent<game::RuntimeTesterLogger>();
  RegisterWorldNotification();
  BuildNotificationService();
  Transform* canvas = ServicesCanvas();
  BuildStatsOverlay(canvas);
  BuildAutosaveIcon(canvas);
  BuildRestoreProgress(canvas);
  BuildInspectorPanel(canvas);
  BuildStatisticsScreen(canvas);
  BuildColorPickerPanel(canvas);
  BuildTutorialWindow(canvas);
}

}  // namespace content
