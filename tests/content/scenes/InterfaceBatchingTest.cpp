#include <gtest/gtest.h>

#include <vector>

#include "content/scenes/SandboxScene.h"
#include "engine/object/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/scene/ItemCatalogue.h"
#include "game/scene/SpawnManager.h"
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

int Differing(const Frame& a, const Frame& b) {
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
  EXPECT_EQ(Differing(shared, perTexture), 0) << "pixels of " << shared.pixels.size();
  EXPECT_LE(shared.drawCalls * 4, perTexture.drawCalls)
      << shared.drawCalls << " calls shared against " << perTexture.drawCalls << " one per texture";
}

// Sprites of one texture draw together past others they share no pixel with. Given each a
// material of its own, every renderer draws alone in the sorted order, the picture the
// grouped calls must keep.
TEST_F(InterfaceBatchingTest, SandboxPropsDrawnTogetherWhereApartLookAsTheSortedOrderDrawsThem) {
  RegisterSandboxScene();
  ASSERT_TRUE(engine::SceneManager::LoadScene(kSandboxScene));
  engine.StepFrame();
  std::vector<game::ItemData::Ptr> props;
  for (const auto& item : game::ItemCatalogue::Items())
    if (item->itemCategory == game::ItemCategory::Prop) props.push_back(item);
  ASSERT_FALSE(props.empty());
  for (int i = 0; i < 40; ++i) {
    engine::Vec2 at{-6.3f + static_cast<float>(i % 10) * 1.4f, 1.0f + static_cast<float>(i / 10) * 1.4f};
    mouse.PointAt(testing::SandboxPointer::ToScreen(at));
    game::SpawnManager::Instance->Select(props[static_cast<size_t>(i) % props.size()]);
    game::SpawnManager::Instance->Spawn();
  }
  engine.StepSeconds(3);
  Frame grouped = Drawn();
  int renderers = 0;
  for (engine::Renderer* r : engine::Renderer::enabledRenderers())
    if (r->sharedMaterial()) {
      r->material();
      ++renderers;
    }
  ASSERT_GT(renderers, 40);
  Frame alone = Drawn();
  EXPECT_EQ(Differing(grouped, alone), 0) << "pixels of " << grouped.pixels.size();
  EXPECT_LT(grouped.drawCalls, alone.drawCalls);
}

}  // namespace
}  // namespace content
