#include <gtest/gtest.h>

#include <vector>

#include "content/scenes/SandboxScene.h"
#include "engine/object/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/core/ActionManager.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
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

int PixelsApart(const Frame& a, const Frame& b) {
  EXPECT_EQ(a.pixels.size(), b.pixels.size());
  int differ = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    const engine::Color32 &p = a.pixels[i], &q = b.pixels[i];
    if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a) ++differ;
  }
  return differ;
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
  EXPECT_EQ(PixelsApart(shared, perTexture), 0) << "pixels of " << shared.pixels.size();
  EXPECT_LE(shared.drawCalls * 4, perTexture.drawCalls)
      << shared.drawCalls << " calls shared against " << perTexture.drawCalls << " one per texture";
}

// The world's sprites share calls the same way: neighbours with one material and no
// property block draw their textures together. Every renderer given a copy of its
// material draws a call each, and the sandbox with a row of the catalogue's props on
// its floor is the same picture both ways.
TEST_F(InterfaceBatchingTest, TheSandboxWithPropsDrawnInAFewCallsLooksAsACallPerSpriteDrawsIt) {
  RegisterSandboxScene();
  ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
  engine.StepFrame();
  ASSERT_NE(engine::Camera::main(), nullptr);
  float left = engine::Camera::main()->transform()->position().x - 7.7f;
  int props = 0;
  for (const auto& item : game::ItemCatalogue::Items()) {
    if (item->itemCategory != game::ItemCategory::Prop || props == 24) continue;
    game::SpawnManager::Instance->Select(item);
    game::SpawnManager::Instance->Spawn();
    auto& created = game::ActionManager::Instance()->createdObjects;
    ASSERT_FALSE(created.empty());
    created.back()->transform()->SetPosition({left + static_cast<float>(props % 12) * 1.4f, 1.0f + (props / 12) * 1.6f, 0});
    ++props;
  }
  engine.StepSeconds(1);
  Frame shared = Drawn();
  for (engine::Renderer* r : engine::Renderer::enabledRenderers())
    if (r->sharedMaterial()) r->material();
  Frame perSprite = Drawn();
  EXPECT_EQ(PixelsApart(shared, perSprite), 0) << "pixels of " << shared.pixels.size();
  EXPECT_LE(shared.drawCalls * 2, perSprite.drawCalls)
      << shared.drawCalls << " calls shared against " << perSprite.drawCalls << " one per sprite";
}

}  // namespace
}  // namespace content
