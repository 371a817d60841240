/*
 * Checks how the water camera and its quad react to liquid in the scene, to the quality switch, to
 * zoom and to a moved main camera. The fixture wires the camera by hand; the tests then step
 * frames or call into it and read back the state. Sizes come from a fixed screen override, so the
 * expected numbers do not depend on the display.
 */
#include <gtest/gtest.h>

#include "../support/SandboxFixture.h"
#include "engine/input/ScreenInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GraphicsQualityManager.h"
#include "game/items/devices/LiquidBehaviour.h"
#include "game/tools/CameraMovement.h"
#include "game/tools/WaterCamera.h"

using namespace engine;

namespace game::testing {
namespace {

// An 800 x 600 screen and the water camera under the main camera with its quad, on a
// headless device (the texture needs one).
class WaterCameraTest : public SandboxFixture {
 protected:
  // Runs once for the suite and keeps a device that already exists. The result of the creation is
  // dropped here, because SetUp asks for the device again and skips the test when there is none.
  static void SetUpTestSuite() {
    if (GraphicsDevice::Get()) return;
    WindowOptions options;
    options.title = "water camera tests";
    options.width = 64;
    options.height = 64;
    options.headless = true;
    options.vsync = false;
    (void)GraphicsDevice::Create(options);
  }
  void SetUp() override {
    if (!GraphicsDevice::Get()) GTEST_SKIP() << "no GL context";
    ScreenInfo::SetSizeOverride(800, 600);
    SandboxFixture::SetUp();
    GameObject* object = GameObject::Create("Water Camera", camera->transform());
    // The object stays inactive until its references are filled in, so it first becomes active
    // fully wired.
    object->SetActive(false);
    water = object->AddComponent<WaterCamera>();
    water->thisCamera = object->AddComponent<Camera>();
    water->mainCamera = camera->GetComponent<Camera>();
    water->mainCameraTransform = camera->transform();
    quad = GameObject::Create("Water Screen", camera->transform())->AddComponent<SpriteRenderer>();
    water->rendererTransform = quad->transform();
    object->SetActive(true);
  }
  void TearDown() override {
    // The flag is static and would carry over into later tests.
    GraphicsQualityManager::isPotato = false;
    SandboxFixture::TearDown();
    ScreenInfo::ClearSizeOverride();
  }

  WaterCamera* water = nullptr;
  SpriteRenderer* quad = nullptr;
};

TEST_F(WaterCameraTest, CameraAndQuadWorkOnlyWhileLiquidIsEnabled) {
  StepFrames(2);
  EXPECT_FALSE(water->thisCamera->enabled());
  EXPECT_FALSE(quad->enabled());
  auto* liquid = GameObject::Create("Drop")->AddComponent<LiquidBehaviour>();
  StepFrames(1);
  EXPECT_TRUE(water->thisCamera->enabled());
  EXPECT_FALSE(quad->enabled());
  // The quad comes on one frame after the camera, while switching off takes both away in the same
  // frame.
  StepFrames(1);
  EXPECT_TRUE(quad->enabled());
  liquid->gameObject()->SetActive(false);
  StepFrames(1);
  EXPECT_FALSE(water->thisCamera->enabled());
  EXPECT_FALSE(quad->enabled());
}

TEST_F(WaterCameraTest, TheTextureHasHalfTheScreenOnLowEndDevices) {
  ASSERT_TRUE(water->runtimeTarget());
  EXPECT_EQ(water->targetWidth(), 800);
  EXPECT_EQ(water->targetHeight(), 600);
  EXPECT_EQ(water->thisCamera->targetTexture, water->runtimeTarget());
  // The flag changes before the event is raised, so a listener that reads either one sees the new
  // quality.
  GraphicsQualityManager::isPotato = true;
  GraphicsQualityManager::OnQualityChanged.Invoke(true);
  EXPECT_EQ(water->targetWidth(), 400);
  EXPECT_EQ(water->targetHeight(), 300);
  GraphicsQualityManager::isPotato = false;
  GraphicsQualityManager::OnQualityChanged.Invoke(false);
  EXPECT_EQ(water->targetWidth(), 800);
}

TEST_F(WaterCameraTest, AZoomKeepsTheQuadOverTheWholeView) {
  // An orthographic size is half the view's height, so 3 needs a quad 6 high and 6 * 800 / 600 = 8
  // wide.
  water->mainCamera->orthographicSize = 3;
  water->CorrectSize();
  EXPECT_FLOAT_EQ(water->thisCamera->orthographicSize, 3.0f);
  EXPECT_FLOAT_EQ(quad->transform()->localScale().y, 6.0f);
  EXPECT_FLOAT_EQ(quad->transform()->localScale().x, 8.0f);
}

TEST_F(WaterCameraTest, ItFollowsTheMainCamera) {
  camera->transform()->SetPosition({3, 4, -10});
  water->transform()->SetParent(nullptr, true);
  StepFrames(1);
  EXPECT_EQ(water->transform()->position(), (Vec3{3, 4, -10}));
}

}  // namespace
}  // namespace game::testing
