#include "content/Content.h"

#include "content/scenes/DemoScene.h"

namespace content {

void RegisterContent() { RegisterDemoScene(); }

}  // namespace content
