/*
 * Makes sure that neutral post-processing effects cost no extra pass and that moving any one of
 * them turns the pass on. The fixture draws a colour ramp through a post-processed camera and
 * keeps the volume's profile, which the tests edit between draws. ChangesPicture gives the pass's
 * own decision; the tests compare it with what the draw really did, seen in the render texture
 * pool and in the pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "engine/render/ColorAdjustments.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/Tonemapping.h"
#include "engine/render/Vignette.h"
#include "engine/render/Volume.h"
#include "engine/render/VolumeProfile.h"
#include "tests/engine/render/SceneFixture.h"

namespace engine {
namespace {

// A post-processed camera over a colour ramp, with a volume whose effects are all listed
// but left at their neutral values, as a play scene's volume is until an option or a
// stun moves one.
class NeutralPostProcess : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (IsSkipped()) return;
    auto ramp = *Texture2D::Create(kSize, kSize);
    // The ramp has one texel per pixel, so point filtering keeps neighbouring colours from mixing.
    ramp->SetFilterMode(FilterMode::Point);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        ramp->SetPixel(x, y, Color(x / float(kSize - 1), y / float(kSize - 1), ((x * 7 + y * 3) % 32) / 31.0f, 1));
    ramp->Apply();
    AddSprite(ramp, {0, 0, 0});
    camera->postProcessing = true;
    auto* volume = GameObject::Create("Volume")->AddComponent<Volume>();
    volume->SetSharedProfile(std::make_shared<VolumeProfile>());
    profile = volume->profile();
    Neutral();
  }
  // Also called between cases, when the effects are already in the profile. It must write each
  // value that a case moves, or one case would leak into the next.
  void Neutral() {
    Tonemapping* tonemapping = profile->Add<Tonemapping>();
    tonemapping->active = false;
    tonemapping->mode.Override(TonemappingMode::None);
    profile->Add<Vignette>()->intensity.Override(0.0f);
    auto* grading = profile->Add<ColorAdjustments>();
    grading->postExposure.Override(0.0f);
    grading->saturation.Override(0.0f);
    grading->hueShift.Override(0.0f);
    grading->colorFilter.Override(Color::white());
  }
  // Draws and tells whether the drawing went through a temporary target.
  std::shared_ptr<Texture2D> DrawCounting(bool& throughTemporary) {
    // Once the pool is empty, a target found in it after the draw must have been used and handed
    // back by that draw.
    RenderTexture::ClearPool();
    auto out = Draw();
    throughTemporary = RenderTexture::pooledCount() > 0;
    return out;
  }
  VolumeProfile* profile = nullptr;
};

TEST_F(NeutralPostProcess, DrawsStraightToTheTargetWithThePictureTheEffectPassWouldGive) {
  // Starts as true so that the check below fails if DrawCounting does not write it.
  bool temporary = true;
  auto straight = DrawCounting(temporary);
  EXPECT_FALSE(temporary) << "nothing in force: no effect pass and no temporary target";
  EXPECT_FALSE(PostProcessPass::instance()->ChangesPicture(*camera));

  // An exposure too small to show still runs the effect pass: its picture is the same.
  profile->Get<ColorAdjustments>()->postExposure.Override(1e-5f);
  EXPECT_TRUE(PostProcessPass::instance()->ChangesPicture(*camera));
  auto passed = DrawCounting(temporary);
  EXPECT_TRUE(temporary);
  int worst = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      Color32 a = At(straight, x, y), b = At(passed, x, y);
      // The largest difference over all pixels and channels, alpha included, is kept.
      worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
    }
  // One step of 255 is left for rounding on the extra trip through the temporary target.
  EXPECT_LE(worst, 1);
}

TEST_F(NeutralPostProcess, AnyEffectMovedFromNeutralTurnsThePassOn) {
  struct Case {
    const char* name;
    std::function<void()> set;
  };
  // The setters look up their effect when they are called, after Neutral() has added it, so they
  // hold no pointer from an earlier round.
  const Case cases[] = {
      {"vignette", [&] { profile->Get<Vignette>()->intensity.Override(0.3f); }},
      {"tonemapping switched on",
       [&] {
         profile->Get<Tonemapping>()->active = true;
         profile->Get<Tonemapping>()->mode.Override(TonemappingMode::ACES);
       }},
      {"saturation", [&] { profile->Get<ColorAdjustments>()->saturation.Override(-50.0f); }},
      {"hue", [&] { profile->Get<ColorAdjustments>()->hueShift.Override(90.0f); }},
      {"colour filter", [&] { profile->Get<ColorAdjustments>()->colorFilter.Override(Color(1, 0.5f, 1, 1)); }},
  };
  for (const Case& c : cases) {
    Neutral();
    ASSERT_FALSE(PostProcessPass::instance()->ChangesPicture(*camera)) << c.name;
    auto before = Draw();
    c.set();
    EXPECT_TRUE(PostProcessPass::instance()->ChangesPicture(*camera)) << c.name;
    auto after = Draw();
    // Both loops stop at the first pixel that differs. This backs up ChangesPicture: the effect
    // must reach the picture, not just switch the pass on.
    bool differs = false;
    for (int y = 0; y < kSize && !differs; ++y)
      for (int x = 0; x < kSize && !differs; ++x) differs = !(At(before, x, y) == At(after, x, y));
    EXPECT_TRUE(differs) << c.name << " shows";
  }
}

}  // namespace
}  // namespace engine
