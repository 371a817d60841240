/*
 * Drives the photo mode quick UI against a real controller in the sandbox and checks what it
 * shows, hides and passes on. Values flow both ways: SyncControls and the refresh calls copy the
 * controller's state into the widgets, while a click or a slider move goes through the widget's
 * handler to the controller. The UI is built on the first Enter, so configuration that shapes its
 * rows and chips is set before that. Toasts and the focus reticle run on time, which moves only
 * when a test steps it.
 */
#include "PhotoModeSandboxFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/photo/PhotoModeQuickUI.h"

namespace game::testing {
namespace {

using UI = PhotoModeQuickUI;

// An exact half goes to the even digit: 0.125 is 12.5 percent and shows as 12%, and -1.25 stops
// show as -1.2. Zero has no sign except in stops, where it reads +0.0. The second argument of
// FormatDegrees picks between the degree sign and " deg", and an empty size drops the bracket from
// the pixel scale.
TEST(PhotoModeQuickUITextTest, ValueTextsFollowTheirFormats) {
  struct Case {
    std::string got, expected;
  } cases[] = {
      {UI::FormatZoom(1.5f), "1.5x"},
      {UI::FormatZoom(2), "2x"},
      {UI::FormatZoom(0.333f), "0.33x"},
      {UI::FormatDegrees(12.4f, true), "+12°"},
      {UI::FormatDegrees(-3, false), "-3 deg"},
      {UI::FormatDegrees(0, true), "0°"},
      {UI::FormatAperture(Aperture::F5_6), "f/5.6"},
      {UI::FormatAperture(Aperture::F22), "f/22"},
      {UI::FormatShutter(ShutterSpeed::_1_250), "1/250"},
      {UI::FormatShutter(ShutterSpeed::Sec2), "2s"},
      {UI::FormatFraming(PhotoFraming::FollowSubject), "Panning"},
      {UI::FormatFraming(PhotoFraming::AttachedToSubject), "Attached"},
      {UI::FormatFraming(PhotoFraming::Tripod), "Tripod"},
      {UI::FormatPixelScale(3, {640, 360}), "3x  (640x360)"},
      {UI::FormatPixelScale(3, {0, 0}), "3x"},
      {UI::FormatPercent(0.125f), "12%"},
      {UI::FormatPercent(0.135f), "14%"},
      {UI::FormatStops(0), "+0.0"},
      {UI::FormatStops(-1.25f), "-1.2"},
      {UI::FormatSigned(-7.6f), "-8"},
      {UI::FormatSigned(0), "0"},
      {UI::FormatSigned(3), "+3"},
      {UI::FormatAmount(0.5f), "0.50"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

class PhotoModeQuickUITest : public PhotoModeSandboxFixture {
 protected:
  void SetUp() override {
    PhotoModeSandboxFixture::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the null
    // controller would be used below.
    if (IsSkipped()) return;
    ui = photo->gameObject()->AddComponent<PhotoModeQuickUI>();
  }
  // Calls the button's handler directly, with no pointer input. The assertion ends only this
  // helper, not the test that called it.
  void Click(const std::string& path) {
    engine::GameObject* go = ui->Find(path);
    ASSERT_TRUE(go) << path;
    go->GetComponent<engine::Button>()->onClick();
  }
  // An object under a hidden parent counts as not shown, and so does a path that finds nothing.
  bool Shown(const std::string& path) const {
    engine::GameObject* go = ui->Find(path);
    return go && go->activeInHierarchy();
  }
  // Belongs to the controller's game object and goes with it in TearDown; it stays null when the
  // test is skipped.
  UI* ui = nullptr;
};

TEST_F(PhotoModeQuickUITest, EveryVisitStartsWithTheGridAndPanelAndRetakeKeepsThePlayersChoice) {
  EXPECT_FALSE(ui->IsBuilt()) << "nothing is built before photo mode opens";
  photo->Enter();
  ASSERT_TRUE(ui->IsBuilt());
  EXPECT_TRUE(Shown("Grid"));
  EXPECT_TRUE(Shown("SafeArea/Framing/Controls"));
  EXPECT_TRUE(Shown("Viewfinder"));
  Click("SafeArea/TopBar/Grid");
  Click("SafeArea/TopBar/Adjust");
  EXPECT_FALSE(Shown("Grid"));
  EXPECT_FALSE(Shown("SafeArea/Framing/Controls"));
  Expose();
  EXPECT_TRUE(Shown("SafeArea/Review"));
  EXPECT_FALSE(Shown("SafeArea/Framing"));
  // Retake goes back to framing within the same visit, so the grid and panel switched off above
  // stay off. Only closing and entering again brings both back.
  Click("SafeArea/Review/Retake");
  EXPECT_EQ(photo->State(), PhotoModeState::Framing);
  EXPECT_FALSE(Shown("Grid")) << "back from review the grid stays as the player left it";
  EXPECT_FALSE(Shown("SafeArea/Framing/Controls"));
  Click("SafeArea/TopBar/Close");
  EXPECT_FALSE(ui->Canvas()->gameObject()->activeSelf());
  photo->Enter();
  EXPECT_TRUE(Shown("Grid"));
  EXPECT_TRUE(Shown("SafeArea/Framing/Controls"));
}

TEST_F(PhotoModeQuickUITest, ThePanelShowsTheControllersValuesWithoutWritingThemBack) {
  // The wide range lets the controller take 2. Once the range is 1, a slider limited to it would
  // clamp 2 to 1 and could write that back, so its maximum has to become 2, the larger of range
  // and value.
  config->exposureRange = 3;
  photo->Enter();
  photo->SetExposure(2);
  config->exposureRange = 1;  // the controller's value now lies outside the range
  ui->SyncControls();
  UI::SliderRow* brightness = ui->Row("Brightness");
  ASSERT_TRUE(brightness);
  EXPECT_FLOAT_EQ(brightness->Slider->maxValue(), 2) << "the range widens to hold the value";
  EXPECT_FLOAT_EQ(brightness->Slider->value(), 2);
  EXPECT_FLOAT_EQ(photo->Exposure(), 2) << "syncing sets no controller value";
  brightness->Slider->SetValue(-0.5f);
  EXPECT_FLOAT_EQ(photo->Exposure(), -0.5f) << "the player's move does";
  EXPECT_NE(ui->ReadoutText().find("EV -0.5"), std::string::npos);

  UI::Stepper* shutter = ui->StepperNamed("Shutter");
  ASSERT_TRUE(shutter);
  // Each press moves one rung along the ladder, and presses at the last rung, index size - 1,
  // change nothing.
  for (int i = 0; i < 12; ++i) ui->Find("SafeArea/Framing/Controls/Viewport/Content/ShutterRow/Next")->GetComponent<engine::Button>()->onClick();
  EXPECT_EQ(shutter->Index, static_cast<int>(config->shutterLadder.size()) - 1) << "no wrap-around";
  EXPECT_EQ(photo->GetShutterSpeed(), ShutterSpeed::_1_250);
  EXPECT_EQ(ui->Find("SafeArea/Framing/Controls/Viewport/Content/ShutterRow/Value")->GetComponent<engine::Text>()->text, "1/250");
  EXPECT_EQ(ui->Find("SafeArea/Framing/Controls/Viewport/Content/FilterRow/Value")->GetComponent<engine::Text>()->text, "None");
}

TEST_F(PhotoModeQuickUITest, RowsTheDeviceCannotUseAreHidden) {
  // Both limits are set before Enter. Together they hide five rows, while Dither depends on
  // neither and stays.
  config->tierProfiles[0]->maxCaptureSeconds = 0.05f;
  config->tierProfiles[0]->bloom = false;
  photo->Enter();
  for (const char* label : {"Motion trails", "Glow", "Light streaks"}) EXPECT_FALSE(ui->Row(label)->Root->activeSelf()) << label;
  EXPECT_FALSE(ui->StepperNamed("Shutter")->Root->activeSelf());
  EXPECT_FALSE(ui->StepperNamed("Motion")->Root->activeSelf());
  EXPECT_TRUE(ui->Row("Dither")->Root->activeSelf());
}

TEST_F(PhotoModeQuickUITest, ZoomChipsHighlightOnlyTheNearOne) {
  // With 0.1 and 9 left out, the chips are 1, 2 and 4, so index 1 below is the 2x chip and index 2
  // the 4x chip.
  config->zoomPresets = {0.1f, 1, 2, 4, 9};
  photo->Enter();
  ASSERT_EQ(ui->ZoomChips().size(), 3u) << "presets outside the zoom limits get no chip";
  auto highlighted = [&](size_t i) {
    return ui->ZoomChips()[i].Button->GetComponent<engine::Image>()->color == ui->_accentColor;
  };
  // A distance of 0.015 from the preset still lights the chip and 0.03 does not. SetZoom alone
  // steps no frame, so the refresh is called by hand; a click on a chip updates the highlight
  // itself.
  photo->SetZoom(2.015f);
  ui->RefreshZoomChips();
  EXPECT_TRUE(highlighted(1));
  photo->SetZoom(2.03f);
  ui->RefreshZoomChips();
  EXPECT_FALSE(highlighted(1));
  ui->ZoomChips()[2].Button->onClick();
  EXPECT_NEAR(photo->Zoom(), 4, 1e-4);
  EXPECT_TRUE(highlighted(2));
  EXPECT_EQ(ui->ReadoutText(), "4x    f/22    1/250    EV +0.0");
}

TEST_F(PhotoModeQuickUITest, ASecondToastReplacesTheFirstAndRunsItsFullTime) {
  photo->Enter();
  ui->ShowToast("first");
  StepSeconds(2);
  ui->ShowToast("second");
  // Four seconds have passed since the first toast and two since the second. The toast is gone at
  // 2.6 seconds of its own time, so a timer left over from the first would have cleared the second
  // by now.
  StepSeconds(2);
  EXPECT_EQ(ui->ToastText(), "second");
  StepSeconds(0.6);
  EXPECT_EQ(ui->ToastText(), "");
}

TEST_F(PhotoModeQuickUITest, ALockedFocusShowsTheReticleDimmedAndTheBanner) {
  photo->Enter();
  // The first toggle locks the focus at the middle of the 320x180 screen; the same call again
  // releases the lock and leaves a plain focus point, which fades out after its hold.
  photo->ToggleFocusLock({160, 90});
  StepSeconds(1);
  EXPECT_NEAR(ui->ReticleAlpha(), 0.85f, 1e-3);
  EXPECT_TRUE(Shown("SafeArea/LockBanner"));
  photo->ToggleFocusLock({160, 90});
  StepSeconds(0.5);
  EXPECT_NEAR(ui->ReticleAlpha(), 1, 1e-3) << "a plain focus point shows fully while held";
  EXPECT_FALSE(Shown("SafeArea/LockBanner"));
  StepSeconds(3);
  EXPECT_NEAR(ui->ReticleAlpha(), 0, 1e-3);
}

TEST_F(PhotoModeQuickUITest, ASavedPhotoIsAnnouncedWithItsFolder) {
  photo->Enter();
  Expose();
  Click("SafeArea/Review/Save");
  // Saving takes several frames. The bound of 20 turns a save that never finishes into a failed
  // check instead of an endless loop.
  for (int i = 0; i < 20 && photo->IsSaving(); ++i) StepFrames(1);
  EXPECT_EQ(ui->ToastText().rfind("Saved to ", 0), 0u) << ui->ToastText();
  // Permission is withdrawn only after the first save, so the second one tries the same exposure
  // and its message replaces the first toast.
  gallery->permission = engine::GalleryPermission::Denied;
  Click("SafeArea/Review/Save");
  for (int i = 0; i < 20 && photo->IsSaving(); ++i) StepFrames(1);
  EXPECT_EQ(ui->ToastText(), "Save failed: Storage permission denied.");
}

}  // namespace
}  // namespace game::testing
