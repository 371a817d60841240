/*
 * Pins down the arithmetic of photo mode with worked numbers: exposure frames and timing, picture
 * sizes and memory, device tiers, lens and pixel grid mapping, camera drags and sample jitter. The
 * functions are called directly with plain values and need no engine or graphics device. Many
 * cases sit on an edge, such as zero input, a limit just reached or a tie in rounding, because
 * callers depend on a usable result there. The last test joins the jitter functions with a real
 * projection matrix.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/render/Matrix4x4.h"
#include "game/photo/core/PhotoModeMath.h"

namespace game::testing {
namespace {

namespace M = PhotoModeMath;
using engine::Vec2;
using engine::Vec2Int;

TEST(PhotoModeMathTest, ExposureFramesAreCappedByTheCaptureTimeBudget) {
  struct Case {
    int requested;
    float maxSeconds;
    // The budget allows maxSeconds x 30 frames: 0.3 s gives 9 and 1.2 s gives 36. A budget of 0
    // means no cap, and the result never drops below one frame, even when 0 are requested.
    int expected;
  } cases[] = {{16, 2, 16}, {16, 0.3f, 9}, {16, 0, 16}, {0, 2, 1}, {100, 1.2f, 36}, {16, 1.0f / 30.0f, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(M::ResolveAccumulationFrames(c.requested, c.maxSeconds, 1.0f / 30.0f), c.expected)
        << c.requested << " frames, " << c.maxSeconds << " s";
}

TEST(PhotoModeMathTest, CaptureFramerateSpansTheShutterTimeAndRoundsTiesToEven) {
  // A single frame has nothing to spread over time, so the result is 0 and not 1 / 0.5 = 2.
  EXPECT_EQ(M::CaptureFramerate(1, 0.5f), 0);
  // The rate is frames divided by shutter seconds: 16 / 0.004 = 4000. At 1/1000 s that would be
  // 16000, above the upper limit of 10000.
  EXPECT_EQ(M::CaptureFramerate(16, M::Seconds(ShutterSpeed::_1_250)), 4000);
  EXPECT_EQ(M::CaptureFramerate(16, M::Seconds(ShutterSpeed::_1_1000)), 10000) << "clamped from 16000";
  EXPECT_EQ(M::CaptureFramerate(3, 2), 2) << "1.5 goes to the even neighbour";
  EXPECT_EQ(M::CaptureFramerate(16, M::Seconds(ShutterSpeed::_1_60)), 960);
  EXPECT_EQ(M::CaptureFramerate(16, M::Seconds(ShutterSpeed::Sec2)), 8);
}

TEST(PhotoModeMathTest, ShutterApertureAndExposureCompensation) {
  EXPECT_FLOAT_EQ(M::Seconds(ShutterSpeed::Sec2), 2);
  EXPECT_FLOAT_EQ(M::Seconds(ShutterSpeed::_1_250), 0.004f);
  // F5.6 at 1/60 s is the neutral point. Doubling the time to 1/30 s lets in twice the light,
  // which is one stop, hence 1 below.
  EXPECT_NEAR(M::PhysicalExposureCompensation(Aperture::F5_6, ShutterSpeed::_1_60), 0, 1e-4);
  EXPECT_NEAR(M::PhysicalExposureCompensation(Aperture::F5_6, ShutterSpeed::_1_30), 1, 1e-4) << "a slower shutter is brighter";
  EXPECT_FLOAT_EQ(M::DepthSimulationStrength(Aperture::F1_4), 1);
  EXPECT_FLOAT_EQ(M::DepthSimulationStrength(Aperture::F22), 0);
}

TEST(PhotoModeMathTest, PixelArtSizeGrowsTheScaleUntilTheLimitHolds) {
  EXPECT_EQ(M::ResolvePixelArtSize(1920, 1080, 1, 0), (Vec2Int{1920, 1080}));
  EXPECT_EQ(M::ResolvePixelArtSize(1920, 1080, 4, 0), (Vec2Int{480, 270}));
  // At scale 1 the 1920 side breaks the limit of 1000, so the scale grows to 2 and both sides are
  // halved together.
  EXPECT_EQ(M::ResolvePixelArtSize(1920, 1080, 1, 1000), (Vec2Int{960, 540}));
  // Empty input still yields a picture of 2 by 2, so no side can become zero.
  EXPECT_EQ(M::ResolvePixelArtSize(0, 1, 1, 0), (Vec2Int{2, 2}));
}

TEST(PhotoModeMathTest, CapturePlanDropsPrecisionThenHalvesToFitTheBudget) {
  PhotoModeCapturePlan fits = M::ResolveCapturePlan({1920, 1080}, true, false, 96, 320);
  EXPECT_EQ(fits.Size, (Vec2Int{1920, 1080}));
  EXPECT_TRUE(fits.HighPrecision);
  // 1920 x 1080 is 2073600 pixels, at 16 bytes each in high precision. That is about 32 MiB, well
  // within the budget of 96.
  EXPECT_EQ(fits.EstimatedBytes, 33177600);
  EXPECT_FALSE(fits.WasReduced);

  // In low precision a pixel costs 12 bytes, so the full size still needs 24883200 bytes against a
  // budget of 8388608, and one halving brings it to 6220800. High precision at half size would
  // take 8294400 and also fit, but once dropped it is not taken up again.
  PhotoModeCapturePlan tight = M::ResolveCapturePlan({1920, 1080}, true, false, 8, 320);
  EXPECT_EQ(tight.Size, (Vec2Int{960, 540}));
  EXPECT_FALSE(tight.HighPrecision);
  EXPECT_EQ(tight.EstimatedBytes, 6220800);
  EXPECT_TRUE(tight.WasReduced);
  EXPECT_EQ(M::EstimateCaptureBytes({960, 540}, false, false), 6220800);

  // The sides halve from 8000 down to 500: at 1000 the plan still needs 12000000 bytes, at 500
  // only 3000000. The minimum side of 4000 cannot stop this.
  PhotoModeCapturePlan huge = M::ResolveCapturePlan({8000, 8000}, false, false, 8, 4000);
  EXPECT_EQ(huge.Size, (Vec2Int{500, 500})) << "the budget wins over the minimum side";
  EXPECT_LE(huge.EstimatedBytes, 8 * 1048576);
}

TEST(PhotoModeMathTest, ExportUpscaleNeverPassesTheTarget) {
  // The factor is the largest whole number that keeps the width within 1920: 480 x 4 fits exactly,
  // while 700 x 3 = 2100 is too wide and leaves 2. For a width of 100 the cap of 8 applies before
  // the target is reached.
  EXPECT_EQ(M::ResolveExportUpscale({480, 270}, 1920, 8), 4);
  EXPECT_EQ(M::ResolveExportUpscale({1920, 1080}, 1920, 8), 1);
  EXPECT_EQ(M::ResolveExportUpscale({100, 50}, 1920, 8), 8);
  EXPECT_EQ(M::ResolveExportUpscale({700, 50}, 1920, 8), 2);
}

TEST(PhotoModeMathTest, DeviceTierFromMemoryAndProcessors) {
  struct Case {
    int system, graphics, processors;
    bool mobile;
    // A graphics memory of 0 counts as not known and does not pull the tier down: 6144 MB with 0
    // is Medium. Where it is known it can decide, as with 12000 MB and 1500 against 3000. With
    // nothing known at all the result is Low, not Potato.
    PhotoModeQualityTier expected;
  } cases[] = {
      {6144, 0, 8, true, PhotoModeQualityTier::Medium},  {4096, 0, 8, true, PhotoModeQualityTier::Low},
      {1500, 0, 8, true, PhotoModeQualityTier::Potato},  {32768, 8192, 16, false, PhotoModeQualityTier::Ultra},
      {8192, 2048, 8, true, PhotoModeQualityTier::High}, {16384, 1024, 4, false, PhotoModeQualityTier::Low},
      {0, 0, 8, false, PhotoModeQualityTier::Low}   ,    {12000, 1500, 8, false, PhotoModeQualityTier::Medium},
      {12000, 3000, 8, false, PhotoModeQualityTier::High},
  };
  for (const Case& c : cases)
    EXPECT_EQ(M::ResolveDeviceTier(c.system, c.graphics, c.processors, c.mobile), c.expected)
        << c.system << " MB, " << c.graphics << " MB, " << c.processors;
}

TEST(PhotoModeMathTest, LensDistortionKeepsTheCentreAndInvertsWithinTheSearchPrecision) {
  // Both signs and both ends of the strength are covered, since the inverse must hold for bulging
  // and for pinching lenses. Strength 0 is checked apart and must return the point exactly.
  for (float k : {-1.0f, -0.4f, 0.3f, 0.6f, 1.0f}) {
    EXPECT_EQ(M::DistortOutputUv({0.5f, 0.5f}, k), (Vec2{0.5f, 0.5f}));
    for (Vec2 p : {Vec2{0.1f, 0.2f}, Vec2{0.9f, 0.55f}, Vec2{0.5f, 0.95f}}) {
      Vec2 back = M::UndistortSourceUv(M::DistortOutputUv(p, k), k);
      EXPECT_NEAR(back.x, p.x, 1e-4) << k;
      EXPECT_NEAR(back.y, p.y, 1e-4) << k;
    }
  }
  EXPECT_EQ(M::DistortOutputUv({0.2f, 0.3f}, 0), (Vec2{0.2f, 0.3f}));
}

TEST(PhotoModeMathTest, PixelGridSnapsPositionsAndSizes) {
  // 1.03 / 0.05 = 20.6 rounds to 21 steps, which is 1.05. A step of 0 leaves the position alone
  // instead of dividing by it.
  EXPECT_NEAR(M::SnapToPixelGrid({1.03f, 0}, 0.05f).x, 1.05f, 1e-5);
  EXPECT_EQ(M::SnapToPixelGrid({1.03f, 2}, 0), (Vec2{1.03f, 2}));
  // 360 pixels over a size of 10 at 16 pixels per unit: 1.125 photo pixels per sprite pixel, kept at 1.
  EXPECT_FLOAT_EQ(M::SnapOrthographicSizeToPixelGrid(10, 360, 16), 11.25f);
  // Here 360 / 60 / 16 = 0.375 photo pixels fall on a sprite pixel. No whole number of at least 1
  // is near, so the size stays as it is.
  EXPECT_FLOAT_EQ(M::SnapOrthographicSizeToPixelGrid(30, 360, 16), 30) << "below one photo pixel per sprite pixel";
}

TEST(PhotoModeMathTest, DragMovesTheCameraAgainstTheFingerAlsoWhenRolled) {
  // A size of 10 shows 20 units over 1000 pixels, so 100 pixels are 2 units, negated because the
  // camera moves against the finger. A roll of 90 degrees turns that -2,0 into 0,-2.
  Vec2 flat = M::ScreenDragToCameraDelta({100, 0}, 10, 1000, 0);
  EXPECT_NEAR(flat.x, -2, 1e-5);
  Vec2 rolled = M::ScreenDragToCameraDelta({100, 0}, 10, 1000, 90);
  EXPECT_NEAR(rolled.x, 0, 1e-5);
  EXPECT_NEAR(rolled.y, -2, 1e-5);
  // The range includes -180 but not 180, so each direction has a single value: 180 and 540 both
  // end at -180.
  EXPECT_FLOAT_EQ(M::Normalize180(180), -180);
  EXPECT_FLOAT_EQ(M::Normalize180(-190), 170);
  EXPECT_FLOAT_EQ(M::Normalize180(540), -180);
}

TEST(PhotoModeMathTest, JitterAndTrailTint) {
  EXPECT_FLOAT_EQ(M::Halton(1, 2), 0.5f);
  EXPECT_FLOAT_EQ(M::Halton(3, 2), 0.75f);
  EXPECT_FLOAT_EQ(M::Halton(0, 2), 0);
  // Sample 0 uses Halton index 1, since index 0 would give 0 on both axes. The values are shifted
  // by -0.5 to centre them on the pixel. For INT_MAX the next index does not exist, and the result
  // is that of index 0.
  EXPECT_EQ(M::SampleJitter(0), (Vec2{0, 1.0f / 3.0f - 0.5f}));
  EXPECT_EQ(M::SampleJitter(INT_MAX), (Vec2{-0.5f, -0.5f}));
  engine::Matrix4x4 jittered = M::ApplyJitter({}, {0.5f, -0.25f}, 100, 50);
  // Clip space is 2 wide, so half a pixel of 100 is 2 x 0.5 / 100 = 0.01. Vertically it is 2 x
  // -0.25 / 50 = -0.01.
  EXPECT_FLOAT_EQ(jittered.at(0, 3), 0.01f);
  EXPECT_FLOAT_EQ(jittered.at(1, 3), -0.01f);
  EXPECT_FLOAT_EQ(jittered.at(0, 2), 0) << "an orthographic view has no depth to scale the shift";
  EXPECT_EQ(M::ApplyJitter({}, {0.5f, 0.5f}, 0, 50), engine::Matrix4x4{});

  // Red rises from 0.25 to 1.75 over the exposure while blue falls by the same amount, so the two
  // ends average to white. A single frame has no course over time and stays white.
  EXPECT_EQ(M::TemporalTrailTint(0, 16, 1), (engine::Color{0.25f, 1, 1.75f, 1})) << "early frames lean blue";
  EXPECT_EQ(M::TemporalTrailTint(15, 16, 1), (engine::Color{1.75f, 1, 0.25f, 1}));
  EXPECT_EQ(M::TemporalTrailTint(0, 1, 1), engine::Color::white());
  // With 4 of 16 frames gathered the sum is scaled by 16 / 4 = 4. Before the first frame the
  // factor is 1, which avoids dividing by zero.
  EXPECT_FLOAT_EQ(M::PreviewCounterweight(4, 16), 4);
  EXPECT_FLOAT_EQ(M::PreviewCounterweight(0, 16), 1);
}

TEST(PhotoModeMathTest, ViewfinderMappingMapsScreenToPhotoAndBack) {
  PhotoModeViewfinderMapping m({100, 50, 800, 400}, {0.25f, 0, 0.5f, 1}, 0);
  Vec2 uv;
  EXPECT_TRUE(m.TryScreenToOutputUv({500, 250}, uv));
  // 500 lies halfway across the rectangle, (500 - 100) / 800 = 0.5, and the view starts at 0.25
  // with width 0.5, so u is 0.25 + 0.5 x 0.5 = 0.5.
  EXPECT_EQ(uv, (Vec2{0.5f, 0.5f}));
  EXPECT_TRUE(m.TryScreenToOutputUv({900, 450}, uv)) << "edges count as inside";
  EXPECT_EQ(uv, (Vec2{0.75f, 1}));
  EXPECT_FALSE(m.TryScreenToSourceUv({99, 250}, uv));
  // On failure the output is reset to zero and does not keep the value of the call before.
  EXPECT_EQ(uv, Vec2{});
  EXPECT_EQ(m.SourceUvToScreen({0.75f, 1}), (Vec2{900, 450}));
  EXPECT_EQ(m.SourceUvToScreen({1, 0.5f}), (Vec2{1300, 250})) << "outside the view maps outside the rectangle";

  // Rectangles too thin to divide by are replaced, the screen one by the fallback size and the
  // view by the whole picture. The distortion of 3 is clamped to 1.
  PhotoModeViewfinderMapping degenerate({0, 0, 0.01f, 10}, {0, 0, 1e-6f, 1}, 3, {1920, 1080});
  EXPECT_EQ(degenerate.ScreenRect(), (engine::Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(degenerate.UvRect(), (engine::Rect{0, 0, 1, 1}));
  EXPECT_FLOAT_EQ(degenerate.LensDistortion(), 1);
}

}  // namespace
}  // namespace game::testing

namespace game::testing {
namespace {

// The sandbox draws sprites at several depths through an orthographic camera: over a
// 32-sample Ultra exposure every point, whatever its depth, stays within one pixel of where
// the unjittered camera puts it, so a one-pixel line blurs by less than a pixel.
TEST(PhotoModeJitterTest, AThirtyTwoSampleOrthographicExposureMovesEveryPointLessThanAPixel) {
  namespace M = PhotoModeMath;
  constexpr int kWidth = 1280, kHeight = 720;
  engine::Matrix4x4 ortho = engine::Matrix4x4::Ortho(-8.9f, 8.9f, -5, 5, 0.3f, 1000);
  auto toPixels = [&](const engine::Matrix4x4& projection, engine::Vec3 point) {
    engine::Vec3 ndc = projection.MultiplyPoint(point);
    return engine::Vec2{(ndc.x + 1) * 0.5f * kWidth, (ndc.y + 1) * 0.5f * kHeight};
  };
  float widest = 0;
  for (float depth : {-1.0f, -10.0f, -200.0f}) {
    // The depths run from near the front plane to far behind. A shift that scaled with depth would
    // stay small at one of them and pass the limit at another.
    engine::Vec3 point{1.25f, -0.5f, depth};
    engine::Vec2 still = toPixels(ortho, point);
    for (int sample = 0; sample < 32; ++sample) {
      engine::Vec2 moved = toPixels(M::ApplyJitter(ortho, M::SampleJitter(sample), kWidth, kHeight), point);
      widest = std::max({widest, std::abs(moved.x - still.x), std::abs(moved.y - still.y)});
    }
  }
  // Jitter reaches at most half a pixel to either side of the centre, and the small extra allows
  // for float rounding. The lower bound below keeps the test from passing when nothing is shifted.
  EXPECT_LE(widest, 0.5f + 1e-3f);
  EXPECT_GT(widest, 0.1f) << "the samples do move";
}

}  // namespace
}  // namespace game::testing
