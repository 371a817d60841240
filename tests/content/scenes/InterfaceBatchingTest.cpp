#include <gtest/gtest.h>

#include <vector>

#include "content/scenes/SandboxScene.h"
#include "engine/object/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRenderer.h"
#include "tests/content/scenes/HeadlessScreen.h"

namespace content {
namespace {

struct Frame {
  std::vector<engine::Color32> pixels;
  int drawCalls = 0;
};

// One frame drawn as the scene stands, without the world moving on.
Frame Drawn() {
  engine::Graphics::DrawFrame();
  Frame f;
  f.drawCalls = engine::Graphics::lastFrameStats().drawCalls;
  auto shot = engine::Graphics::CaptureScreen();
  if (!shot.ok()) ADD_FAILURE() << shot.error();
  else f.pixels = (*shot)->GetPixels32();
  return f;
}

using InterfaceBatchingTest = testing::HeadlessScreen;

// The interface shares calls between its panels, buttons, cells and texts; the picture
// is the one a call per texture draws. Graphics given a material of their own draw one
// call per run of material and texture, so the engine's plain sprite material, the look
// the shared calls copy, draws the sandbox the old way.
TEST_F(InterfaceBatchingTest, TheSandboxInterfaceDrawnInAFewCallsLooksAsOneCallPerTextureDrawsIt) {
  RegisterSandboxScene();
  ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
  engine.StepSeconds(1);
  Frame shared = Drawn();
  int graphics = 0;
  for (engine::Graphic* g : engine::FindObjectsOfType<engine::Graphic>())
    if (!g->material) {
      g->material = engine::UiRenderer::defaultMaterial();
      ++graphics;
    }
  ASSERT_GT(graphics, 100) << "the spawn menu and the tool bar are on screen";
  Frame perTexture = Drawn();
  ASSERT_EQ(shared.pixels.size(), perTexture.pixels.size());
  int differ = 0;
  for (size_t i = 0; i < shared.pixels.size(); ++i) {
    const engine::Color32 &a = shared.pixels[i], &b = perTexture.pixels[i];
    if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) ++differ;
  }
  EXPECT_EQ(differ, 0) << "pixels of " << shared.pixels.size();
  EXPECT_LE(shared.drawCalls * 4, perTexture.drawCalls)
      << shared.drawCalls << " calls shared against " << perTexture.drawCalls << " one per texture";
}

}  // namespace
}  // namespace content
