#include "content/Content.h"

#include "content/scenes/DemoScene.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/SandboxScene.h"
#include "engine/object/Scene.h"
#include "game/shell/ExternalFileOpener.h"

namespace content {

void RegisterContent() {
  // File intake works in every scene, so it is made before the first one.
  engine::SceneManager::AddLoadTimeHook(game::ExternalFileOpener::CreateInstance);
  RegisterMenuScene();
  RegisterSandboxScene();
  RegisterDemoScene();
}

}  // namespace content
