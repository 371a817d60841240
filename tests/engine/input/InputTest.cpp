/*
 * Injects keyboard, mouse and touch events into the static Input state and checks what each
 * following frame reports. Injected events are queued, and StepFrame on the TestEngine makes them
 * visible, so a test injects, steps and then asks. Down and up flags, typed text and wheel motion
 * last for one frame, while held keys and positions carry over. Mouse input also produces emulated
 * touches unless a test turns that off.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/testing/TestEngine.h"

namespace engine {
namespace {

// Input is static, so it is reset on both sides of a test. The engine member is built before the
// constructor body and destroyed after the destructor body, so both resets run while it exists.
class InputTest : public ::testing::Test {
 protected:
  InputTest() { Input::Reset(); }
  ~InputTest() override { Input::Reset(); }
  TestEngine engine;
};

TEST_F(InputTest, KeysGoDownHeldUpOverFrames) {
  Input::InjectKey(KeyCode::Space, true);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "events wait for the next frame";
  engine.StepFrame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  engine.StepFrame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  // A repeated press does not count as going down again, but it still shows up among the typed
  // events.
  Input::InjectKey(KeyCode::Space, true);  // a repeat
  engine.StepFrame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  ASSERT_EQ(Input::typedThisFrame().size(), 1u);
  Input::InjectKey(KeyCode::Space, false);
  engine.StepFrame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  engine.StepFrame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputTest, TypedTextAndKeysKeepTheirOrder) {
  Input::InjectText("ab");
  Input::InjectKey(KeyCode::Backspace, true);
  Input::InjectText("é");
  engine.StepFrame();
  // inputString joins the text pieces and leaves the Backspace out. Code that edits text needs
  // typedThisFrame, which shows that the key came between "ab" and "é".
  EXPECT_EQ(Input::inputString(), "abé");
  const auto& typed = Input::typedThisFrame();
  ASSERT_EQ(typed.size(), 3u);
  EXPECT_EQ(typed[0].text, "ab");
  EXPECT_EQ(typed[1].key, KeyCode::Backspace);
  EXPECT_EQ(typed[2].text, "é");
  engine.StepFrame();
  EXPECT_TRUE(Input::inputString().empty());
}

TEST_F(InputTest, MouseButtonsPositionAndWheel) {
  EXPECT_FALSE(Input::mousePresent());
  Input::InjectMouseMove({10, 20});
  Input::InjectMouseWheel({0, 2});
  Input::InjectMouseButton(1, true);
  Input::InjectMouseButton(1, false);  // a click inside one frame is both down and up
  engine.StepFrame();
  EXPECT_TRUE(Input::mousePresent());
  EXPECT_EQ(Input::mousePosition(), Vec2(10, 20));
  EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 2));
  // The axis gives a tenth of the wheel delta: 2 becomes 0.2.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
  // A button that has had no events simply reads as up.
  EXPECT_FALSE(Input::GetMouseButton(7));
  Input::InjectMouseMove({15, 18});
  engine.StepFrame();
  // The delta runs from the last frame's position: 15 - 10 = 5 and 18 - 20 = -2. The wheel falls
  // back to zero without new events.
  EXPECT_EQ(Input::mouseDelta(), Vec2(5, -2));
  EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 0));
}

// A quick drag's press and first motion in one frame: the press is seen where the button
// went down, the motion (and a release after it) in the frames that follow.
TEST_F(InputTest, APressIsSeenWhereTheButtonWentDown) {
  Input::InjectMouseMove({10, 10});
  Input::InjectMouseButton(0, true);
  Input::InjectMouseMove({40, 10});
  Input::InjectMouseMove({80, 10});
  Input::InjectMouseButton(0, false);
  // The frame stops taking events at the first motion after the press. What remains in the queue
  // is handled by the next step.
  engine.StepFrame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), Vec2(10, 10));
  // The release was queued behind the motion, so it has to wait too; otherwise the drag would seem
  // to end where it began.
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  engine.StepFrame();
  EXPECT_EQ(Input::mousePosition(), Vec2(80, 10));
  // Both motions merge into one step from 10 to 80.
  EXPECT_EQ(Input::mouseDelta(), Vec2(70, 0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, DirectTouchPhases) {
  // Emulation is off so that the injected finger is the sole source of touches.
  Input::SetSimulateTouchWithMouse(false);
  Input::InjectTouch(3, TouchPhase::Began, {100, 100});
  engine.StepFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
  // A frame without events for a finger that is down turns its phase to Stationary.
  engine.StepFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::InjectTouch(3, TouchPhase::Moved, {110, 90});
  Input::InjectTouch(3, TouchPhase::Moved, {120, 95});
  engine.StepFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // Two moves in one frame add up: from (100, 100) to (120, 95) is (20, -5). rawPosition stays
  // where the finger first came down.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(20, -5));
  EXPECT_EQ(Input::GetTouch(0).rawPosition, Vec2(100, 100));
  Input::InjectTouch(3, TouchPhase::Ended, {120, 95});
  engine.StepFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch is listed for one frame and then dropped.
  engine.StepFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

// A touch has just one phase per frame, so the end of a quick tap is held back until the next one.
// A mouse click can show both in the same frame because down and up are separate flags.
TEST_F(InputTest, TapInsideOneFrameStillShowsBegan) {
  Input::InjectTouch(0, TouchPhase::Began, {5, 5});
  Input::InjectTouch(0, TouchPhase::Ended, {5, 5});
  engine.StepFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  engine.StepFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

// Follows one press through the emulated finger's life: Began, Moved, Stationary, Ended, then
// gone. It carries finger id 0 and the type Emulated, by which code can tell it from a real touch.
TEST_F(InputTest, LeftButtonIsTheFirstFinger) {
  Input::InjectMouseMove({50, 60});
  Input::InjectMouseButton(0, true);
  engine.StepFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  Touch t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_EQ(t.type, TouchType::Emulated);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.position, Vec2(50, 60));
  Input::InjectMouseMove({70, 60});
  engine.StepFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(20, 0));
  engine.StepFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::InjectMouseButton(0, false);
  engine.StepFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  engine.StepFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, RightDragPansWithTwoFingers) {
  Input::InjectMouseMove({200, 200});
  Input::InjectMouseButton(1, true);
  engine.StepFrame();
  ASSERT_EQ(Input::touchCount(), 2);
  // The distance between the fingers must stay the same during the drag, or a gesture reader would
  // see a pinch as well as a pan.
  float gap = Input::GetTouch(1).position.x - Input::GetTouch(0).position.x;
  Input::InjectMouseMove({230, 210});
  engine.StepFrame();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Input::GetTouch(i).phase, TouchPhase::Moved);
    // Both fingers move by the pointer's own motion, 230 - 200 and 210 - 200.
    EXPECT_EQ(Input::GetTouch(i).deltaPosition, Vec2(30, 10));
  }
  EXPECT_FLOAT_EQ(Input::GetTouch(1).position.x - Input::GetTouch(0).position.x, gap);
  Input::InjectMouseButton(1, false);
  engine.StepFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

TEST_F(InputTest, WheelPinchesAroundThePointer) {
  auto span = [] { return Vec2::Distance(Input::GetTouch(0).position, Input::GetTouch(1).position); };
  Input::InjectMouseMove({300, 300});
  Input::InjectMouseWheel({0, 1});
  engine.StepFrame();
  ASSERT_EQ(Input::touchCount(), 2);
  // The fingers first appear without spreading, so a reader gets a starting distance to measure
  // from.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  float start = span();
  engine.StepFrame();  // the notch that started the pinch spreads it now
  EXPECT_GT(span(), start);
  // A negative wheel delta brings the fingers together.
  Input::InjectMouseWheel({0, -3});
  float before = span();
  engine.StepFrame();
  EXPECT_LT(span(), before);
  // The fingers lie evenly on both sides of the pointer, which keeps the centre of the zoom under
  // it.
  EXPECT_EQ((Input::GetTouch(0).position + Input::GetTouch(1).position) * 0.5f, Vec2(300, 300));
  // With no wheel motion left to apply, the pinch ends by itself.
  engine.StepFrame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  engine.StepFrame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, EmulationCanBeTurnedOffAndYieldsToRealFingers) {
  Input::SetSimulateTouchWithMouse(false);
  Input::InjectMouseButton(0, true);
  engine.StepFrame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_TRUE(Input::GetMouseButton(0)) << "the mouse itself still works";
  // The button is released before emulation returns and the frame is stepped, so the press below
  // starts a fresh touch.
  Input::InjectMouseButton(0, false);
  Input::SetSimulateTouchWithMouse(true);
  engine.StepFrame();

  Input::InjectMouseButton(0, true);
  engine.StepFrame();
  ASSERT_EQ(Input::touchCount(), 1);
  Input::InjectTouch(0, TouchPhase::Began, {1, 1});
  engine.StepFrame();
  ASSERT_EQ(Input::touchCount(), 2);
  // A real finger cancels the emulated one instead of ending it, so the broken-off press need not
  // be taken for a tap. For this frame both are listed, with the cancelled touch first.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).type, TouchType::Direct);
}

}  // namespace
}  // namespace engine
