/*
 * Checks what a camera sees once photo mode's volume is blended with the map's own volumes. The
 * tests set values on the post effects object, switch its phase, and then read the blended result
 * instead of the object's own fields. Phase decides which values get through: stand-by shows the
 * map untouched, framing previews the settings, capturing leaves out exposure and lookup table,
 * and review leaves out the optics. The map's settings are read when the object is made, so a map
 * volume has to be added before that.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/render/VolumeStack.h"
#include "engine/testing/TestEngine.h"
#include "game/photo/PhotoModeConfigSO.h"
#include "game/photo/PhotoModePostFx.h"

namespace game::testing {
namespace {

using engine::Color;

class PhotoModePostFxTest : public ::testing::Test {
 protected:
  // A map volume with its own grade, lens and panini settings.
  void AddMapVolume() {
    auto* go = engine::GameObject::Create("Map Volume");
    auto* volume = go->AddComponent<engine::Volume>();
    auto profile = std::make_shared<engine::VolumeProfile>();
    profile->Add<engine::ColorAdjustments>()->saturation.Override(25);
    profile->Add<engine::Vignette>()->intensity.Override(0.3f);
    profile->Add<engine::Bloom>()->intensity.Override(2);
    profile->Add<engine::PaniniProjection>()->distance.Override(0.5f);
    // Each map value differs from the neutral one, so a check can tell the map showing through
    // from an effect that is pinned to neutral.
    auto* lookup = profile->Add<engine::ColorLookup>();
    lookup->texture.Override(mapLut);
    lookup->contribution.Override(0.7f);
    volume->SetSharedProfile(profile);
  }
  std::unique_ptr<PhotoModePostFx> Make() {
    host = engine::GameObject::Create("[PhotoModeRig]");
    return std::make_unique<PhotoModePostFx>(host, &config, nullptr, host->transform(), -1);
  }
  // What a camera sees with every volume blended.
  template <typename T>
  static T Seen() {
    // A new stack on every call keeps earlier blends out of the result. The component is returned
    // by value because the stack is gone when the function ends.
    engine::VolumeStack stack;
    stack.Update({0, 0});
    return *stack.GetComponent<T>();
  }

  // Members are built in this order and destroyed in reverse, so the engine exists before the
  // texture is made and outlives it.
  engine::TestEngine engine;
  PhotoModeConfigSO config;
  engine::GameObject* host = nullptr;
  std::shared_ptr<engine::Texture> mapLut = engine::Texture2D::Create(4, 4).value();
};

TEST_F(PhotoModePostFxTest, TheBaselineIsTheMapsGradeReadBeforeOurVolumeExists) {
  // This object lasts only for the statement; the baseline is checked again on a second one, made
  // after the map volume exists.
  EXPECT_EQ(Make()->Baseline().saturation, 0) << "a map without volumes gives zeros";
  AddMapVolume();
  auto fx = Make();
  EXPECT_FLOAT_EQ(fx->Baseline().saturation, 25);
  EXPECT_FLOAT_EQ(fx->Baseline().vignette, 0.3f);
  EXPECT_FLOAT_EQ(fx->Baseline().glow, 2);
  EXPECT_EQ(fx->Baseline().lut, mapLut);
  EXPECT_FLOAT_EQ(fx->Baseline().lutContribution, 0.7f);
  EXPECT_FLOAT_EQ(fx->Volume()->priority, 10000);
}

TEST_F(PhotoModePostFxTest, ExposureIsAGreyFilterInFramingAndNeutralWhileCapturing) {
  auto fx = Make();
  fx->SetPhase(PhotoModeState::Framing);
  fx->SetExposure(1);
  // Exposure is in stops, so each colour channel is 2 to that power: 1 gives 2 and -2 gives 0.25.
  // Alpha stays 1.
  EXPECT_EQ(Seen<engine::ColorAdjustments>().colorFilter.value, (Color{2, 2, 2, 1}));
  fx->SetExposure(-2);
  EXPECT_EQ(Seen<engine::ColorAdjustments>().colorFilter.value, (Color{0.25f, 0.25f, 0.25f, 1}));
  // The exposure of -2 is still set here, so the white filter shows that the phase holds it back
  // and that it does not move to postExposure either.
  fx->SetPhase(PhotoModeState::Capturing);
  engine::ColorAdjustments capturing = Seen<engine::ColorAdjustments>();
  EXPECT_EQ(capturing.colorFilter.value, Color::white());
  EXPECT_FLOAT_EQ(capturing.postExposure, 0);
  EXPECT_EQ(Seen<engine::Tonemapping>().mode.value, engine::TonemappingMode::None);
}

TEST_F(PhotoModePostFxTest, ValuesAreClampedAndWaitForAPhaseInStandBy) {
  auto fx = Make();
  fx->SetWhiteBalance(150, -300);
  fx->SetGlow(5);
  // The setters only store their values in this phase. The phase change below applies them, with
  // 150 and -300 cut to 100 and -100.
  EXPECT_FLOAT_EQ(Seen<engine::Bloom>().intensity, 0) << "nothing reaches the volume in stand-by";
  fx->SetPhase(PhotoModeState::Framing);
  EXPECT_FLOAT_EQ(Seen<engine::WhiteBalance>().temperature, 100);
  EXPECT_FLOAT_EQ(Seen<engine::WhiteBalance>().tint, -100);
  EXPECT_FLOAT_EQ(Seen<engine::Bloom>().intensity, 5);
}

TEST_F(PhotoModePostFxTest, ReviewDropsTheOpticsAndCapturingDropsTheLut) {
  AddMapVolume();
  auto fx = Make();
  auto filterLut = engine::Texture2D::Create(4, 4).value();
  PhotoFilterDefinition filter;
  filter.lut = filterLut;
  // Above the allowed range on purpose; review shows it clamped to 1.
  filter.lutContribution = 3;
  fx->ApplyFilter(&filter);
  fx->SetGlow(4);
  fx->SetLensDistortion(0.5f);
  fx->SetChromaticAberration(0.8f);
  fx->SetPhase(PhotoModeState::Capturing);
  // Both the filter and the map have a table at this point. The empty texture and zero
  // contribution must therefore be overridden, or the map's 0.7 would come through.
  EXPECT_EQ(Seen<engine::ColorLookup>().texture.value, nullptr);
  EXPECT_FLOAT_EQ(Seen<engine::ColorLookup>().contribution, 0);
  EXPECT_FLOAT_EQ(Seen<engine::Bloom>().intensity, 4) << "optics render into every frame";
  EXPECT_FLOAT_EQ(Seen<engine::PaniniProjection>().distance, 0.5f) << "the map's optics pass while capturing";

  // The optics are already in the captured frames, so showing them again in review would apply
  // them twice. The map's panini of 0.5 needs an active override to 0 for the same reason.
  fx->SetPhase(PhotoModeState::Review);
  EXPECT_EQ(Seen<engine::ColorLookup>().texture.value, filterLut);
  EXPECT_FLOAT_EQ(Seen<engine::ColorLookup>().contribution, 1);
  EXPECT_FLOAT_EQ(Seen<engine::Bloom>().intensity, 0);
  EXPECT_FLOAT_EQ(Seen<engine::LensDistortion>().intensity, 0);
  EXPECT_FLOAT_EQ(Seen<engine::ChromaticAberration>().intensity, 0);
  EXPECT_FLOAT_EQ(Seen<engine::PaniniProjection>().distance, 0) << "pinned to neutral";

  fx->ApplyFilter(nullptr);
  EXPECT_EQ(Seen<engine::ColorLookup>().texture.value, mapLut) << "no filter falls back to the map's table";
  // Earlier phases overrode these values; both must be released here, not set to neutral, for the
  // map's 25 and 0.5 to return.
  fx->SetPhase(PhotoModeState::StandBy);
  EXPECT_FLOAT_EQ(Seen<engine::ColorAdjustments>().saturation, 25) << "stand-by lets the map through";
  EXPECT_FLOAT_EQ(Seen<engine::PaniniProjection>().distance, 0.5f);
}

}  // namespace
}  // namespace game::testing
