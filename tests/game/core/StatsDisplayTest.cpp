/*
 * Tests the overlay that shows graphics mode, frame rate, screen size and device names. It takes
 * its visibility from the stored "ShowStats" option when enabled and then follows the settings
 * event. While visible it counts frames over real time and rewrites its label once an interval is
 * full. Tests set the option before making the overlay, then step frames and compare the label and
 * the frame counter.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../support/SandboxFixture.h"
#include "engine/input/ScreenInfo.h"
#include "engine/io/Prefs.h"
#include "engine/object/Time.h"
#include "engine/platform/FakeDeviceInfo.h"
#include "engine/platform/Platform.h"
#include "game/core/Settings.h"
#include "game/core/StatsDisplay.h"

namespace game {
namespace {

using Mode = GraphicsQualityManager::GraphicsMode;

class StatsDisplayTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    // A fake device and a fixed size make the label the same on every machine; kDetails spells out
    // the text they lead to.
    engine::Platform::SetDeviceInfo(std::make_unique<engine::FakeDeviceInfo>());
    engine::ScreenInfo::SetSizeOverride(1280, 720);
  }
  void TearDown() override {
    // The device and the mode flag are global, so they are reset here to keep one test from
    // changing the next.
    engine::Platform::Reset();
    GraphicsQualityManager::isPotato = false;
  }

  StatsDisplay* MakeOverlay(float interval = 0.2f) {
    auto* go = engine::GameObject::Create("Stats");
    // Kept inactive until the label, canvas group and interval are set, since enabling it already
    // applies the stored visibility to the canvas group.
    go->SetActive(false);
    auto* d = go->AddComponent<StatsDisplay>();
    d->label = go->AddComponent<engine::Text>();
    d->canvasGroup = go->AddComponent<engine::CanvasGroup>();
    d->updateInterval = interval;
    go->SetActive(true);
    return d;
  }
};

constexpr const char* kDetails = "  <color=#B8C7D6>1280×720 | Test GL 1.0 | Test GPU</color>";

TEST_F(StatsDisplayTest, FollowsTheStoredOptionAndItsAnnouncement) {
  StatsDisplay* hidden = MakeOverlay();
  EXPECT_FALSE(hidden->visible);
  EXPECT_EQ(hidden->canvasGroup->alpha, 0.0f);
  StepSeconds(0.5);
  EXPECT_EQ(hidden->frames, 0) << "nothing is counted while hidden";
  EXPECT_TRUE(hidden->label->text.empty());

  Settings::OnStatsDisplayChanged.Invoke(true);
  EXPECT_TRUE(hidden->visible);
  EXPECT_EQ(hidden->canvasGroup->alpha, 1.0f);
  EXPECT_FALSE(hidden->canvasGroup->interactable);
  EXPECT_FALSE(hidden->canvasGroup->blocksRaycasts);

  // Disabling has to drop the subscription: the false sent next would otherwise hide the overlay.
  hidden->gameObject()->SetActive(false);
  Settings::OnStatsDisplayChanged.Invoke(false);
  EXPECT_TRUE(hidden->visible) << "a disabled overlay no longer listens";

  engine::Prefs::SetInt("ShowStats", 1);
  EXPECT_TRUE(MakeOverlay()->visible);
}

TEST_F(StatsDisplayTest, ReportsFrameRateModeAndDetailsEveryIntervalEvenWhilePaused) {
  engine::Prefs::SetInt("ShowStats", 1);
  StatsDisplay* d = MakeOverlay();
  engine::Time::SetTimeScale(0);
  StepFrames(13);  // 12 frames make 0.2 s, give or take rounding of the sum
  EXPECT_EQ(d->label->text, std::string("Mode: <color=#8FD694>Default</color>  <color=#59FF73>60 FPS</color>") + kDetails);
  // The report restarts the count. Depending on rounding it came on the 12th or the 13th step,
  // which leaves 1 or 0 frames.
  EXPECT_LT(d->frames, 2);

  // Neither change rewrites the label at once here; both are looked for in the report after 12
  // more frames.
  GraphicsQualityManager::OnGraphicsModeChanged.Invoke(Mode::Performance);
  engine::ScreenInfo::SetSizeOverride(720, 1280);
  StepFrames(12);
  EXPECT_EQ(d->label->text, "Mode: <color=#FFD34D>Performance</color>  <color=#59FF73>60 FPS</color>  "
                            "<color=#B8C7D6>720×1280 | Test GL 1.0 | Test GPU</color>");
}

TEST_F(StatsDisplayTest, IntervalHasAFloorAndHiddenTimeDoesNotCount) {
  engine::Prefs::SetInt("ShowStats", 1);
  // An interval of 0.01 s is raised to the 0.05 s floor. Two frames make about 0.033 s, so the
  // label is still empty.
  StatsDisplay* d = MakeOverlay(0.01f);
  StepFrames(2);
  EXPECT_TRUE(d->label->text.empty()) << "no report before 0.05 s";
  engine::TestEngine& e = engine;
  e.StepFrame(0.05);
  EXPECT_EQ(d->frames, 0);
  // 3 frames over 1/60 + 1/60 + 0.05 s: 36 FPS.
  EXPECT_NE(d->label->text.find(">36 FPS<"), std::string::npos) << d->label->text;

  d->updateInterval = 1.0f;
  StepFrames(30);
  // Thirty frames before hiding and 31 after complete one interval of 1 s. If the 5 hidden seconds
  // were counted, the rate would come out far below 60.
  d->SetVisible(false);
  StepSeconds(5);
  d->SetVisible(true);
  StepFrames(31);  // the sum of 60 frame times may fall just short of 1 s
  EXPECT_LT(d->frames, 2) << "the interrupted interval goes on";
  EXPECT_NE(d->label->text.find(">60 FPS<"), std::string::npos) << d->label->text;
}

}  // namespace
}  // namespace game
