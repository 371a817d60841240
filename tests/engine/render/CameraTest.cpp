#include <gtest/gtest.h>

#include "engine/render/FramePacer.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderPipeline.h"
#include "tests/engine/render/SceneFixture.h"

namespace engine {
namespace {

using CameraDraw = SceneTest;

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << a << " vs " << b;
}

TEST_F(CameraDraw, PointConversionsMatchTheDrawnPicture) {
  camera->transform()->SetPosition({3, 1, -10});
  struct Case {
    Vec3 screen, world;
  } cases[] = {{{16, 16, 10}, {3, 1, 0}}, {{0, 0, 10}, {1, -1, 0}}, {{32, 32, 5}, {5, 3, -5}}, {{24, 8, 10}, {4, 0, 0}}};
  for (const Case& c : cases) {
    ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
    ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
  }
  ExpectNear(camera->ViewportToWorldPoint({1, 0.5f, 10}), {5, 1, 0});
  ExpectNear(camera->WorldToViewportPoint({3, 3, 0}), {0.5f, 1, 10});
  Ray ray = camera->ScreenPointToRay({16, 16, 0});
  ExpectNear(ray.direction, {0, 0, 1});
  ExpectNear(ray.GetPoint(10 - camera->nearClipPlane), {3, 1, 0});

  // A sprite at a world point shows at the screen point the camera gives for it.
  AddSprite(Solid(2, 2, Color::red()), {4, 0, 0});
  auto img = Draw();
  EXPECT_EQ(At(img, 24, 8), kRed);
  EXPECT_EQ(At(img, 16, 16), kBlack);
}

TEST_F(CameraDraw, RotatedCameraTurnsTheView) {
  camera->transform()->SetEulerAngles({0, 0, 90});
  // Turned 90 degrees counter-clockwise, the camera's right axis is world +y.
  ExpectNear(camera->WorldToScreenPoint({0, 1, 0}), {24, 16, 10});
  ExpectNear(camera->WorldToScreenPoint({1, 0, 0}), {16, 8, 10});
}

TEST_F(CameraDraw, ProjectionOverrideAndReset) {
  Vec3 before = camera->WorldToScreenPoint({1, 1, 0});
  camera->SetProjectionMatrix(Matrix4x4::Ortho(-4, 4, -4, 4, 0.3f, 1000));
  ExpectNear(camera->WorldToScreenPoint({1, 1, 0}), {20, 20, 10});
  camera->ResetProjectionMatrix();
  ExpectNear(camera->WorldToScreenPoint({1, 1, 0}), before);
  camera->SetAspect(2.0f);
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
  camera->ResetAspect();
  EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
}

TEST_F(CameraDraw, ClearModesAndBackground) {
  camera->backgroundColor = Color::blue();
  EXPECT_EQ(At(Draw(), 3, 3), kBlue);
  camera->backgroundColor = Color::green();
  camera->clearFlags = CameraClearFlags::Nothing;
  EXPECT_EQ(At(Draw(), 3, 3), kBlue);  // last picture kept
  camera->clearFlags = CameraClearFlags::SolidColor;
  EXPECT_EQ(At(Draw(), 3, 3), kGreen);
}

TEST_F(CameraDraw, ManualRenderMidFrameFeedsAnotherCamera) {
  // A hidden camera draws a red sprite into its own target; a sprite shows that target.
  auto monitorTarget = std::make_shared<RenderTexture>(8, 8);
  Camera* hidden = MakeCamera(monitorTarget, "Hidden");
  hidden->transform()->SetPosition({100, 0, -10});
  hidden->backgroundColor = Color::green();
  hidden->SetEnabled(false);
  AddSprite(Solid(8, 8, Color::red()), {100, 0, 0});
  hidden->Render();

  // Another picture shows what the hidden camera saw.
  auto blitTarget = std::make_shared<RenderTexture>(kSize, kSize);
  RenderPipeline::Blit(*monitorTarget, blitTarget.get());
  auto read = *Texture2D::Create(kSize, kSize);
  ASSERT_TRUE(read->ReadPixels(blitTarget.get(), {0, 0, kSize, kSize}, 0, 0).ok());
  EXPECT_EQ(At(read, 16, 16), kRed);   // the hidden camera's sprite, scaled up
  EXPECT_EQ(At(read, 1, 1), kGreen);   // its background around it
}

TEST_F(CameraDraw, CamerasDrawInDepthOrderOverTheSameTarget) {
  Camera* overlay = MakeCamera(target, "Overlay");
  overlay->clearFlags = CameraClearFlags::Nothing;
  overlay->depth = 5;
  overlay->cullingMask = 1 << 9;
  camera->cullingMask = ~(1 << 9);
  camera->depth = -1;
  SpriteRenderer* hud = AddSprite(Solid(8, 8, Color::blue()), {0, 0, 0});
  hud->gameObject()->SetLayer(9);
  SpriteRenderer* world = AddSprite(Solid(8, 8, Color::red()), {0, 0, 0});
  world->sortingOrder = 100;  // would win in one camera, but the overlay draws later
  auto cams = Camera::allCameras();
  ASSERT_EQ(cams.size(), 2u);
  EXPECT_EQ(cams[0], camera);
  Graphics::RenderAllCameras();
  auto img = *Texture2D::Create(kSize, kSize);
  ASSERT_TRUE(img->ReadPixels(target.get(), {0, 0, kSize, kSize}, 0, 0).ok());
  EXPECT_EQ(At(img, 16, 16), kBlue);
}

// Turns the picture upside down, to show a post pass ran and read its source.
class FlipPass : public RenderPass {
 public:
  FlipPass() { event = RenderPassEvent::PostProcessing; }
  int runs = 0;
  void Execute(CameraContext& ctx) override {
    ++runs;
    auto src = *Texture2D::Create(ctx.source->width(), ctx.source->height());
    src->ReadPixels(ctx.source, {0, 0, src->width(), src->height()}, 0, 0);
    auto flipped = *Texture2D::Create(src->width(), src->height());
    for (int y = 0; y < src->height(); ++y)
      for (int x = 0; x < src->width(); ++x) flipped->SetPixel(x, src->height() - 1 - y, src->GetPixel(x, y));
    flipped->Apply();
    RenderPipeline::Blit(*flipped, ctx.colorTarget);
  }
};

TEST_F(CameraDraw, PostPassesRunOnlyWithPostProcessingAndTheirRenderer) {
  AddSprite(Solid(8, 8, Color::red()), {0, 0, 0}, {0, 0});  // top-right quarter
  auto pass = std::make_shared<FlipPass>();
  RenderPipeline::AddPass(pass, 1);
  EXPECT_EQ(At(Draw(), 18, 18), kRed);
  camera->postProcessing = true;
  EXPECT_EQ(At(Draw(), 18, 18), kRed);  // renderer 0 has no such pass
  camera->rendererIndex = 1;
  auto img = Draw();
  RenderPipeline::RemovePass(pass);
  EXPECT_EQ(pass->runs, 1);
  EXPECT_EQ(At(img, 18, 18), kBlack);
  EXPECT_EQ(At(img, 18, 13), kRed);
}

TEST(FramePacerRule, SpacesFramesAndRestartsAfterAStall) {
  FramePacer p;
  EXPECT_EQ(p.WaitTime(0.0), 0.0);
  p.SetTargetFrameRate(50);  // 20 ms frames
  p.FramePresented(1.000);
  EXPECT_NEAR(p.WaitTime(1.005), 0.015, 1e-9);
  EXPECT_EQ(p.WaitTime(1.030), 0.0);
  p.FramePresented(1.021);  // 1 ms late: the next deadline stays on the grid
  EXPECT_NEAR(p.WaitTime(1.030), 0.010, 1e-9);
  p.FramePresented(1.500);  // long stall: no burst of catch-up frames
  EXPECT_NEAR(p.WaitTime(1.500), 0.020, 1e-9);
  p.SetTargetFrameRate(0);
  EXPECT_EQ(p.WaitTime(1.500), 0.0);
}

}  // namespace
}  // namespace engine
