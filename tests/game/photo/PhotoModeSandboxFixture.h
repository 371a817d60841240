/*
 * Gives photo mode tests a running sandbox with a controller, its input router and fake platform
 * services. SetUp installs the fakes and the screen size before it makes the controller, and
 * TearDown destroys the controller before it takes them away again. Without a graphics device
 * SetUp skips early and leaves the pointers null, so a derived SetUp has to check IsSkipped()
 * after calling it.
 */
#pragma once
#include "../tools/ToolsFixture.h"
#include "PhotoModeGpuFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/base/Log.h"
#include "engine/input/ScreenInfo.h"
#include "engine/object/Time.h"
#include "engine/platform/FakeDeviceInfo.h"
#include "engine/platform/FakeGallery.h"
#include "engine/platform/FakeShareSheet.h"
#include "engine/platform/Platform.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/io/Files.h"
#include "engine/ui/Canvas.h"
#include "game/core/TimeManager.h"
#include "game/photo/HideInPhotoMode.h"
#include "game/photo/PhotoModeConfigSO.h"
#include "game/photo/PhotoModeController.h"
#include "game/photo/PhotoModeInputRouter.h"
#include "game/photo/PhotoModePresetRepository.h"
#include "game/photo/PhotoModeRig.h"

namespace game::testing {

// The sandbox with a photo-mode controller on a headless GL device; the device is a
// 4 GB, four-core machine, which photo mode counts as the Low tier.
class PhotoModeSandboxFixture : public ToolsFixture {
 protected:
  static void SetUpTestSuite() { EnsureHeadlessDevice(); }
  void SetUp() override {
    if (!engine::GraphicsDevice::Get()) GTEST_SKIP() << "no GL ES 3.0 context";
    ToolsFixture::SetUp();
    engine::ScreenInfo::SetSizeOverride(320, 180);
    engine::Platform::SetDeviceInfo(std::make_unique<engine::FakeDeviceInfo>());
    auto gallery = std::make_unique<engine::FakeGallery>();
    // The raw pointer is taken before the move, which empties the local one. The platform owns the
    // fake from then on, so the pointer is good until Platform::Reset.
    this->gallery = gallery.get();
    engine::Platform::SetGallery(std::move(gallery));
    auto share = std::make_unique<engine::FakeShareSheet>();
    this->share = share.get();
    engine::Platform::SetShareSheet(std::move(share));
    timeManager = sceneRoot->AddComponent<TimeManager>();
    config = std::make_shared<PhotoModeConfigSO>();
    PhotoModeTierProfile low;
    low.tier = PhotoModeQualityTier::Low;
    config->tierProfiles = {low};
    auto* go = engine::GameObject::Create("Photo Mode");
    router = go->AddComponent<PhotoModeInputRouter>();
    // The object is inactive while the controller is added, so its configuration and router are in
    // place before it becomes active.
    go->SetActive(false);
    photo = go->AddComponent<PhotoModeController>();
    photo->_config = config;
    photo->_inputRouter = router;
    go->SetActive(true);
    photo->OnStateChanged += [this](PhotoModeState s) { states.push_back(s); };
    StepFrames(1);
  }
  void TearDown() override {
    // The scene's end closes photo mode; our listeners go first.
    if (photo) engine::Object::DestroyImmediate(photo->gameObject());
    // These overrides are global and would otherwise carry over into the next test.
    engine::ScreenInfo::ClearSizeOverride();
    engine::Platform::Reset();
    HideInPhotoMode::SetAllHidden(false, false);
  }
  // The result stays -1 when the mixer writes no value.
  float Pitch() const {
    float v = -1;
    engine::AudioEngine::mixer().GetFloat("EffectsPitch", v);
    return v;
  }
  void Key(engine::KeyCode key) {
    engine::Input::InjectKey(key, true);
    // One frame with the key down and one with it up, so pressing the same key again counts as a
    // new press.
    StepFrames(1);
    engine::Input::InjectKey(key, false);
    StepFrames(1);
  }
  // Frames until the exposure is done.
  void Expose() {
    photo->Capture();
    // At most 200 frames: an exposure that never ends leaves the state at Capturing for the test
    // to notice instead of hanging it.
    for (int i = 0; i < 200 && photo->State() == PhotoModeState::Capturing; ++i) StepFrames(1);
  }

  std::shared_ptr<PhotoModeConfigSO> config;
  PhotoModeController* photo = nullptr;
  PhotoModeInputRouter* router = nullptr;
  TimeManager* timeManager = nullptr;
  engine::FakeGallery* gallery = nullptr;
  engine::FakeShareSheet* share = nullptr;
  std::vector<PhotoModeState> states;
  engine::LogCapture log;
};

}  // namespace game::testing
