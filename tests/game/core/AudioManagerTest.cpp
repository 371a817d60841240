/*
 * Exercises the audio manager's two ways to play a sound: on a source spawned from a template,
 * which removes itself once quiet, and on the manager's own source, which stays. The static calls
 * go through the current instance, so the tests also replace and destroy that instance to see what
 * the calls do then. Spawning answers null when it cannot deliver a source.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/object/Templates.h"
#include "game/core/AudioManager.h"
#include "game/core/LocalAudioSource.h"
#include "../support/SandboxFixture.h"

namespace game {
namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

class AudioManagerTest : public testing::SandboxFixture {
 protected:
  static AudioClip::Ptr Clip(float seconds) {
    // The clip is mono, so one float is one frame: 0.1 s gives 4800 samples.
    int frames = static_cast<int>(seconds * 48000);
    return AudioClip::FromSamples("tone", std::vector<float>(frames, 0.25f), 1, 48000).value();
  }
};

TEST_F(AudioManagerTest, SpawnedSourceTakesPitchUnlessZeroAndAlwaysSitsAtDepth) {
  // The template's pitch is 0.75.
  struct Case {
    float pitch;
    engine::Vec3 at;
    float expectedPitch;
  } cases[] = {{0.0f, {1, 2, 5}, 0.75f}, {-1.5f, {-3, 4, -30}, -1.5f}, {2.0f, {0, 0, 0}, 2.0f}};
  for (const Case& c : cases) {
    AudioSource* source = AudioManager::SpawnSource(c.at, Clip(1), c.pitch, 3.5f, 0.5f);
    ASSERT_NE(source, nullptr);
    SCOPED_TRACE(c.pitch);
    EXPECT_FLOAT_EQ(source->pitch(), c.expectedPitch);
    engine::Vec3 p = source->transform()->position();
    EXPECT_FLOAT_EQ(p.x, c.at.x);
    EXPECT_FLOAT_EQ(p.y, c.at.y);
    // The z passed in (5, -30 or 0) is dropped in favour of one fixed depth; x and y are kept.
    EXPECT_FLOAT_EQ(p.z, -17.0f);
    EXPECT_FLOAT_EQ(source->minDistance(), 3.5f);
    EXPECT_EQ(source->dopplerLevel, 0.0f);
    EXPECT_TRUE(source->isPlaying());
  }
}

TEST_F(AudioManagerTest, SpawnedSoundRemovesItselfOnceQuietButALoopLivesUntilStopped) {
  // Held by Ref, because a source can be destroyed during the steps below and a raw pointer could
  // not tell.
  engine::Ref<AudioSource> shortSound = AudioManager::SpawnSource({}, Clip(0.1f), 0, 1, 1);
  engine::Ref<AudioSource> looped = AudioManager::SpawnSource({}, Clip(0.1f), 0, 1, 1);
  looped->clip = Clip(0.1f);
  looped->loop = true;
  looped->Play();

  StepFrames(2);
  EXPECT_TRUE(shortSound) << "still playing";
  // Half a second outlasts both 0.1 s clips, so the looped one survives because it still plays,
  // not because its clip is unfinished.
  StepSeconds(0.5);
  EXPECT_FALSE(shortSound);
  EXPECT_TRUE(looped);

  // Stopping ends the loop's playback, and the same removal of quiet sources then takes it.
  looped->Stop();
  StepFrames(2);
  EXPECT_FALSE(looped);
}

TEST_F(AudioManagerTest, TemplateWithoutSourceGivesNoneAndTheCopyStays) {
  GameObject* bare = engine::Templates::CreateRoot("Bare");
  bare->AddComponent<LocalAudioSource>();
  // This template has no AudioSource. The copy is made before that shows, so the call returns null
  // with the copy already in the scene.
  audioManager->sourcePrefab = bare;
  EXPECT_EQ(AudioManager::SpawnSource({}, Clip(0.1f), 1, 1, 1), nullptr);
  EXPECT_NE(GameObject::Find("Bare(Clone)"), nullptr);
}

TEST_F(AudioManagerTest, OwnSourcePlaysFlatSoundsAndStopsThemAll) {
  AudioSource* own = audioManager->audioSource.get();
  ASSERT_NE(own, nullptr);
  audioManager->clickSound = Clip(1);
  audioManager->PlayClickSound();
  AudioManager::PlayOnManager(Clip(1));
  EXPECT_TRUE(own->isPlaying());
  AudioManager::StopManagerSound();
  EXPECT_FALSE(own->isPlaying());
}

TEST_F(AudioManagerTest, ALaterManagerReplacesTheFirstAndNoneIsAnError) {
  auto* second = GameObject::Create("Audio 2")->AddComponent<AudioManager>();
  EXPECT_EQ(AudioManager::instance, second);
  EXPECT_NE(second->audioSource, nullptr) << "a manager without a source brings its own";
  engine::LogCapture log;
  EXPECT_EQ(AudioManager::SpawnSource({}, Clip(0.1f), 1, 1, 1), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no source template"));

  // DestroyImmediate takes effect at once, so the next call already finds no instance. The
  // fixture's first manager does not step back in.
  engine::Object::DestroyImmediate(second->gameObject());
  EXPECT_EQ(AudioManager::SpawnSource({}, Clip(0.1f), 1, 1, 1), nullptr);
  AudioManager::PlayOnManager(Clip(0.1f));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no audio manager"));
}

}  // namespace
}  // namespace game
