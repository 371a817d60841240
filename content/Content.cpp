#include "content/Content.h"

#include "content/scenes/DemoScene.h"
#include "content/scenes/SandboxScene.h"

namespace content {

void RegisterContent() {
  RegisterSandboxScene();
  RegisterDemoScene();
}

}  // namespace content
