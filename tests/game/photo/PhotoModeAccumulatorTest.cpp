/*
 * Feeds flat-coloured 8x8 frames into an exposure and reads the summed picture back from the GPU.
 * Begin fixes the frame count and trails amount, Accumulate draws one frame after another until
 * that count is reached, and Result hands out the picture so far, so the order of these calls
 * matters. Single and double buffering have to give the same colours.
 */
#include "PhotoModeGpuFixture.h"
#include "game/photo/PhotoModeAccumulator.h"
#include "game/photo/PhotoModeShaderLibrary.h"

namespace game::testing {
namespace {

using engine::Color;

class PhotoModeAccumulatorTest : public PhotoModeGpuFixture {
 protected:
  std::unique_ptr<PhotoModeAccumulator> Make(bool doubleBuffer) {
    return std::make_unique<PhotoModeAccumulator>(PhotoModeShaderLibrary::Find(PhotoModeShaderLibrary::Accumulate),
                                                  engine::Vec2Int{8, 8}, true, doubleBuffer);
  }
};

TEST_F(PhotoModeAccumulatorTest, FramesAverageIntoOneExposureAndAPartialOneIsBrightenedForPreview) {
  for (bool doubleBuffer : {false, true}) {
    auto acc = Make(doubleBuffer);
    acc->Begin(16, 0);
    auto frame = Filled({0.5f, 0.25f, 1, 1});
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(acc->Accumulate(frame.get()));
    Color partial = Pixel(*acc->Result());
    // With equal weights of 1/16, four frames leave 0.5 * 4/16 = 0.125 in red, so the
    // counterweight has to be near 4 to bring it back to 0.5.
    EXPECT_NEAR(partial.r * acc->PreviewCounterweight(), 0.5f, 0.01f) << doubleBuffer;
    for (int i = 4; i < 16; ++i) ASSERT_TRUE(acc->Accumulate(frame.get()));
    EXPECT_TRUE(acc->IsComplete());
    EXPECT_FALSE(acc->Accumulate(frame.get())) << "a 17th frame is refused";
    EXPECT_EQ(acc->AccumulatedFrames(), 16);
    Color full = Pixel(*acc->Result());
    EXPECT_NEAR(full.r, 0.5f, 0.01f) << doubleBuffer;
    EXPECT_NEAR(full.g, 0.25f, 0.01f) << doubleBuffer;
    EXPECT_NEAR(full.b, 1.0f, 0.01f) << doubleBuffer;
  }
}

TEST_F(PhotoModeAccumulatorTest, DoubleBufferingAlternatesTargetsAndNeverReadsWhatItWrites) {
  auto acc = Make(true);
  acc->Begin(4, 0);
  auto frame = Filled({1, 1, 1, 1});
  std::vector<engine::RenderTexture*> results;
  for (int i = 0; i < 4; ++i) {
    acc->Accumulate(frame.get());
    results.push_back(acc->Result().get());
    // The texture bound for reading must differ from the target just drawn, since sampling a
    // render target while writing to it gives undefined pixels.
    EXPECT_NE(acc->MaterialForTests()->GetTexture("_BackgroundTex").get(), results.back());
  }
  EXPECT_NE(results[0], results[1]);
  EXPECT_EQ(results[0], results[2]);
  EXPECT_NEAR(Pixel(*acc->Result()).r, 1.0f, 0.01f);
}

TEST_F(PhotoModeAccumulatorTest, BeginClampsItsInputsAndOneFrameIsDrawnAtFullWeightUntinted) {
  auto acc = Make(false);
  // Zero frames is raised to 1 and a trails amount of 2 is cut to 1. A single frame then carries
  // the whole exposure, hence the weight of 1 below.
  acc->Begin(0, 2);
  EXPECT_EQ(acc->TotalFrames(), 1);
  EXPECT_FLOAT_EQ(acc->TrailsAmount(), 1);
  auto frame = Filled({0.2f, 0.4f, 0.6f, 1});
  EXPECT_TRUE(acc->Accumulate(frame.get()));
  EXPECT_TRUE(acc->IsComplete());
  EXPECT_FLOAT_EQ(acc->MaterialForTests()->GetFloat("_Weight"), 1);
  EXPECT_EQ(acc->MaterialForTests()->GetColor("_SampleTint"), Color::white());
  EXPECT_NEAR(Pixel(*acc->Result()).g, 0.4f, 0.01f);
  EXPECT_FALSE(acc->Accumulate(nullptr));
}

TEST(PhotoModeAccumulatorShaderTest, AMissingShaderIsRefused) {
  EXPECT_THROW(PhotoModeAccumulator(nullptr, {8, 8}, true), std::invalid_argument);
}

}  // namespace
}  // namespace game::testing
