/*
 * Checks devices that show something: clock hands, a video camera with its monitor, a television
 * and a text display. The clock reads its time through a replaceable static function, which lets a
 * test choose the hour. The video camera and its monitor are bound to each other, so losing either
 * one takes the other along, and those tests hold Refs to see it happen. The remaining devices are
 * toggled and their child objects compared with the expected on or off state.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/QuadRenderer.h"
#include "game/items/devices/CameraBehaviour.h"
#include "game/items/devices/CameraMonitorBehaviour.h"
#include "game/items/devices/ClockBehaviour.h"
#include "game/items/devices/DisplayBehaviour.h"
#include "game/items/devices/TVBehaviour.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;

class ScreensAndClocksTest : public testing::SandboxFixture {
 protected:
  // The clock source is static and would carry a test's lambda into the next test, so it is
  // cleared here.
  void TearDown() override {
    ClockBehaviour::localClock = nullptr;
    SandboxFixture::TearDown();
  }
};

// Converts a local wall-clock time to a time point. mktime reads the fields in the machine's own
// zone, and -1 lets it work out daylight saving, so the clock shows the same hour wherever the
// test runs. The day itself is arbitrary.
std::chrono::system_clock::time_point LocalTime(int hour, int minute) {
  std::tm t{};
  t.tm_year = 126;
  t.tm_mon = 5;
  t.tm_mday = 1;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

TEST_F(ScreensAndClocksTest, TheClockHandsShowTheLocalTime) {
  GameObject* clock = GameObject::Create("Clock");
  auto* behaviour = clock->AddComponent<ClockBehaviour>();
  behaviour->hourHand = GameObject::Create("Hour", clock->transform())->transform();
  behaviour->minuteHand = GameObject::Create("Minute", clock->transform())->transform();
  // Angles run counter-clockwise from the right, so twelve is at 90. The minute hand is at 90 - 6
  // x minutes, the hour hand at 90 - 30 x hours - minutes / 2. At 3:30 that gives -90 = 270 and
  // -15 = 345, and at 6:15 the hour hand is at -97.5 = 262.5. 15:30 must match 3:30.
  struct Case {
    int hour, minute;
    float minuteAngle, hourAngle;
  };
  for (Case c : {Case{3, 30, 270, 345}, Case{15, 30, 270, 345}, Case{0, 0, 90, 90}, Case{9, 0, 90, 180},
                 Case{6, 15, 0, 262.5f}}) {
    // The case is captured by value, since the function stays installed after this loop pass has
    // ended.
    ClockBehaviour::localClock = [c] { return LocalTime(c.hour, c.minute); };
    StepFrames(1);
    EXPECT_NEAR(behaviour->minuteHand->localEulerAngles().z, c.minuteAngle, 0.01f) << c.hour << ":" << c.minute;
    EXPECT_NEAR(behaviour->hourHand->localEulerAngles().z, c.hourAngle, 0.01f) << c.hour << ":" << c.minute;
  }
}

class VideoCameraTest : public ScreensAndClocksTest {
 protected:
  void SetUp() override {
    ScreensAndClocksTest::SetUp();
    item = GameObject::Create("Video camera");
    // Inactive while it is put together, so the camera behaviour wakes with its hidden camera,
    // screen and monitor set. The size of 4 given below is the zoom at scale 1.
    item->SetActive(false);
    item->transform()->SetPosition({2, 3, 0});
    GameObject* hidden = GameObject::Create("Hidden camera", item->transform());
    hidden->AddComponent<engine::Camera>()->orthographicSize = 4;
    monitorObject = GameObject::Create("Monitor");
    GameObject* screen = GameObject::Create("Screen", monitorObject->transform());
    camera = item->AddComponent<CameraBehaviour>();
    camera->camera = hidden->GetComponent<engine::Camera>();
    camera->monitorMeshRenderer = screen->AddComponent<engine::QuadRenderer>();
    camera->monitor = monitorObject;
    item->SetActive(true);
  }
  GameObject* item = nullptr;
  GameObject* monitorObject = nullptr;
  CameraBehaviour* camera = nullptr;
};

TEST_F(VideoCameraTest, TheHiddenCameraFilmsIntoTheMonitorAndFollowsOnlyThePosition) {
  ASSERT_TRUE(camera->cameraTransform);
  // The hidden camera is taken off the item on waking; as a child it would inherit the item's
  // rotation and scale.
  EXPECT_EQ(camera->cameraTransform->parent(), nullptr);
  ASSERT_TRUE(camera->renderTexture());
  EXPECT_EQ(camera->renderTexture()->width(), 512);
  EXPECT_EQ(camera->renderTexture()->depthBits(), 24);
  EXPECT_EQ(camera->camera->targetTexture, camera->renderTexture());
  EXPECT_EQ(camera->monitorMeshRenderer->sharedMaterial()->mainTexture(), camera->renderTexture());

  // The item gets a depth of 3 and a turn of 40 degrees, and neither may reach the camera: it
  // keeps z at -10 and stays upright.
  item->transform()->SetPosition({5, -1, 3});
  item->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 40));
  StepFrames(1);
  engine::Vec3 at = camera->cameraTransform->position();
  EXPECT_FLOAT_EQ(at.x, 5);
  EXPECT_FLOAT_EQ(at.y, -1);
  EXPECT_FLOAT_EQ(at.z, -10);
  EXPECT_NEAR(camera->cameraTransform->eulerAngles().z, 0, 1e-3f);
}

TEST_F(VideoCameraTest, ResizingZoomsAndMirroringKeepsTheZoom) {
  StepFrames(1);
  EXPECT_FLOAT_EQ(camera->camera->orthographicSize, 4);
  // The zoom follows the size of the scale without its sign, so -1 leaves it at 4 and 2 gives 4 x
  // 2 = 8.
  item->transform()->SetLocalScale({-1, 1, 1});
  StepFrames(1);
  EXPECT_FLOAT_EQ(camera->camera->orthographicSize, 4) << "mirrored";
  item->transform()->SetLocalScale({2, 2, 1});
  StepFrames(1);
  EXPECT_FLOAT_EQ(camera->camera->orthographicSize, 8);
}

TEST_F(VideoCameraTest, DestroyingTheItemTakesTheHiddenCameraAndTheMonitor) {
  // Both Refs are taken before the item goes. Neither object is a child of the item, so its
  // destruction does not reach them by itself and the camera has to remove them.
  engine::Ref<GameObject> hidden = camera->cameraTransform->gameObject();
  engine::Ref<GameObject> monitor = monitorObject;
  engine::Object::Destroy(item);
  StepFrames(2);
  EXPECT_FALSE(hidden);
  EXPECT_FALSE(monitor);
}

TEST_F(VideoCameraTest, TheMonitorSwitchesItsPictureAndLosingItTakesTheCamera) {
  auto* screen = monitorObject->AddComponent<CameraMonitorBehaviour>();
  screen->indicator = GameObject::Create("Indicator", monitorObject->transform());
  screen->renderImage = camera->monitorMeshRenderer->gameObject();
  screen->background = GameObject::Create("Background", monitorObject->transform());
  screen->camera = item;
  screen->cameraBehaviour = camera;
  // The component was added to an active object and woke before its fields were set, so waking is
  // repeated by hand to apply the starting state.
  screen->Awake();
  EXPECT_FALSE(screen->background->activeSelf());
  // The monitor starts switched on, so the first press turns it off: picture and indicator go, the
  // background appears.
  screen->Interact();
  EXPECT_FALSE(screen->isActivated);
  EXPECT_FALSE(screen->renderImage->activeSelf());
  EXPECT_FALSE(screen->indicator->activeSelf());
  EXPECT_TRUE(screen->background->activeSelf());
  screen->Interact();
  EXPECT_TRUE(screen->renderImage->activeSelf());
  EXPECT_FALSE(screen->background->activeSelf());

  engine::Ref<GameObject> cameraItem = item;
  // Deactivating the monitor is enough, it need not be destroyed: the camera item is gone a frame
  // later.
  monitorObject->SetActive(false);
  StepFrames(1);
  EXPECT_FALSE(cameraItem);
}

TEST_F(ScreensAndClocksTest, ATvRollsItsHiddenPictureEachTimeItComesOn) {
  PhysicalBehaviour* body = SpawnProp({0, 1}, MaterialType::Metal, {1, 1}, "TV");
  auto* tv = body->gameObject()->AddComponent<TVBehaviour>();
  tv->mainImage = GameObject::Create("Picture", body->transform());
  tv->indicator = GameObject::Create("Indicator", body->transform());
  tv->secretImage = GameObject::Create("Secret", body->transform());
  tv->secretImage->SetActive(false);
  tv->tvSound = engine::AudioClip::Create("noise", 4410, 1, 44100).value();
  StepFrames(1);
  EXPECT_TRUE(body->audioSource->loop);
  EXPECT_EQ(body->audioSource->clip, tv->tvSound);

  // A fixed seed makes the number of hits below the same on every run.
  engine::Random::InitState(7);
  int secret = 0;
  constexpr int kTries = 400;
  // Each pass switches on and off again, so the hidden picture is rolled once per pass and has to
  // be cleared before the next.
  for (int i = 0; i < kTries; ++i) {
    tv->Interact();
    ASSERT_TRUE(tv->mainImage->activeSelf());
    ASSERT_TRUE(body->audioSource->isPlaying());
    secret += tv->secretImage->activeSelf();
    tv->Interact();
    ASSERT_FALSE(tv->secretImage->activeSelf()) << "switching off hides it";
    ASSERT_FALSE(tv->mainImage->activeSelf());
    ASSERT_FALSE(body->audioSource->isPlaying());
  }
  // 400 tries at 16 in 101 give about 63 hits. The limits of 32 and 104 are wide enough for the
  // spread, yet catch a roll that almost never or far too often succeeds.
  EXPECT_GT(secret, kTries * 8 / 100);
  EXPECT_LT(secret, kTries * 26 / 100) << "about 16 in 101";
}

TEST_F(ScreensAndClocksTest, ADisplayShowsItsTextWhileOn) {
  GameObject* panel = GameObject::Create("Display");
  auto* display = panel->AddComponent<DisplayBehaviour>();
  display->textObject = GameObject::Create("Text", panel->transform());
  display->indicator = GameObject::Create("Indicator", panel->transform());
  // The text starts hidden but the indicator does not. The first call must leave both visible, so
  // it sets them from the display's own state instead of flipping each one.
  display->textObject->SetActive(false);
  display->TurnActive();
  EXPECT_TRUE(display->textObject->activeSelf());
  EXPECT_TRUE(display->indicator->activeSelf());
  display->TurnActive();
  EXPECT_FALSE(display->textObject->activeSelf());
  EXPECT_FALSE(display->indicator->activeSelf());
}

}  // namespace
}  // namespace game
