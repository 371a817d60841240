/*
 * Checks that gameplay gives up control to photo mode and gets it back unchanged, using the
 * camera, tools and input helpers of ToolsFixture. One test suspends and restores the camera
 * controller, the other locks the world tools in the middle of a drag. Both touch static flags, so
 * each test looks at them on both sides of the hand-back.
 */
#include "../tools/ToolsFixture.h"
#include "engine/render/Camera.h"
#include "game/photo/PhotoModeController.h"
#include "game/photo/PhotoModeGameplayLock.h"
#include "game/tools/SelectingManager.h"
#include "game/tools/WaterCamera.h"

namespace game::testing {
namespace {

class PhotoModeHandOverTest : public ToolsFixture {};

TEST_F(PhotoModeHandOverTest, TheCameraControllerIsSuspendedAndRestoredAsItWas) {
  auto* waterObject = engine::GameObject::Create("Water Camera", camera->transform());
  auto* water = waterObject->AddComponent<WaterCamera>();
  water->mainCamera = Camera();
  water->thisCamera = waterObject->AddComponent<engine::Camera>();
  CameraMovement::isMovementBlocked = false;
  auto* photo = engine::GameObject::Create("Photo")->AddComponent<PhotoModeController>();

  photo->SuspendGameplayCameraControl();
  EXPECT_FALSE(CameraMovement::Instance->enabled());
  EXPECT_TRUE(CameraMovement::isMovementBlocked);
  // The size changes between the two calls, so the last check can only pass if restoring takes the
  // main camera's size of that moment.
  Camera()->orthographicSize = 9;
  photo->RestoreGameplayCameraControl();
  EXPECT_TRUE(CameraMovement::Instance->enabled());
  EXPECT_FALSE(CameraMovement::isMovementBlocked);
  EXPECT_FLOAT_EQ(water->thisCamera->orthographicSize, 9) << "the water camera is brought in line";
}

TEST_F(PhotoModeHandOverTest, TheGameplayLockEndsTheDragAndSwitchesTheWorldToolsOffUntilReleased) {
  PhysicalBehaviour* body = SpawnProp({0, 2});
  // Without gravity the body stays at the pressed point, so the second press lands on it too and
  // only the lock can keep it from counting.
  body->rb->SetGravityScale(0);
  Press({0, 2});
  ASSERT_TRUE(dragTool->isDrag);

  PhotoModeGameplayLock lock;
  // Acquire is not called first: this call alone switches the tools off, and Release must still
  // undo it.
  lock.EndInProgressInteractions();
  EXPECT_FALSE(dragTool->isDrag);
  EXPECT_FALSE(DragTool::draggedObject);
  EXPECT_TRUE(RaycastController::IgnoreObjectsDetecting);
  EXPECT_FALSE(SelectingManager::canWork);
  Release();
  Press({0, 2});
  EXPECT_EQ(contextMenu->contextClicks, 1) << "only the press before the lock counted";
  Release();

  lock.Release();
  EXPECT_FALSE(RaycastController::IgnoreObjectsDetecting);
  EXPECT_TRUE(SelectingManager::canWork);
}

}  // namespace
}  // namespace game::testing
