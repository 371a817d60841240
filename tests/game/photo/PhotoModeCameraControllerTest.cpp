/*
 * Ticks the photo mode camera with hand-made input on a fixed screen and compares where it lands
 * with worked numbers. The controller writes to a bare transform, so no real camera is needed.
 * Tests adjust the shared config before Make builds a controller at the origin, then zoom, pan,
 * drag or roll it.
 */
#include <gtest/gtest.h>

#include "engine/input/ScreenInfo.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"
#include "game/photo/PhotoModeCameraController.h"
#include "game/photo/PhotoModeConfigSO.h"

namespace game::testing {
namespace {

using engine::Vec2;

class PhotoModeCameraControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // At a size of 10 the view is 20 units high, so one of the 500 screen pixels drags the camera
    // by 0.04 units.
    engine::ScreenInfo::SetSizeOverride(1000, 500);
    camera = engine::GameObject::Create("Camera")->transform();
  }
  void TearDown() override { engine::ScreenInfo::ClearSizeOverride(); }
  PhotoModeCameraController Make() {
    PhotoModeCameraController c(camera, &config, 10);
    c.Teleport({0, 0});
    return c;
  }
  Vec2 Position() const { return {camera->position().x, camera->position().y}; }

  engine::TestEngine engine;
  PhotoModeConfigSO config;
  engine::Transform* camera = nullptr;
};

TEST_F(PhotoModeCameraControllerTest, ZoomStaysInsideTheConfiguredRangeAndCompoundsOnItsTarget) {
  PhotoModeCameraController c = Make();
  EXPECT_NEAR(c.TickZoom(1, 0, 1), 10.0f / 6.0f, 1e-4);
  EXPECT_FLOAT_EQ(Make().TickZoom(500, 0, 1), 40);
  c.SetZoomTarget(10);
  // The size passed in stays 10 both times, yet the second pinch starts from the first one's
  // target: 10 * 0.65 = 6.5, then 6.5 * 0.65 = 4.225.
  c.TickZoom(10, 100, 0);
  EXPECT_FLOAT_EQ(c.ZoomTarget(), 6.5f) << "a pinch of 100 at speed 0.35 scales the target by 0.65";
  c.TickZoom(10, 100, 0);
  EXPECT_FLOAT_EQ(c.ZoomTarget(), 6.5f * 0.65f);
}

TEST_F(PhotoModeCameraControllerTest, PanAxisIsNormalisedAndScaledByZoom) {
  // Without smoothing and grid snapping the camera reaches its target within one tick, so exact
  // distances can be compared.
  config.panSmoothTime = 0;
  config.snapCameraToPixelGrid = false;
  config.maxDistanceFromStart = 0;
  PhotoModeCameraController c = Make();
  PhotoModeCameraInput input;
  input.PanAxis = {1, 1};
  c.Tick(input, 0.1f, 20);
  EXPECT_NEAR(Position().magnitude(), 9 * 2 * 0.1f, 1e-4) << "length 1, twice as fast zoomed out to twice the size";
  input.Boost = true;
  input.PanAxis = {1, 0};
  c.Tick(input, 0.1f, 10);
  // The first tick left 1.8 / sqrt(2) on x. The boosted one adds 9 * 0.1 * 2.5 = 2.25, so boost
  // multiplies the speed by 2.5.
  EXPECT_NEAR(c.TargetPosition().x, 1.8f / std::sqrt(2.0f) + 2.25f, 1e-4);
}

TEST_F(PhotoModeCameraControllerTest, TheCameraStaysOnItsLeashAndInsideTheBounds) {
  config.panSmoothTime = 0;
  config.snapCameraToPixelGrid = false;
  PhotoModeCameraController c = Make();
  PhotoModeCameraInput input;
  input.DragDelta = {-100000, 0};
  c.Tick(input, 0.1f, 10);
  EXPECT_NEAR(Position().x, 70, 1e-3) << "60 units plus the view size, with empty bounds";

  // The bounds run from -5 to 5 on x, and the camera is pulled back to their edge although its
  // leash would allow 70.
  c.Bounds = {-5, -5, 10, 10};
  c.Tick(input, 0.1f, 10);
  EXPECT_NEAR(Position().x, 5, 1e-4);
}

TEST_F(PhotoModeCameraControllerTest, DraggingFollowsTheFingerAndSnapsToThePixelGrid) {
  config.panSmoothTime = 0;
  PhotoModeCameraController c = Make();
  c.PixelHeight = 400;  // a size of 10 gives 0.05 units per photo pixel
  PhotoModeCameraInput input;
  input.DragDelta = {-25.75f, 0};  // 1.03 units at 500 screen pixels over a size of 10
  c.Tick(input, 0.1f, 10);
  // 1.03 / 0.05 is 20.6 grid steps, which rounds to the nearest whole step, 21, and so to 1.05.
  EXPECT_NEAR(Position().x, 1.05f, 1e-5);
  EXPECT_FLOAT_EQ(camera->position().z, PhotoModeCameraController::CameraDepth);
}

TEST_F(PhotoModeCameraControllerTest, RollIsClampedAndReadBackFromThePose) {
  PhotoModeCameraController c = Make();
  c.SetRoll(60);
  EXPECT_FLOAT_EQ(c.Roll(), 45);
  c.SetRoll(-20);
  // A new controller takes the camera's present tilt as its zero. The old one still measures from
  // the upright pose it was built with, so it reads -20 back.
  PhotoModeCameraController fresh(camera, &config, 10);
  EXPECT_NEAR(fresh.Roll(), 0, 1e-4) << "measured from the rotation at construction";
  c.SyncFromTransform();
  EXPECT_NEAR(c.Roll(), -20, 1e-3);
}

}  // namespace
}  // namespace game::testing
