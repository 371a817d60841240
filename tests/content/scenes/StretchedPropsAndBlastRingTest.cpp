#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/catalogue/Grenades.h"
#include "content/catalogue/MaterialProps.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/masking/NineSliceByTransform.h"
#include "game/masking/ShockWaveShaderDriver.h"
#include "game/tools/ResizeTool.h"
#include "game/tools/Resizer.h"
#include "tests/content/scenes/HumanPlayFixture.h"

namespace content {
namespace {

using engine::Vec2;
using engine::Vec4;
using game::PhysicalBehaviour;

// The real sandbox: a plank the player stretches with the resize gizmo keeps its painted
// rim, and a nuclear blast sweeps a ring across the screen.
class StretchedPropsAndBlastRingTest : public testing::HumanPlayFixture {
 protected:
  void SetUp() override {
    HumanPlayFixture::SetUp();
    LoadSandbox();
  }
  static engine::MaterialPropertyBlock BlockOf(const engine::Renderer* r) {
    engine::MaterialPropertyBlock block;
    r->GetPropertyBlock(block);
    return block;
  }
  // Presses the gizmo's handle and drags it by `by` world units, a few frames at a time.
  void DragHandle(const game::ResizeTool* handle, Vec2 by) {
    Vec2 from = ToScreen(At(handle->transform())), to = ToScreen(At(handle->transform()) + by);
    PressAt(from);
    for (int i = 1; i <= 12; ++i) {
      engine::Input::InjectMouseMove(from + (to - from) * (static_cast<float>(i) / 12));
      engine.StepFrame();
    }
    ReleaseMouse();
  }
};

TEST_F(StretchedPropsAndBlastRingTest, AStretchedPlankKeepsItsRimThin) {
  PhysicalBehaviour* plank = SpawnAt(kFirstMaterialPropId, {0, 1});  // "Plank", 64 x 8 pixels
  ASSERT_NE(plank, nullptr);
  engine.StepSeconds(1.5);
  auto* look = plank->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(plank->GetComponent<game::NineSliceByTransform>(), nullptr);
  EXPECT_EQ(look->sharedMaterial()->shader()->name, game::NineSliceByTransform::kShaderName);
  EXPECT_EQ(look->drawMode, engine::SpriteDrawMode::Simple);

  ChooseFromMenu(At(plank->transform()), "Resize");
  auto resizers = engine::FindObjectsOfType<game::Resizer>(true);
  ASSERT_EQ(resizers.size(), 1u);
  ASSERT_FALSE(resizers[0]->resizeTools.empty());
  const game::ResizeTool* sideways = nullptr;
  for (const auto& tool : resizers[0]->resizeTools)
    if (tool && tool->axis == 0) sideways = tool.get();
  ASSERT_NE(sideways, nullptr);
  DragHandle(sideways, {3, 0});
  engine.StepFrames(2);
  float stretch = plank->transform()->localScale().x;
  ASSERT_GT(stretch, 1.5f) << "the handle stretched the plank";
  EXPECT_NEAR(plank->transform()->localScale().y, 1.0f, 1e-3);

  // The shader gets the stretch and the rim as shares of the unstretched sprite, so the
  // 2-pixel rim stays 2 pixels long on the plank's ends instead of growing with it.
  engine::MaterialPropertyBlock block = BlockOf(look);
  Vec4 scale = block.GetVector("_Scale");
  EXPECT_NEAR(scale.x, stretch, 1e-3);
  Vec4 border = block.GetVector("_BorderNorm");
  EXPECT_NEAR(border.x, 2.0f / 64, 1e-5);
  EXPECT_NEAR(border.y, 2.0f / 8, 1e-5);
  EXPECT_EQ(look->sprite->border(), (Vec4{2, 2, 2, 2}));
  auto shot = engine::Graphics::Screenshot("stretched_plank.png");
  EXPECT_TRUE(shot.ok()) << shot.error();
}

TEST_F(StretchedPropsAndBlastRingTest, ANuclearBlastSweepsARingAcrossTheScreen) {
  PhysicalBehaviour* bomb = SpawnAt(kNuclearBombId, {0, 1});
  ASSERT_NE(bomb, nullptr);
  engine.StepSeconds(1.5);
  ChooseFromMenu(At(bomb->transform()), "Activate");
  engine::GameObject* ring = nullptr;
  for (int frame = 0; frame < 60 * 8 && !ring; ++frame) {
    engine.StepFrame();
    ring = engine::GameObject::Find("Screen Ring");
  }
  ASSERT_NE(ring, nullptr) << "the blast's shockwave carries the screen ring";
  auto* driver = ring->GetComponent<game::ShockWaveShaderDriver>();
  ASSERT_NE(driver, nullptr);
  auto* director = ring->GetComponent<engine::PlayableDirector>();
  ASSERT_NE(director, nullptr);
  ASSERT_EQ(director->GetGenericBinding(director->playableAsset->tracks.front().get()), driver)
      << "the copy's track drives the copy's driver";

  engine.StepSeconds(0.4);
  float early = BlockOf(driver->TargetRenderer()).GetFloat("_WaveDistanceFromCenter");
  // Centred on the blast as the shaken camera sees it this frame.
  Vec4 centre = BlockOf(driver->TargetRenderer()).GetVector("_RingSpawnPosition");
  engine::Vec3 blast = game::CameraMovement::mainCamera->WorldToViewportPoint(ring->transform()->parent()->position());
  EXPECT_NEAR(centre.x, std::clamp(blast.x, 0.0f, 1.0f), 0.02f);
  EXPECT_NEAR(centre.y, std::clamp(blast.y, 0.0f, 1.0f), 0.02f);
  auto shot = engine::Graphics::Screenshot("nuclear_screen_ring.png");
  EXPECT_TRUE(shot.ok()) << shot.error();
  engine.StepSeconds(0.6);
  float later = BlockOf(driver->TargetRenderer()).GetFloat("_WaveDistanceFromCenter");
  EXPECT_GT(early, 0.0f) << "the ring is on the screen";
  EXPECT_GT(later, early + 0.3f) << "and grows";
}

}  // namespace
}  // namespace content
