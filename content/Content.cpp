#include "content/Content.h"

#include "content/scenes/DemoScene.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/SandboxScene.h"

namespace content {

void RegisterContent() {
  RegisterMenuScene();
  RegisterSandboxScene();
  RegisterDemoScene();
}

}  // namespace content
