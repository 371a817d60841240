/*
 * Checks how volume settings are blended and what they do to a picture. Blending tests put
 * overrides into volume profiles, update a VolumeStack at a point and read the resulting
 * components, without drawing. Drawing tests set the same overrides on one global volume, render
 * through a post-processed camera and compare pixels with a plain picture or with expected levels.
 * The last test covers the global render scale, which has to be put back to 1 afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Bloom.h"
#include "engine/render/ChromaticAberration.h"
#include "engine/render/ColorAdjustments.h"
#include "engine/render/FilmGrain.h"
#include "engine/render/LensDistortion.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Tonemapping.h"
#include "engine/render/Vignette.h"
#include "engine/render/Volume.h"
#include "engine/render/VolumeProfile.h"
#include "engine/render/VolumeStack.h"
#include "engine/render/WhiteBalance.h"
#include "tests/engine/render/SceneFixture.h"

namespace engine {
namespace {

Volume* AddVolume(float priority, float weight = 1.0f, const std::string& name = "Volume") {
  auto* v = GameObject::Create(name)->AddComponent<Volume>();
  v->priority = priority;
  v->weight = weight;
  // Each volume gets an empty profile of its own, so an override added to one does not show up in
  // another.
  v->SetSharedProfile(std::make_shared<VolumeProfile>());
  return v;
}

struct VolumeBlend : ::testing::Test {
  TestEngine engine;
  VolumeStack stack;
  // Blends again at the origin on each call. Components read from the stack hold the result of the
  // latest Update, so a changed volume shows only after another one; tests that read a second
  // property rely on the call just made.
  float Intensity() {
    stack.Update({0, 0});
    return stack.GetComponent<Vignette>()->intensity;
  }
};

TEST_F(VolumeBlend, PriorityWeightOverridesAndActiveFlags) {
  EXPECT_FLOAT_EQ(Intensity(), 0.0f);  // defaults with no volume
  Volume* low = AddVolume(0);
  Volume* high = AddVolume(1, 1.0f);
  low->profile()->Add<Vignette>()->intensity.Override(0.5f);
  Vignette* top = high->profile()->Add<Vignette>();
  // Setting the value alone leaves overrideState off, so the blend passes over it while the
  // smoothness of the same component still counts.
  top->intensity.value = 0.9f;  // not overridden: the lower volume's value stays
  top->smoothness.Override(0.6f);
  EXPECT_FLOAT_EQ(Intensity(), 0.5f);
  EXPECT_FLOAT_EQ(stack.GetComponent<Vignette>()->smoothness, 0.6f);

  top->intensity.overrideState = true;
  high->weight = 0.5f;
  // 0.5 + (0.9 - 0.5) * 0.5 = 0.7.
  EXPECT_FLOAT_EQ(Intensity(), 0.7f);  // halfway from 0.5 to 0.9
  high->profile()->Add<Tonemapping>()->mode.Override(TonemappingMode::ACES);
  stack.Update({0, 0});
  EXPECT_EQ(stack.GetComponent<Tonemapping>()->mode.value, TonemappingMode::ACES);  // modes switch at any weight

  top->active = false;
  // An inactive component is skipped as a whole, which leaves the lower volume's 0.5.
  EXPECT_FLOAT_EQ(Intensity(), 0.5f);
  top->active = true;
  high->priority = -1;  // now blended first, under the other
  // The half-weight volume first takes the default 0 to 0.45, then the other one at full weight
  // replaces that with 0.5.
  EXPECT_FLOAT_EQ(Intensity(), 0.5f);
  low->SetEnabled(false);
  // With the other volume disabled, what remains is half of 0.9 over the default 0.
  EXPECT_FLOAT_EQ(Intensity(), 0.45f);
  high->weight = std::nanf("");
  // A weight that is not a number counts as no weight, so the default comes back.
  EXPECT_FLOAT_EQ(Intensity(), 0.0f);
}

TEST_F(VolumeBlend, LocalVolumesCountInsideTheirColliderAndProfilesCopyOnWrite) {
  Volume* local = AddVolume(0);
  local->isGlobal = false;
  local->transform()->SetPosition({10, 0, 0});
  // Spans x from 9 to 11: the origin used by Intensity lies outside, and the point 10.5 used below
  // lies inside.
  local->gameObject()->AddComponent<BoxCollider2D>()->SetSize({2, 2});
  auto shared = std::make_shared<VolumeProfile>();
  shared->Add<Vignette>()->intensity.Override(0.3f);
  local->SetSharedProfile(shared);
  EXPECT_FLOAT_EQ(Intensity(), 0.0f);
  stack.Update({10.5f, 0});
  EXPECT_FLOAT_EQ(stack.GetComponent<Vignette>()->intensity, 0.3f);

  // Asking for profile() gives the volume a private copy, so the override goes there and the
  // shared profile keeps 0.3 for its other users.
  local->profile()->Get<Vignette>()->intensity.Override(0.8f);  // the volume's own copy
  EXPECT_FLOAT_EQ(shared->Get<Vignette>()->intensity, 0.3f);
  stack.Update({10.5f, 0});
  EXPECT_FLOAT_EQ(stack.GetComponent<Vignette>()->intensity, 0.8f);
  VolumeProfile copy = *local->profile();
  // A copied profile has its own component list, so removing from it leaves the source untouched.
  copy.Remove<Vignette>();
  EXPECT_TRUE(local->profile()->Has<Vignette>());
}

// Drawing through a post-processed camera over a plain background.
class PostDraw : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so it has to be checked here
    // before the camera is used.
    if (IsSkipped()) return;
    camera->postProcessing = true;
    volume = AddVolume(0);
  }
  // Looked up on each call, so it still gives the right profile after a test has replaced it.
  VolumeProfile& profile() { return *volume->profile(); }
  std::shared_ptr<Texture2D> DrawOver(Color background) {
    // The colour stays on the camera, so later plain Draw calls use the same background.
    camera->backgroundColor = background;
    return Draw();
  }
  Volume* volume = nullptr;
};

TEST_F(PostDraw, VignetteDarkensTheCorners) {
  profile().Add<Vignette>()->intensity.Override(0.5f);
  auto img = DrawOver(Color::gray());
  Color32 centre = At(img, 16, 16), corner = At(img, 0, 0), edge = At(img, 0, 16);
  EXPECT_NEAR(centre.r, 128, 2);
  EXPECT_LT(corner.r, 90);
  // The darkening grows with distance from the centre: the corner is farthest, the middle of a
  // side lies between.
  EXPECT_LT(corner.r, edge.r);
  EXPECT_LT(edge.r, centre.r);
  // Either switching the camera flag off or giving the volume zero weight must bring the corner
  // back to plain grey, 0.5 * 255 or about 128.
  camera->postProcessing = false;
  EXPECT_NEAR(At(Draw(), 0, 0).r, 128, 1);
  camera->postProcessing = true;
  volume->weight = 0.0f;
  EXPECT_NEAR(At(Draw(), 0, 0).r, 128, 1);
}

TEST_F(PostDraw, ColourEffectsAndTonemapping) {
  // Expected levels are 8-bit. One stop of exposure doubles 0.25 to 0.5, which is 128; pure red
  // without saturation keeps its luminance, 0.2126 * 255 or about 54.
  struct Case {
    const char* name;
    Color input;
    std::function<void(VolumeProfile&)> setup;
    Color32 expect;
  } cases[] = {
      {"nothing overridden", Color::gray(), [](VolumeProfile&) {}, {128, 128, 128, 255}},
      {"exposure +1", {0.25f, 0.25f, 0.25f}, [](VolumeProfile& p) { p.Add<ColorAdjustments>()->postExposure.Override(1); }, {128, 128, 128, 255}},
      {"saturation -100", Color::red(), [](VolumeProfile& p) { p.Add<ColorAdjustments>()->saturation.Override(-100); }, {54, 54, 54, 255}},
      {"contrast +100", {0.75f, 0.75f, 0.75f}, [](VolumeProfile& p) { p.Add<ColorAdjustments>()->contrast.Override(100); }, {255, 255, 255, 255}},
      {"colour filter", Color::white(), [](VolumeProfile& p) { p.Add<ColorAdjustments>()->colorFilter.Override(Color::red()); }, {255, 0, 0, 255}},
      {"hue shift 120", Color::red(), [](VolumeProfile& p) { p.Add<ColorAdjustments>()->hueShift.Override(120); }, {0, 255, 0, 255}},
      {"warm white balance", Color::gray(), [](VolumeProfile& p) { p.Add<WhiteBalance>()->temperature.Override(100); }, {159, 122, 86, 255}},
      {"neutral keeps mid-tones", Color::gray(), [](VolumeProfile& p) { p.Add<Tonemapping>()->mode.Override(TonemappingMode::Neutral); }, {128, 128, 128, 255}},
      {"neutral rolls off white", Color::white(), [](VolumeProfile& p) { p.Add<Tonemapping>()->mode.Override(TonemappingMode::Neutral); }, {217, 217, 217, 255}},
      {"ACES lifts grey", Color::gray(), [](VolumeProfile& p) { p.Add<Tonemapping>()->mode.Override(TonemappingMode::ACES); }, {157, 157, 157, 255}},
      {"ACES on white", Color::white(), [](VolumeProfile& p) { p.Add<Tonemapping>()->mode.Override(TonemappingMode::ACES); }, {205, 205, 205, 255}},
  };
  for (const Case& c : cases) {
    // A new profile per case keeps one effect from leaking into the next.
    auto fresh = std::make_shared<VolumeProfile>();
    c.setup(*fresh);
    volume->SetSharedProfile(fresh);
    Color32 got = At(DrawOver(c.input), 16, 16);
    EXPECT_NEAR(got.r, c.expect.r, 3) << c.name;
    EXPECT_NEAR(got.g, c.expect.g, 3) << c.name;
    EXPECT_NEAR(got.b, c.expect.b, 3) << c.name;
  }
}

TEST_F(PostDraw, BloomGrainAberrationAndDistortion) {
  camera->backgroundColor = Color::black();
  AddSprite(Solid(16, 16, Color::white()), {0, 0, 0});  // pixels 8..23
  // The baseline: pixels 5 and 7 lie just outside the square and are black, so any light found
  // there later comes from an effect.
  auto plain = Draw();
  EXPECT_EQ(At(plain, 5, 16), kBlack);
  EXPECT_EQ(At(plain, 7, 16), kBlack);

  Bloom* bloom = profile().Add<Bloom>();
  bloom->intensity.Override(1.0f);
  bloom->threshold.Override(0.5f);
  EXPECT_GT(At(Draw(), 5, 16).r, 3);  // glow beyond the square
  // Each effect is switched off before the next is added, so each one is judged alone.
  bloom->active = false;

  profile().Add<ChromaticAberration>()->intensity.Override(1.0f);
  auto split = Draw();
  bool fringe = false;
  // The scene is black and white, where red equals blue in every pixel. A difference means the
  // channels were shifted apart.
  for (int x = 0; x < kSize; ++x) fringe |= At(split, x, 16).r != At(split, x, 16).b;
  EXPECT_TRUE(fringe);
  profile().Get<ChromaticAberration>()->active = false;

  profile().Add<LensDistortion>()->intensity.Override(1.0f);
  EXPECT_GT(At(Draw(), 7, 16).r, 200);  // the bulge widens the square
  profile().Get<LensDistortion>()->active = false;

  profile().Add<FilmGrain>()->intensity.Override(1.0f);
  auto grainy = DrawOver(Color::gray());
  int differ = 0, sum = 0;
  for (int x = 0; x < kSize; ++x) {
    // Row 2 lies outside the white square, so it shows the grey background and the grain alone.
    int v = At(grainy, x, 2).r;
    differ += std::abs(v - 128) > 3;
    sum += v;
  }
  EXPECT_GT(differ, 8);
  // Grain must brighten as well as darken: many pixels differ, yet the row's average stays near
  // the background.
  EXPECT_NEAR(sum / kSize, 128, 25);
}

TEST_F(PostDraw, OutOfRangeSettingsAreBroughtIntoRange) {
  // All the bad values are active together, so one draw has to cope with NaN, infinity, a
  // negative, a huge number and a zero scale.
  auto& ca = *profile().Add<ColorAdjustments>();
  ca.postExposure.Override(std::nanf(""));
  ca.contrast.Override(1e9f);
  profile().Add<Vignette>()->intensity.Override(-3.0f);
  profile().Add<Bloom>()->intensity.Override(std::numeric_limits<float>::infinity());
  profile().Add<LensDistortion>()->scale.Override(0.0f);
  auto img = DrawOver(Color::gray());
  Color32 c = At(img, 16, 16);
  // Accepts the unchanged mid-grey or either end of the range; any other level fails.
  EXPECT_TRUE(c.r == 0 || c.r == 255 || c.r == 128) << int(c.r);  // contrast 100 at most
}

using RenderScale = SceneTest;

TEST_F(RenderScale, CamerasDrawSmallerAndStretchOverTheirTarget) {
  AddSprite(Solid(8, 8, Color::red()), {0, 0, 0});  // pixels 12..19
  EXPECT_EQ(At(Draw(), 11, 16), kBlack);
  RenderPipeline::SetRenderScale(0.5f);
  auto soft = Draw();
  // The scale is static and would affect later draws, so it is restored before the checks.
  RenderPipeline::SetRenderScale(1.0f);
  EXPECT_EQ(At(soft, 16, 16), kRed);
  EXPECT_EQ(At(soft, 2, 2), kBlack);
  // A half-resolution texel covers two pixels. Pixel 11 has its centre at 5.75 texels, between the
  // black centre at 5.5 and the red one at 6.5, so linear filtering gives 0.25 * 255, about 64.
  // The limits leave room around that.
  int edge = At(soft, 11, 16).r;  // a quarter into the first half-resolution texel
  EXPECT_GT(edge, 20);
  EXPECT_LT(edge, 120);
  RenderPipeline::SetRenderScale(std::nanf(""));
  EXPECT_FLOAT_EQ(RenderPipeline::renderScale(), 1.0f);
  // Zero is raised to the smallest scale, 0.1, so a camera never draws into an empty target.
  RenderPipeline::SetRenderScale(0.0f);
  EXPECT_FLOAT_EQ(RenderPipeline::renderScale(), 0.1f);
  RenderPipeline::SetRenderScale(1.0f);
}

}  // namespace
}  // namespace engine
