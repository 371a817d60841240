/*
 * Drives the time, shake and stun managers frame by frame in a sandbox scene and checks what they
 * leave in the time scale, the camera rig, the vignette and the audio. The managers share global
 * state, such as Time::timeScale, the camera shake option and the Instance pointers, so the order
 * of calls inside a test matters. A shake, for example, has to start before the clock is stopped,
 * because a paused game refuses new ones. Expected values follow from the arguments passed in,
 * such as a peak at a fifth of a stun's length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/object/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Volume.h"
#include "engine/render/VolumeProfile.h"
#include "game/core/Settings.h"
#include "game/core/ShakeManager.h"
#include "game/core/StunManager.h"
#include "game/core/TimeManager.h"
#include "game/tools/CameraMovement.h"
#include "tests/game/support/SandboxFixture.h"

using namespace engine;

namespace game {
namespace {

std::shared_ptr<Sprite> Icon() {
  return Sprite::Create(Texture2D::Create(2, 2).value(), Rect{0, 0, 2, 2});
}

class TimeManagerTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    auto* go = GameObject::Create("Time");
    // The object stays inactive while its references are filled in, so the manager first wakes
    // with its label and icon in place. The image already carries the running sprite, which the
    // manager must bring back after a pause.
    go->SetActive(false);
    time = go->AddComponent<TimeManager>();
    time->timePercent = GameObject::Create("Label")->AddComponent<Text>();
    time->pausedImage = GameObject::Create("Pause Icon")->AddComponent<Image>();
    time->pausedImage->sprite = running;
    time->pausedSprite = paused;
    go->SetActive(true);
    StepFrames(1);
  }

  float Pitch() const {
    // The starting value of -1 is no valid pitch here, so a failed lookup also fails the caller's
    // comparison with the time scale.
    float v = -1;
    EXPECT_TRUE(AudioEngine::mixer().GetFloat("EffectsPitch", v));
    return v;
  }

  std::shared_ptr<Sprite> running = Icon();
  std::shared_ptr<Sprite> paused = Icon();
  TimeManager* time = nullptr;
};

// Walks one manager through a chain of states, where each row starts from the state the row before
// it left. SlowTime from a pause goes straight to slow motion, and from slow motion back to full
// speed; ChangeTime pauses from either running state. Reordering the rows changes what they test.
TEST_F(TimeManagerTest, PauseAndSlowMotionStates) {
  struct Step {
    void (TimeManager::*op)();
    float scale;
    bool isPaused, slowMo;
    const char* label;
  };
  const Step steps[] = {
      {&TimeManager::SlowTime, 0.2f, false, true, "20\n%"},    // running -> slow
      {&TimeManager::ChangeTime, 0.0f, true, false, "0\n%"},   // slow -> paused
      {&TimeManager::SlowTime, 0.2f, false, true, "20\n%"},    // paused -> slow directly
      {&TimeManager::SlowTime, 1.0f, false, false, "100\n%"},  // slow -> running
      {&TimeManager::ChangeTime, 0.0f, true, false, "0\n%"},   // running -> paused
      {&TimeManager::ChangeTime, 1.0f, false, false, "100\n%"},
  };
  EXPECT_EQ(time->timePercent->text, "100\n%") << "a scene starts running";
  // GCC 12's UndefinedBehaviorSanitizer misreads a member-pointer call made through a
  // fixture member as a null access; through a local pointer it is checked plainly.
  TimeManager* manager = time;
  for (const Step& s : steps) {
    (manager->*s.op)();
    EXPECT_FLOAT_EQ(Time::timeScale(), s.scale) << s.label;
    EXPECT_EQ(TimeManager::isPaused, s.isPaused) << s.label;
    EXPECT_EQ(time->slowMo, s.slowMo) << s.label;
    EXPECT_EQ(time->timePercent->text, s.label);
    EXPECT_FLOAT_EQ(Pitch(), s.scale) << "effect sounds follow the time scale";
    EXPECT_EQ(time->pausedImage->sprite, s.isPaused ? paused : running);
  }
}

TEST_F(TimeManagerTest, SlowMotionUsesTheOptionsPercentageAndRoundsTheLabel) {
  // The value is a percentage: 12.5 becomes a scale of 0.125. It is exactly representable in
  // binary, so the label meets a true tie and gives 12, where rounding halves up would give 13.
  TimeManager::slowMotionValue = 12.5f;
  time->SlowTime();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.125f);
  EXPECT_EQ(time->timePercent->text, "12\n%") << "halves go to even";
}

// ForcePause stops the clock without touching isPaused or the label, and remembers the scale it
// found. Here slow motion gives 0.2, the forced pause 0, and the release 0.2 again rather than 1.
TEST_F(TimeManagerTest, ForcePauseRestoresTheScaleAndLeavesTheFlags) {
  time->SlowTime();
  time->ForcePause(true);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(TimeManager::isPaused);
  EXPECT_EQ(time->timePercent->text, "20\n%");
  time->ForcePause(false);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
}

class ShakeManagerTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    Settings::isCameraShakingEnabled = true;
    CameraMovement::mainCamera = camera->GetComponent<Camera>();
    rig = GameObject::Create("Rig");
    // The rest position is off the origin on purpose: a shake that returned the rig to zero
    // instead of to its starting place would fail the comparisons with Rest().
    rig->transform()->SetLocalPosition({1, 2, 0});
    shake = rig->AddComponent<ShakeManager>();
    StepFrames(1);
  }
  // The option is static and would otherwise stay on for tests that run later in the same process.
  void TearDown() override { Settings::isCameraShakingEnabled = false; }

  Vec3 Rest() const { return {1, 2, 0}; }
  float Roll() const { return rig->transform()->localEulerAngles().z; }

  GameObject* rig = nullptr;
  ShakeManager* shake = nullptr;
};

TEST_F(ShakeManagerTest, TimedShakeReplaysItsLastValuesAndComesToRest) {
  shake->Shake(2, 1, false);
  // Clearing the remaining time ends the first shake by hand, so the 1 read below can only come
  // from the second call. That call passes -1 and 0, which stand for the last intensity and
  // duration, 2 and 1.
  shake->currentShakeTime = 0;
  shake->Shake(-1, 0, false);
  EXPECT_EQ(shake->shakeIntensity, 2);
  EXPECT_EQ(shake->currentShakeTime, 1) << "the last duration again";
  StepFrames(10);
  Vec3 offset = rig->transform()->localPosition() - Rest();
  EXPECT_GT(offset.magnitude(), 0.0f);
  EXPECT_LE(std::fabs(offset.x), 2.0f);
  EXPECT_LE(std::fabs(offset.y), 2.0f);
  // The shake lasts 1 second, so 1.1 more seconds outlast it whatever the ten frames used up. The
  // rig must then be exactly at rest, not merely near it.
  StepSeconds(1.1);
  EXPECT_EQ(rig->transform()->localPosition(), Rest());
}

TEST_F(ShakeManagerTest, ShakesAreRefusedWhenPausedSwitchedOffOrFarAway) {
  struct Case {
    const char* why;
    float scale;
    bool option;
    bool checkDistance;
    Vec2 target;
    bool shakes;
  };
  // Both kinds of shake obey the same conditions. The last two rows show that distance counts only
  // when asked for: 10.5 units away is refused with the check on, while 50 units away shakes with
  // it off.
  const Case cases[] = {
      {"allowed", 1, true, true, {3, 4}, true},
      {"paused", 0, true, false, {0, 0}, false},
      {"option off", 1, false, false, {0, 0}, false},
      {"beyond twice the view size", 1, true, true, {10.5f, 0}, false},
      {"far, but no distance check", 1, true, false, {50, 0}, true},
  };
  for (const Case& c : cases) {
    // A refused call leaves the fields as they were, so without this reset a refused row would
    // still show the shake of the allowed row before it.
    shake->currentShakeTime = 0;
    shake->impulseActive = false;
    Time::SetTimeScale(c.scale);
    Settings::isCameraShakingEnabled = c.option;
    shake->Shake(1, 1, c.checkDistance, c.target);
    shake->ShakeImpulse(1, 1, c.checkDistance, c.target, -1, -1);
    EXPECT_EQ(shake->currentShakeTime > 0, c.shakes) << c.why;
    EXPECT_EQ(shake->impulseActive, c.shakes) << c.why;
  }
  Time::SetTimeScale(1);
}

TEST_F(ShakeManagerTest, RollOnlyImpulsePlaysOutInRealTimeWhilePausedAndReturnsToRest) {
  shake->ShakeImpulse(0, 3, false, std::nullopt, -1, -1);
  ASSERT_TRUE(shake->impulseActive);
  // The clock stops only after the impulse has begun, since a paused game would refuse to start
  // it. From here the motion can advance only on unscaled time.
  Time::SetTimeScale(0);
  float largest = 0;
  for (int i = 0; i < 20; ++i) {
    StepFrames(1);
    EXPECT_EQ(rig->transform()->localPosition(), Rest()) << "rolls without moving";
    // Euler angles may wrap, so a roll of -2 degrees can read as 358. DeltaAngle folds it back to
    // -2, which keeps the comparison with the 3 degree limit meaningful.
    largest = std::max(largest, std::fabs(Mathf::DeltaAngle(0, Roll())));
  }
  EXPECT_GT(largest, 0.05f);
  EXPECT_LE(largest, 3.0f);
  StepSeconds(3);
  EXPECT_FALSE(shake->impulseActive);
  EXPECT_NEAR(Mathf::DeltaAngle(0, Roll()), 0.0f, 1e-3f);
  Time::SetTimeScale(1);
}

TEST_F(ShakeManagerTest, ImpulseOffsetIsCappedAndOverridesStay) {
  // An intensity of 10 is meant to exceed the cap, so the largest offset seen over 60 frames
  // should equal maxImpulseOffset. The last two arguments replace the stored frequency and
  // damping.
  shake->ShakeImpulse(10, 0, false, std::nullopt, 3, 0.2f);
  EXPECT_EQ(shake->impulseFrequencyHz, 3);
  EXPECT_EQ(shake->impulseDamping, 0.2f);
  float largest = 0;
  for (int i = 0; i < 60; ++i) {
    StepFrames(1);
    largest = std::max(largest, (rig->transform()->localPosition() - Rest()).magnitude());
  }
  EXPECT_NEAR(largest, shake->maxImpulseOffset, 1e-4f);
  // A frequency of -1 means no override, so the 3 from the earlier call stays.
  shake->ShakeImpulse(1, 0, false, std::nullopt, -1, 0.999f);
  EXPECT_EQ(shake->impulseFrequencyHz, 3);
  EXPECT_EQ(shake->impulseDamping, 0.2f) << "a damping of 0.999 or more is not taken";
  float nan = std::nanf("");
  // The earlier impulse may still be running, so the flag is cleared to make the refusal of a NaN
  // intensity visible.
  shake->impulseActive = false;
  shake->ShakeImpulse(nan, 1, false, std::nullopt, -1, -1);
  EXPECT_FALSE(shake->impulseActive);
}

TEST_F(ShakeManagerTest, ASecondShakeManagerGoes) {
  // The Ref turns false once its object is destroyed, where a raw pointer could not be tested
  // after the frame. The whole second rig goes, not just its component, and Instance keeps the
  // first manager.
  Ref<GameObject> other = GameObject::Create("Second Rig");
  other->AddComponent<ShakeManager>();
  StepFrames(1);
  EXPECT_FALSE(other);
  EXPECT_EQ(ShakeManager::Instance, shake);
}

class StunManagerTest : public testing::SandboxFixture {
 protected:
  // Builds the manager while inactive, so that the volume, its vignette and the beep are there
  // when it wakes. The clip holds 4410 samples at 44100 Hz, or 0.1 seconds, which is shorter than
  // the stuns below and so has to loop.
  StunManager* AddStun() {
    auto* go = GameObject::Create("Stun");
    go->SetActive(false);
    auto* stun = go->AddComponent<StunManager>();
    auto* volume = GameObject::Create("Volume")->AddComponent<Volume>();
    volume->profile()->Add<Vignette>();
    stun->volume = volume;
    stun->beepClip = AudioClip::Create("Beep", 4410, 1, 44100).value();
    go->SetActive(true);
    return stun;
  }
};

TEST_F(StunManagerTest, OneStunAtATimeRisingThenFalling) {
  for (bool withAudio : {true, false}) {
    // The second round runs without an audio manager, and the visual part of the stun must work
    // just the same.
    if (!withAudio) Object::DestroyImmediate(audioManager->gameObject());
    StunManager* stun = AddStun();
    StunManager::CallStun(1, 0.6f);
    EXPECT_TRUE(stun->isAlreadyStunned);
    if (withAudio) {
      EXPECT_TRUE(audioManager->audioSource->isPlaying());
      EXPECT_TRUE(audioManager->audioSource->loop);
    }
    float peak = 0;
    for (int i = 0; i < 15; ++i) {
      StepFrames(1);
      peak = std::max(peak, stun->vignette->intensity.value);
    }
    EXPECT_NEAR(peak, 0.6f, 1e-4f) << "at its peak after a fifth";
    // If this call restarted or queued a stun of 5 seconds, the flag would still be set when the
    // first second is over.
    StunManager::CallStun(5, 1);
    StepSeconds(0.4);
    float falling = stun->vignette->intensity.value;
    EXPECT_LT(falling, 0.6f);
    EXPECT_GT(falling, 0.0f);
    // The beep fades with the vignette, in proportion to the peak: an intensity of 0.3 out of 0.6
    // goes with a volume of about 0.5.
    if (withAudio) EXPECT_NEAR(audioManager->audioSource->volume(), falling / 0.6f, 0.05f);
    StepSeconds(0.5);
    EXPECT_FALSE(stun->isAlreadyStunned) << "the second call was ignored, not queued";
    EXPECT_EQ(stun->vignette->intensity.value, 0.0f);
    if (withAudio) {
      EXPECT_FALSE(audioManager->audioSource->isPlaying());
      // The audio source is shared, so the end of a stun must hand it back without a clip and at
      // full volume.
      EXPECT_EQ(audioManager->audioSource->clip, nullptr);
      EXPECT_EQ(audioManager->audioSource->volume(), 1.0f);
    }
    StunManager::CallStun(0.5f, 1);
    EXPECT_TRUE(stun->isAlreadyStunned) << "the next stun after the end works";
    StepSeconds(0.6);
    EXPECT_FALSE(stun->isAlreadyStunned);
    // Removing the manager at once leaves the next round with only the one it adds itself.
    Object::DestroyImmediate(stun->gameObject());
  }
}

// Nothing starts, and nothing waits to start once a stun manager arrives.
TEST_F(StunManagerTest, WithoutAnInstanceTheCallIsDropped) {
  ASSERT_EQ(StunManager::Instance, nullptr);
  StunManager::CallStun(1, 1);
  EXPECT_FALSE(audioManager->audioSource->isPlaying()) << "no beep";
  StunManager* stun = AddStun();
  StepFrames(5);
  EXPECT_FALSE(stun->isAlreadyStunned);
  EXPECT_EQ(stun->vignette->intensity.value, 0.0f);
}

}  // namespace
}  // namespace game
