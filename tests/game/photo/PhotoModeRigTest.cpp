/*
 * Checks, on a headless graphics device, the rig that photographs the scene with its own camera
 * and render target, and the stylize settings that are written into a material. The rig starts
 * from the gameplay camera's pose, switches that camera off when it takes over, mirrors its own
 * pose and size onto it, and gives back the original state on Dispose. In review its camera draws
 * only the exposure instead of the scene. Rigs use the fixture's camera, host object and
 * configuration by pointer, so they must be gone before the fixture is.
 */
#include "PhotoModeGpuFixture.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "game/photo/PhotoModeConfigSO.h"
#include "game/photo/PhotoModeRig.h"
#include "game/photo/PhotoModeShaderLibrary.h"

namespace game::testing {
namespace {

using engine::Color;
using engine::Vec4;

TEST(PhotoModeStylizeSettingsTest, ValuesAreSanitisedAndThePaletteFillsSixteenSlots) {
  auto material = std::make_shared<engine::Material>(PhotoModeShaderLibrary::Find(PhotoModeShaderLibrary::Viewfinder));
  PhotoModeStylizeSettings s;
  s.PaletteAmount = 0.5f;
  // Each value lies outside its range: the seed -1 wraps to 4095, a band of 0 rises to 1, a period
  // of 40 drops to 16, and an empty reference size becomes 1 by 1. Alpha is forced to 1 for the
  // outline and the palette.
  s.GlitchSeed = -1;
  s.GlitchBandPixels = 0;
  s.ScanlinePeriod = 40;
  s.ReferenceSize = {0, 0};
  s.OutlineColor = {1, 0, 0, 0.2f};
  s.PaletteColors = {{1, 0, 0, 0.5f}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  s.ApplyTo(material.get());
  EXPECT_FLOAT_EQ(material->GetFloat("_GlitchSeed"), 4095);
  EXPECT_FLOAT_EQ(material->GetFloat("_GlitchBandPixels"), 1);
  EXPECT_FLOAT_EQ(material->GetFloat("_ScanlinePeriod"), 16);
  EXPECT_EQ(material->GetVector("_StylizeReferenceSize"), (Vec4{1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(material->GetColor("_OutlineColor").a, 1);
  EXPECT_FLOAT_EQ(material->GetFloat("_PaletteCount"), 3);
  std::vector<Vec4> palette = material->GetVectorArray("_PaletteColors");
  ASSERT_EQ(palette.size(), 16u);
  EXPECT_EQ(palette[0], (Vec4{1, 0, 0, 1}));
  // Slots past the three given colours repeat the last one, so the array has 16 entries whatever
  // the count.
  for (size_t i = 2; i < 16; ++i) EXPECT_EQ(palette[i], (Vec4{0, 0, 1, 1})) << i;

  s.PaletteColors.assign(20, Color{0.5f, 0.5f, 0.5f, 1});
  s.ApplyTo(material.get());
  EXPECT_FLOAT_EQ(material->GetFloat("_PaletteCount"), 16);

  // The settings still ask for a palette amount of 0.5, but with no colours it is written as 0 and
  // the slots turn white.
  s.PaletteColors.clear();
  s.ApplyTo(material.get());
  EXPECT_FLOAT_EQ(material->GetFloat("_PaletteCount"), 0);
  EXPECT_FLOAT_EQ(material->GetFloat("_PaletteAmount"), 0) << "no palette, no palette amount";
  EXPECT_EQ(material->GetVectorArray("_PaletteColors")[7], (Vec4{1, 1, 1, 1}));
}

class PhotoModeRigTest : public PhotoModeGpuFixture {
 protected:
  void SetUp() override {
    PhotoModeGpuFixture::SetUp();
    // The base SetUp may have skipped for want of a device, and nothing should be created then.
    if (IsSkipped()) return;
    auto* go = engine::GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition({3, 4, -10});
    gameplay = go->AddComponent<engine::Camera>();
    gameplay->orthographicSize = 10;
    host = engine::GameObject::Create("[PhotoModeRig]");
  }
  // Passing false for display leaves out the display shader, the case in which review isolation is
  // refused.
  std::unique_ptr<PhotoModeRig> Make(engine::Vec2Int size = {64, 36}, bool display = true) {
    return std::make_unique<PhotoModeRig>(host, gameplay, &config, nullptr, size,
                                          display ? PhotoModeShaderLibrary::Find(PhotoModeShaderLibrary::Display) : nullptr,
                                          PhotoModeShaderLibrary::Find(PhotoModeShaderLibrary::Viewfinder));
  }

  PhotoModeConfigSO config;
  engine::Camera* gameplay = nullptr;
  engine::GameObject* host = nullptr;
};

TEST_F(PhotoModeRigTest, TheCaptureCameraStartsWhereTheGameplayCameraIsAndRendersIntoItsOwnTarget) {
  config.excludedFromPhoto = 1 << 5;
  // Both sides are raised to at least 2 pixels, so {1, 0} gives a 2 by 2 preview and capture.
  auto rig = Make({1, 0});
  EXPECT_EQ(rig->PreviewSize(), (engine::Vec2Int{2, 2}));
  EXPECT_EQ(rig->CaptureSize(), (engine::Vec2Int{2, 2}));
  engine::Camera* c = rig->Camera();
  ASSERT_TRUE(c);
  // X and y are the gameplay camera's; only the depth differs, -20 instead of -10.
  EXPECT_EQ(c->transform()->position(), (engine::Vec3{3, 4, -20}));
  EXPECT_FALSE(c->enabled());
  EXPECT_EQ(c->targetTexture, rig->CaptureTarget());
  EXPECT_EQ(c->cullingMask & (1 << 5), 0) << "excluded layers are not photographed";
  EXPECT_FLOAT_EQ(rig->BaseOrthographicSize(), 10);

  engine::RenderTexture* before = rig->CaptureTarget().get();
  EXPECT_TRUE(rig->SetPhotoSize({2, 2}));
  EXPECT_EQ(rig->CaptureTarget().get(), before) << "the same size allocates nothing";
  // A new size replaces the target, and the camera must be pointed at the new one or it would go
  // on rendering into the old.
  EXPECT_TRUE(rig->SetPhotoSize({40, 20}));
  EXPECT_EQ(rig->CaptureTarget()->name, "PhotoMode_Photo");
  EXPECT_EQ(c->targetTexture, rig->CaptureTarget());

  // A base size of 0.01 is raised to the floor of 0.05.
  gameplay->orthographicSize = 0.01f;
  EXPECT_FLOAT_EQ(Make()->BaseOrthographicSize(), 0.05f);
}

TEST_F(PhotoModeRigTest, TakingOverAndDisposingGiveTheGameplayCameraBackAsItWas) {
  auto rig = Make();
  rig->TakeOverFromGameplayCamera();
  EXPECT_FALSE(gameplay->enabled());
  rig->Camera()->transform()->SetPosition({8, 1, -20});
  rig->SetOrthographicSize(4);
  // The sync copies the whole pose, depth included, and the orthographic size. Dispose must
  // therefore bring back values kept from before, not just enable the camera again.
  rig->SyncGameplayCameraPose();
  EXPECT_EQ(gameplay->transform()->position(), (engine::Vec3{8, 1, -20}));
  EXPECT_FLOAT_EQ(gameplay->orthographicSize, 4);
  rig->Dispose();
  EXPECT_TRUE(gameplay->enabled());
  EXPECT_EQ(gameplay->transform()->position(), (engine::Vec3{3, 4, -10}));
  EXPECT_FLOAT_EQ(gameplay->orthographicSize, 10);
  EXPECT_EQ(rig->Camera(), nullptr);
}

TEST_F(PhotoModeRigTest, ATinyPoseChangeCopiesOnlyTheSize) {
  auto rig = Make();
  // Moves the capture camera to the gameplay camera's depth, so that the two poses agree before
  // one is nudged by a millionth. The sync leaves such a small difference alone but still copies
  // the size.
  rig->Camera()->transform()->SetPosition({3, 4, -10});
  rig->SyncGameplayCameraPose();
  gameplay->transform()->SetPosition({3 + 1e-6f, 4, -10});
  rig->SetOrthographicSize(6);
  rig->SyncGameplayCameraPose();
  EXPECT_FLOAT_EQ(gameplay->transform()->position().x, 3 + 1e-6f);
  EXPECT_FLOAT_EQ(gameplay->orthographicSize, 6);
}

TEST_F(PhotoModeRigTest, ZoomIsClampedAndReviewIsolationNeedsTheDisplayShader) {
  auto rig = Make();
  rig->SetOrthographicSize(1000);
  // Zoom is the base size divided by the current one. The request for 1000 stops at 40, which is
  // 10 / 40 = 0.25.
  EXPECT_FLOAT_EQ(rig->OrthographicSize(), 40);
  EXPECT_FLOAT_EQ(rig->Zoom(), 0.25f);
  int framingMask = rig->Camera()->cullingMask;
  rig->SetReviewIsolation(true);
  // A mask of 1 leaves only layer 0, and the framing mask has to be kept to be put back
  // afterwards.
  EXPECT_EQ(rig->Camera()->cullingMask, 1);
  rig->SetReviewIsolation(false);
  EXPECT_EQ(rig->Camera()->cullingMask, framingMask);

  auto bare = Make({64, 36}, false);
  bare->SetReviewIsolation(true);
  EXPECT_FALSE(bare->ReviewIsolated());
  EXPECT_EQ(bare->Camera()->cullingMask, framingMask);
}

TEST_F(PhotoModeRigTest, AJitteredExposureShiftsTheProjectionBySubPixelsAndEndsUnjittered) {
  auto rig = Make({64, 36});
  rig->BeginJitteredExposure();
  // Taken after the exposure has begun but before any sample is shifted, so it is the unjittered
  // matrix that the end must restore exactly.
  engine::Matrix4x4 base = rig->Camera()->projectionMatrix();
  rig->SetSampleJitter(0);
  EXPECT_FLOAT_EQ(rig->Camera()->projectionMatrix().at(0, 3), base.at(0, 3));  // Halton(1, 2) - 0.5 is 0
  EXPECT_NE(rig->Camera()->projectionMatrix().at(1, 3), base.at(1, 3)) << "an orthographic view shifts by its translation";
  rig->EndJitteredExposure();
  EXPECT_EQ(rig->Camera()->projectionMatrix(), base);
}

TEST_F(PhotoModeRigTest, ReviewDrawsTheExposureScaledOverTheCapturedPicture) {
  auto rig = Make({8, 8});
  auto exposure = Filled({0.25f, 0.5f, 0.125f, 1});
  // Isolation comes first, so the camera draws the exposure and not the scene. The scale of 2
  // turns 0.25, 0.5 and 0.125 into 0.5, 1 and 0.25, none of which goes past 1.
  rig->SetReviewIsolation(true);
  rig->DrawExposure(exposure, 2);
  rig->RenderFrame();
  Color seen = Pixel(*rig->CaptureTarget(), 4, 4);
  EXPECT_NEAR(seen.r, 0.5f, 0.02f);
  EXPECT_NEAR(seen.g, 1.0f, 0.02f);
  EXPECT_NEAR(seen.b, 0.25f, 0.02f);
}

}  // namespace
}  // namespace game::testing
