/*
 * Feeds made-up touches, mouse events and keys to the input router and checks what it reports.
 * Continuous input comes back from Sample as drag, zoom, pan and roll, while taps and holds arrive
 * through callbacks that the fixture collects in two lists. Events have to be injected before the
 * frame that should see them, since each frame first steps the engine and then samples the router
 * once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/photo/PhotoModeInputRouter.h"

namespace game::testing {
namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

class PhotoModeInputRouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Touches and mouse are injected separately here, so a mouse press must not turn up as a
    // finger as well.
    Input::SetSimulateTouchWithMouse(false);
    router = engine::GameObject::Create("Router")->AddComponent<PhotoModeInputRouter>();
    router->OnFocusTap += [this](Vec2 p) { taps.push_back(p); };
    router->OnFocusHold += [this](Vec2 p) { holds.push_back(p); };
  }
  // One frame, sampled the way the controller samples it.
  PhotoModeCameraInput Frame(double seconds = engine::TestEngine::kFrame) {
    // The engine goes first so that the injected events are current when the router samples. The
    // 45 is the roll speed in degrees per second that the roll checks below multiply with.
    engine.StepFrame(seconds);
    return router->Sample(static_cast<float>(seconds), 45);
  }
  void Hold(double seconds) {
    // The small tolerance absorbs rounding in the sum of 0.05 steps. Without it a sum just short
    // of the end would add one more frame and lengthen the press.
    for (double t = 0; t < seconds - 1e-9; t += 0.05) Frame(0.05);
  }
  // A slider over the left half of the screen on a canvas registered as interactive.
  void AddControlsPanel() {
    engine::EventSystem::EnsureExists();
    auto* canvasObject = engine::GameObject::Create("Panel");
    canvasObject->AddComponent<engine::Canvas>();
    auto* sliderObject = engine::GameObject::Create("Slider", canvasObject->transform());
    auto* rect = sliderObject->AddComponent<engine::RectTransform>();
    // Anchors from 0 to 0.5 across and 0 to 1 up, with both offsets at zero, make the control fill
    // exactly the left half.
    rect->SetAnchors({0, 0}, {0.5f, 1});
    rect->SetOffsetMin({});
    rect->SetOffsetMax({});
    sliderObject->AddComponent<engine::Image>();
    sliderObject->AddComponent<engine::Slider>();
    router->RegisterInteractiveUiRoot(canvasObject->transform());
  }

  engine::TestEngine engine;
  PhotoModeInputRouter* router = nullptr;
  std::vector<Vec2> taps, holds;
};

TEST_F(PhotoModeInputRouterTest, ShortStillTouchesTapAndLongOnesHold) {
  struct Case {
    double seconds;
    float moved;
    // The cases close in on the limits: 0.25 s taps but 0.35 s does not, 20 px still counts as
    // still but 30 px does not, and a hold needs more than 0.35 s and at most 0.6 s. Between the
    // two times a touch does nothing.
    size_t taps, holds;
  } cases[] = {{0.25, 20, 1, 0}, {0.35, 0, 0, 0}, {0.6, 0, 0, 1}, {0.2, 30, 0, 0}};
  for (const Case& c : cases) {
    taps.clear();
    holds.clear();
    Input::InjectTouch(1, TouchPhase::Began, {500, 500});
    // A frame of zero length delivers the touch without adding to its duration, so the press lasts
    // just the time given to Hold.
    Frame(0.0);
    Hold(c.seconds);
    Input::InjectTouch(1, TouchPhase::Ended, {500 + c.moved, 500});
    Frame(0.0);
    EXPECT_EQ(taps.size(), c.taps) << c.seconds << " s, " << c.moved << " px";
    EXPECT_EQ(holds.size(), c.holds) << c.seconds << " s, " << c.moved << " px";
  }
}

TEST_F(PhotoModeInputRouterTest, TwoFingersPinchAndTheOneLeftDragsButNoLongerTaps) {
  Input::InjectTouch(1, TouchPhase::Began, {400, 500});
  Input::InjectTouch(2, TouchPhase::Began, {600, 500});
  Frame();
  Input::InjectTouch(1, TouchPhase::Moved, {400, 500});
  EXPECT_FLOAT_EQ(Frame().ZoomDelta, 0) << "the first frame with both only measures";
  // The fingers go from 200 px apart to 385 and 615, which is 230 px apart, so the zoom is the
  // difference of 30.
  Input::InjectTouch(1, TouchPhase::Moved, {385, 500});
  Input::InjectTouch(2, TouchPhase::Moved, {615, 500});
  PhotoModeCameraInput spread = Frame();
  EXPECT_FLOAT_EQ(spread.ZoomDelta, 30);
  EXPECT_EQ(spread.DragDelta, Vec2{}) << "no drag while pinching";
  Input::InjectTouch(2, TouchPhase::Ended, {615, 500});
  // This frame takes in the lifted finger. The remaining one then drags from 385,500 to 395,510,
  // which gives 10,10 with no jump from the pinch.
  Frame();
  Input::InjectTouch(1, TouchPhase::Moved, {395, 510});
  EXPECT_EQ(Frame().DragDelta, (Vec2{10, 10}));
  Input::InjectTouch(1, TouchPhase::Ended, {395, 510});
  Frame();
  EXPECT_TRUE(taps.empty());
  EXPECT_TRUE(holds.empty());
}

TEST_F(PhotoModeInputRouterTest, PanKeysCancelOrCombineAndAreNormalised) {
  Input::InjectKey(engine::KeyCode::D, true);
  Input::InjectKey(engine::KeyCode::A, true);
  EXPECT_EQ(Frame().PanAxis, Vec2{});
  Input::InjectKey(engine::KeyCode::A, false);
  Input::InjectKey(engine::KeyCode::W, true);
  // D and W give 1,1, which is scaled to length 1: 1 / sqrt(2) = 0.7071 on each axis, so diagonal
  // panning is no faster.
  PhotoModeCameraInput diagonal = Frame();
  EXPECT_NEAR(diagonal.PanAxis.x, 0.7071f, 1e-4);
  EXPECT_NEAR(diagonal.PanAxis.y, 0.7071f, 1e-4);
  Input::InjectKey(engine::KeyCode::Q, true);
  // Q counts as -1, so the roll is -1 x 45 x 0.1 = -4.5.
  EXPECT_NEAR(Frame(0.1).RollDelta, -4.5f, 1e-5);
}

TEST_F(PhotoModeInputRouterTest, OnScreenRollWorksWhileDisabledAndResetClearsIt) {
  router->Enabled = false;
  router->SetRollInput(3);
  EXPECT_NEAR(Frame(0.02).RollDelta, 0.9f, 1e-5) << "clamped to 1, then 1 x 45 x 0.02";
  router->ResetState();
  EXPECT_FLOAT_EQ(Frame(0.02).RollDelta, 0);
}

TEST_F(PhotoModeInputRouterTest, InputThatStartsOnAControlBelongsToIt) {
  AddControlsPanel();
  Input::InjectMouseMove({1000, 500});
  Input::InjectMouseWheel({0, 1});
  EXPECT_FLOAT_EQ(Frame().ZoomDelta, 400) << "over the viewfinder";
  Input::InjectMouseMove({200, 500});
  Input::InjectMouseWheel({0, 1});
  EXPECT_FLOAT_EQ(Frame().ZoomDelta, 0) << "over the slider";

  Input::InjectTouch(1, TouchPhase::Began, {200, 500});
  Frame();
  // The finger leaves the slider for the free half but still belongs to the slider, because the
  // owner is settled where the touch begins. The 0.7 s that follow would otherwise be long enough
  // for a hold.
  Input::InjectTouch(1, TouchPhase::Moved, {1000, 500});
  EXPECT_EQ(Frame().DragDelta, Vec2{});
  Hold(0.7);
  Input::InjectTouch(1, TouchPhase::Ended, {1000, 500});
  Frame();
  EXPECT_TRUE(taps.empty());
  EXPECT_TRUE(holds.empty());
}

TEST_F(PhotoModeInputRouterTest, AFingerAlreadyDownIsIgnoredUntilLifted) {
  Input::InjectTouch(1, TouchPhase::Began, {500, 500});
  // The Began phase passes here unseen, so the router first meets the finger while it is moving
  // and must not report the 50 px as a drag.
  engine.StepFrame();  // the router does not sample this frame
  Input::InjectTouch(1, TouchPhase::Moved, {550, 500});
  EXPECT_EQ(Frame().DragDelta, Vec2{});
  Input::InjectTouch(1, TouchPhase::Ended, {550, 500});
  Frame();
  EXPECT_TRUE(taps.empty());
}

TEST_F(PhotoModeInputRouterTest, AMouseClickTapsAndAStillPressHoldsAtThePressPoint) {
  Input::InjectMouseMove({300, 300});
  Input::InjectMouseButton(0, true);
  Frame();
  Hold(1.0);
  Input::InjectMouseButton(0, false);
  Frame();
  ASSERT_EQ(holds.size(), 1u);
  EXPECT_EQ(holds[0], (Vec2{300, 300}));
  EXPECT_TRUE(taps.empty());

  Input::InjectMouseButton(0, true);
  Frame();
  // Moving 10 px is reported as a drag and yet stays within the tap limit, so one press yields
  // both. The tap is placed where the button was released, unlike the hold above.
  Input::InjectMouseMove({310, 300});
  EXPECT_EQ(Frame().DragDelta, (Vec2{10, 0}));
  Input::InjectMouseButton(0, false);
  Frame();
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0], (Vec2{310, 300}));
}

}  // namespace
}  // namespace game::testing
