/*
 * Drives the camera controller with injected mouse and touch input and checks panning, following
 * and zooming. Input is injected first, frames are then stepped so that the controller reacts, and
 * only after that are the camera position and size read. The zooming and following flags and the
 * movement block are static, so they are shared by everything that touches CameraMovement.
 */
#include "ToolsFixture.h"
#include "game/core/Utility.h"

namespace game::testing {
namespace {

using engine::TouchPhase;
using engine::Vec2;

class CameraMovementTest : public ToolsFixture {
 protected:
  // The base call must run first because it leaves CameraMovement::Instance ready to use. A speed
  // of 0.01 makes 100 pixels of pinch change the size by 1.
  void AddServices() override {
    ToolsFixture::AddServices();
    controller = CameraMovement::Instance;
    controller->touchZoomSpeed = 0.01f;
  }
  Vec2 CameraAt() const {
    engine::Vec3 p = camera->transform()->position();
    return {p.x, p.y};
  }
  float Size() const { return Camera()->orthographicSize; }
  // Two fingers that come down `span` pixels apart around the screen centre and then
  // move to `toSpan` over a few frames.
  void Pinch(float span, float toSpan) {
    Vec2 centre{640, 360};
    engine::Input::InjectTouch(0, TouchPhase::Began, centre - Vec2{span / 2, 0});
    engine::Input::InjectTouch(1, TouchPhase::Began, centre + Vec2{span / 2, 0});
    // The landing gets its own frame, so the first move has an earlier span to be compared with.
    StepFrames(1);
    for (int i = 1; i <= 4; ++i) {
      // For a pinch from 100 to 500 the half spans are 100, 150, 200 and 250 pixels.
      float half = (span + (toSpan - span) * static_cast<float>(i) / 4.0f) / 2;
      engine::Input::InjectTouch(0, TouchPhase::Moved, centre - Vec2{half, 0});
      engine::Input::InjectTouch(1, TouchPhase::Moved, centre + Vec2{half, 0});
      StepFrames(1);
    }
  }
  void LiftFingers() {
    // Each touch ends where it last was, so lifting adds no pinch movement.
    engine::Input::InjectTouch(0, TouchPhase::Ended, engine::Input::GetTouch(0).position);
    engine::Input::InjectTouch(1, TouchPhase::Ended, engine::Input::GetTouch(1).position);
    StepFrames(2);
  }
  CameraMovement* controller = nullptr;
};

TEST_F(CameraMovementTest, DraggingEmptyWorldKeepsThePointUnderTheFinger) {
  Press({3, 3});
  EXPECT_TRUE(controller->isMoving);
  // The finger goes 2 left and 1 down, so the camera must go 2 right and 1 up to keep (3, 3) under
  // it.
  DragTo({1, 2}, 5);
  Vec2 under = ToWorld(engine::Input::mousePosition());
  EXPECT_NEAR(under.x, 3, 1e-3);
  EXPECT_NEAR(under.y, 3, 1e-3);
  EXPECT_NEAR(CameraAt().x, 2, 1e-3);
  Release();
  EXPECT_FALSE(controller->isMoving);
  Vec2 still = CameraAt();
  MouseTo({-3, -1});
  StepFrames(2);
  EXPECT_EQ(CameraAt(), still) << "a released pointer pans nothing";
}

TEST_F(CameraMovementTest, PanAndFollowStayInsideTheBounds) {
  controller->movementMinBounds = {-1, -0.5f};
  controller->movementMaxBounds = {1, 0.5f};
  Press({3, 3});
  // Unbounded, this drag would put the camera at (8, 8).
  DragTo({-5, -5}, 4);
  EXPECT_EQ(CameraAt(), (Vec2{1, 0.5f}));
  Release();

  PhysicalBehaviour* target = SpawnProp({-6, 2});
  // Without gravity the target stays at height 2, above the upper bound of 0.5.
  target->rb->SetGravityScale(0);
  controller->SetFollow(target->transform(), true);
  StepFrames(1);
  EXPECT_EQ(CameraAt(), (Vec2{-1, 0.5f})) << "a target outside leaves the camera at the edge";
  EXPECT_FLOAT_EQ(camera->transform()->position().z, -10);
  engine::Object::DestroyImmediate(target->gameObject());
  StepFrames(1);
  EXPECT_FALSE(CameraMovement::isFollowing);
}

TEST_F(CameraMovementTest, PinchZoomsWithinTheLimits) {
  struct Case {
    const char* name;
    float span, toSpan, size;
  };
  // 0.01 world units per pixel: 400 px apart is 4 units in, 4000 px together 40 out.
  const Case cases[] = {
      {"apart zooms in", 100, 500, 1.0f},
      {"together zooms out", 4500, 500, 30.0f},
      {"a small pinch", 300, 400, 4.0f},
  };
  for (const Case& c : cases) {
    // The size carries over between cases, so it is reset: 5 - 4 = 1, 5 + 40 = 45 held at 30, and
    // 5 - 1 = 4.
    Camera()->orthographicSize = 5;
    Pinch(c.span, c.toSpan);
    EXPECT_TRUE(CameraMovement::isZooming) << c.name;
    EXPECT_NEAR(Size(), c.size, 1e-3) << c.name;
    LiftFingers();
    EXPECT_FALSE(CameraMovement::isZooming) << c.name;
  }
}

TEST_F(CameraMovementTest, TheMouseWheelPinchesOnADesktop) {
  MouseTo({0, 0});
  StepFrames(1);
  engine::Input::InjectMouseWheel({0, 3});
  StepFrames(1);
  engine::Input::InjectMouseWheel({0, 3});
  StepFrames(1);
  EXPECT_LT(Size(), 5.0f);
  EXPECT_GE(Size(), controller->zoomMinOrtho);
  // At this speed one notch overshoots, so landing exactly on the maximum shows the clamp.
  controller->mouseZoomSpeed = 100;
  engine::Input::InjectMouseWheel({0, -1});
  StepFrames(1);
  controller->PCZoom();
  EXPECT_FLOAT_EQ(Size(), controller->zoomMaxOrtho);
}

TEST_F(CameraMovementTest, APinchDuringADragDoesNotZoom) {
  dragTool->isDrag = true;
  // Without the drag flag this same gesture would bring the size down to 1.
  Pinch(100, 500);
  EXPECT_FLOAT_EQ(Size(), 5.0f);
  EXPECT_FALSE(CameraMovement::isZooming);
  dragTool->isDrag = false;
}

TEST_F(CameraMovementTest, APressOnTheInterfaceNeverStartsAPan) {
  Utility::isHoldingUI = true;
  Press({3, 3});
  // The flag is down again before the pointer moves, so the refusal has to be decided at the
  // press.
  Utility::isHoldingUI = false;
  DragTo({0, 0}, 3);
  EXPECT_FALSE(controller->isMoving);
  EXPECT_EQ(CameraAt(), (Vec2{0, 0}));
}

TEST_F(CameraMovementTest, ABlockedPanHoldsTheViewAndGoesOnFromItsAnchor) {
  Press({3, 3});
  CameraMovement::isMovementBlocked = true;
  // The anchor stays at x = 3 while blocked, so unblocking with the finger at 2 moves the camera
  // by 1 at once.
  DragTo({2, 3}, 2);
  EXPECT_EQ(CameraAt(), (Vec2{0, 0}));
  EXPECT_TRUE(controller->isMoving);
  CameraMovement::isMovementBlocked = false;
  StepFrames(1);
  EXPECT_NEAR(CameraAt().x, 1, 1e-3) << "the whole finger movement since the anchor";
}

TEST_F(CameraMovementTest, AnotherFingerTakingOverReanchorsWithoutAJump) {
  Finger(0, TouchPhase::Began, {3, 3});
  StepFrames(1);
  Finger(1, TouchPhase::Began, {-3, 3});
  StepFrames(1);
  // Keeping the old anchor at x = 3 while finger 1 rests at -3 would throw the camera 6 units
  // sideways.
  Finger(0, TouchPhase::Ended, {3, 3});
  StepFrames(2);
  ASSERT_EQ(engine::Input::touchCount(), 1);
  EXPECT_EQ(controller->previousFingerId, 1);
  EXPECT_EQ(CameraAt(), (Vec2{0, 0}));
  Finger(1, TouchPhase::Moved, {-4, 3});
  StepFrames(1);
  EXPECT_NEAR(CameraAt().x, 1, 1e-3);
}

}  // namespace
}  // namespace game::testing
