#include "content/Content.h"

#include "content/maps/BuiltInMap.h"
#include "content/scenes/DemoScene.h"
#include "content/scenes/ItemEditorScene.h"
#include "content/scenes/MapEditorScene.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/SandboxScene.h"
#include "engine/app/Application.h"
#include "engine/object/Scene.h"
#include "game/core/GameVersion.h"
#include "game/core/CameraScreenCopy.h"
#include "game/core/GraphicsQualityManager.h"
#include "game/masking/MultiMaskUpdater.h"
#include "game/shell/ExternalFileOpener.h"

namespace content {

void RegisterContent() {
  engine::Application::SetVersion(game::kGameVersion);
  // Before any component of the first scene exists: the graphics mode decides what the
  // first frames look like, and the screen copy follows every later scene load.
  engine::SceneManager::AddLoadTimeHook(game::GraphicsQualityManager::Initialise);
  engine::SceneManager::AddLoadTimeHook(game::CameraScreenCopy::Initialise);
  // The hidden updater of the shared mask data lives for the whole run.
  engine::SceneManager::AddLoadTimeHook(game::MultiMaskUpdater::Init);
  // File intake works in every scene, so it is made before the first one.
  engine::SceneManager::AddLoadTimeHook(game::ExternalFileOpener::CreateInstance);
  RegisterMenuScene();
  RegisterSandboxScene();
  RegisterBuiltInMaps();
  RegisterMapEditorScene();
  RegisterItemEditorScene();
  RegisterDemoScene();
}

}  // namespace content
