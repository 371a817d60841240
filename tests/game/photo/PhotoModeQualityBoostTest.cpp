/*
 * Checks that a capture raises the render scale and the light buffer scale and that the earlier
 * values return, whether the capture is ended or the boost is destroyed in the middle of it. The
 * scales and the potato flag are global, so tests set them before making a boost and the fixture
 * resets them afterwards.
 */
#include <gtest/gtest.h>

#include "engine/render/Light2D.h"
#include "engine/render/RenderPipeline.h"
#include "engine/testing/TestEngine.h"
#include "game/core/GraphicsQualityManager.h"
#include "game/photo/PhotoModeQualityBoost.h"

namespace game::testing {
namespace {

class PhotoModeQualityBoostTest : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::RenderPipeline::SetRenderScale(1);
    engine::Light2D::SetLightBufferScale(1);
    GraphicsQualityManager::isPotato = false;
  }
  engine::TestEngine engine;
};

TEST_F(PhotoModeQualityBoostTest, ACaptureRaisesWhatTheTierAsksForAndPutsItBack) {
  // The second case shows the tolerance: a light scale of 0.9995 already counts as full, so
  // nothing is applied. Each applied part adds its name and a trailing space to the summary.
  struct Case {
    float renderScale, lightScale;
    bool forceRender, boostLight;
    const char* summary;
  } cases[] = {{0.75f, 1, true, true, "renderScale "},
               {1, 0.9995f, true, true, "none"},
               {0.5f, 0.5f, false, true, "lightBuffer "},
               {0.5f, 0.5f, true, true, "renderScale lightBuffer "}};
  for (const Case& c : cases) {
    engine::RenderPipeline::SetRenderScale(c.renderScale);
    engine::Light2D::SetLightBufferScale(c.lightScale);
    PhotoModeTierProfile tier;
    tier.forceFullRenderScale = c.forceRender;
    tier.boostLightTextureScale = c.boostLight;
    PhotoModeQualityBoost boost(&tier);
    EXPECT_EQ(boost.AppliedSummary(), "none");
    boost.BeginCapture();
    EXPECT_EQ(boost.AppliedSummary(), c.summary);
    if (c.forceRender) EXPECT_FLOAT_EQ(engine::RenderPipeline::renderScale(), 1);
    boost.EndCapture();
    EXPECT_FLOAT_EQ(engine::RenderPipeline::renderScale(), c.renderScale) << c.summary;
    EXPECT_FLOAT_EQ(engine::Light2D::lightBufferScale(), c.lightScale) << c.summary;
  }
}

TEST_F(PhotoModeQualityBoostTest, TheVisitRunsAtFullQualityAndLeavingMidCaptureRestoresEverything) {
  GraphicsQualityManager::isPotato = true;
  engine::RenderPipeline::SetRenderScale(0.5f);
  {
    // A null profile still raises the render scale, and constructing the boost is enough to switch
    // potato mode off.
    PhotoModeQualityBoost boost(nullptr);
    EXPECT_FALSE(GraphicsQualityManager::IsPotato());
    boost.BeginCapture();
    // The second call must not record the raised scale of 1 as the one to restore, or leaving the
    // scope would not bring back 0.5.
    boost.BeginCapture();
    EXPECT_FLOAT_EQ(engine::RenderPipeline::renderScale(), 1);
  }
  EXPECT_FLOAT_EQ(engine::RenderPipeline::renderScale(), 0.5f);
  EXPECT_TRUE(GraphicsQualityManager::IsPotato()) << "the player's own mode returns";
}

}  // namespace
}  // namespace game::testing
