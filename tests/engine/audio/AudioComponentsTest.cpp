/*
 * Measures what audio sources and the listener produce by rendering the mixer offline and reading
 * peak levels. Settings and positions reach the mixer during a frame, so a test changes something,
 * steps the engine, then renders; Listen does the last two in that order. The mixer is shared
 * static state and is reset around each test. A source with spatial blend 1 falls silent far
 * beyond its maximum distance or once the listener is gone, which lets positions be checked by
 * sound alone.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Templates.h"
#include "engine/testing/TestEngine.h"
#include "tests/engine/audio/AudioTestUtil.h"

using namespace engine;
using audiotest::Peak;

namespace {

class AudioComponents : public ::testing::Test {
 protected:
  void SetUp() override { AudioEngine::Reset(); }
  void TearDown() override { AudioEngine::Reset(); }

  AudioSource* MakeSource(Vec3 at, AudioClip::Ptr clip = nullptr) {
    GameObject* go = GameObject::Create("source");
    go->transform()->SetPosition(at);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
  }
  // Heard over 0.1 s after the frame's positions reached the mixer and its gains settled.
  std::vector<float> Listen() {
    engine_.StepFrame();
    // This part is discarded, as gains may still be moving. Each Listen uses up 2048 + 4800 = 6848
    // frames, about 0.14 s at 48 kHz, which matters when a clip is short.
    AudioEngine::RenderOffline(2048);
    return AudioEngine::RenderOffline(4800);
  }

  TestEngine engine_;
};

TEST_F(AudioComponents, PositionalSourceFollowsItsTransformAndTheListener) {
  GameObject::Create("ears")->AddComponent<AudioListener>();
  AudioSource* s = MakeSource({0, 0, 0}, audiotest::Sine(440, 0.5f));
  s->loop = true;
  s->SetSpatialBlend(1.0f);
  s->SetMaxDistance(12.0f);
  s->transform()->SetPosition({24, 0, 0});
  s->Play();
  EXPECT_EQ(Peak(Listen()), 0.0f);

  s->transform()->SetPosition({0, 0, 0});
  EXPECT_NEAR(Peak(Listen()), 1.0f, 1e-3f);

  // Moving the listener away silences it again; removing it leaves no place to hear from.
  AudioScene::listener()->transform()->SetPosition({0, 30, 0});
  EXPECT_EQ(Peak(Listen()), 0.0f);
  s->transform()->SetPosition({0, 30, 0});
  EXPECT_GT(Peak(Listen()), 0.99f);
  Object::DestroyImmediate(AudioScene::listener()->gameObject());
  EXPECT_EQ(Peak(Listen()), 0.0f);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioComponents, UndecodableClipGivesAnErrorAndASilentSource) {
  // Starts with the RIFF tag of a WAV but has no valid content behind it.
  const std::vector<uint8_t> junk = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'j', 'u', 'n', 'k', 1, 2, 3};
  auto decoded = AudioClip::Decode(junk, "junk");
  ASSERT_FALSE(decoded.ok());
  EXPECT_FALSE(decoded.error().empty());

  // The failed result becomes a null clip, so Play and PlayOneShot have nothing to start.
  AudioSource* s = MakeSource({}, decoded.value_or(nullptr));
  s->Play();
  s->PlayOneShot(nullptr);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(Peak(Listen()), 0.0f);
  EXPECT_EQ(AudioSource::PlayClipAtPoint(nullptr, {}), nullptr);
}

TEST_F(AudioComponents, SettersClampAndRefuse) {
  AudioSource* s = MakeSource({});
  LogCapture log;
  s->SetPitch(0.0f);
  EXPECT_EQ(s->pitch(), 0.0f);
  // NaN is refused with the one warning and the earlier pitch stays; 0 was accepted without any.
  s->SetPitch(NAN);
  EXPECT_EQ(s->pitch(), 0.0f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  s->SetPitch(-1.0f);
  EXPECT_EQ(s->pitch(), -1.0f) << "a negative pitch is kept: it plays backwards";

  s->SetVolume(3.0f);
  EXPECT_EQ(s->volume(), 1.0f);
  s->SetSpatialBlend(-2.0f);
  EXPECT_EQ(s->spatialBlend(), 0.0f);
  s->SetMaxDistance(4.0f);
  // A minimum of 9 lifts the maximum from 4 to 9; the later request for 2 is then raised to the
  // minimum.
  s->SetMinDistance(9.0f);
  EXPECT_EQ(s->maxDistance(), 9.0f);
  s->SetMaxDistance(2.0f);
  EXPECT_EQ(s->maxDistance(), 9.0f);
}

TEST_F(AudioComponents, PlayOnAwakeDisableAndClonesWithTheirOwnVoice) {
  GameObject* tmpl = GameObject::Create("tmpl");
  // Inactive, so the template itself stays silent, and each clone starts playing when it is
  // activated.
  tmpl->SetActive(false);
  auto* src = tmpl->AddComponent<AudioSource>();
  src->clip = audiotest::Constant(0.25f, 48000);
  src->loop = true;

  GameObject* a = Instantiate(tmpl);
  GameObject* b = Instantiate(tmpl);
  a->SetActive(true);
  b->SetActive(true);
  auto* sa = a->GetComponent<AudioSource>();
  auto* sb = b->GetComponent<AudioSource>();
  EXPECT_TRUE(sa->isPlaying());
  EXPECT_TRUE(sb->isPlaying());
  // Two voices of a constant 0.25 add up to 0.5, so the peak counts the voices.
  EXPECT_NEAR(Peak(Listen()), 0.5f, 1e-6f);

  b->SetActive(false);
  EXPECT_FALSE(sb->isPlaying());
  EXPECT_TRUE(sa->isPlaying());
  EXPECT_NEAR(Peak(Listen()), 0.25f, 1e-6f);
  Object::DestroyImmediate(a);
  EXPECT_EQ(Peak(Listen()), 0.0f);
}

TEST_F(AudioComponents, ClipAtPointRemovesItsObjectOnceTheSoundEnds) {
  GameObject::Create("ears")->AddComponent<AudioListener>();
  // Level 0.5 at volume 0.5 gives 0.25; half a unit from the listener, distance takes nothing off.
  AudioSource* s = AudioSource::PlayClipAtPoint(audiotest::Constant(0.5f, 2400), {0.5f, 0, 0}, 0.5f);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->spatialBlend(), 1.0f);
  // Turns false once the object is destroyed, where a raw pointer would dangle.
  Ref<GameObject> go = s->gameObject();
  engine_.StepFrame();
  auto out = AudioEngine::RenderOffline(1200);
  EXPECT_NEAR(Peak(out), 0.25f, 1e-6f);
  engine_.StepFrame();
  ASSERT_TRUE(go);
  // 1200 + 1300 = 2500 frames, past the clip's 2400. The frame stepped after this removes the
  // object.
  AudioEngine::RenderOffline(1300);
  engine_.StepFrame();
  EXPECT_FALSE(go);
}

TEST_F(AudioComponents, SpectrumOfASourceAndOfTheListener) {
  AudioSource* s = MakeSource({}, audiotest::Sine(1000, 1.0f));
  s->loop = true;
  std::vector<float> bins(64);
  s->GetSpectrumData(bins, 0, FFTWindow::Blackman);
  s->Play();
  Listen();
  auto peakBin = [&] { return std::max_element(bins.begin(), bins.end()) - bins.begin(); };
  s->GetSpectrumData(bins, 0, FFTWindow::Blackman);
  EXPECT_EQ(peakBin(), 3);  // bins of 64 lie 375 Hz apart at 48 kHz; 1 kHz is nearest bin 3
  AudioListener::GetSpectrumData(bins, 0, FFTWindow::Hanning);
  EXPECT_EQ(peakBin(), 3);

  LogCapture log;
  // A length of 100 is refused: one error is logged, and the buffer, filled with ones, is cleared
  // to zeros.
  std::vector<float> odd(100, 1.0f);
  AudioListener::GetSpectrumData(odd, 0, FFTWindow::Hanning);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_EQ(Peak(odd), 0.0f);
}

}  // namespace

// Only sounding sources send their settings each frame: one that moved while silent must
// still start its next sound from where it is now.
TEST_F(AudioComponents, ASourceMovedWhileSilentPlaysFromWhereItIsNow) {
  GameObject::Create("ears")->AddComponent<AudioListener>();
  AudioSource* s = MakeSource({0, 0, 0}, audiotest::Sine(440, 0.2f));
  s->SetSpatialBlend(1.0f);
  s->SetMaxDistance(12.0f);
  s->Play();
  EXPECT_GT(Peak(Listen()), 0.5f);
  // A second 0.14 s takes the total past the 0.2 s clip, so the source has fallen silent by
  // itself.
  Listen();
  ASSERT_FALSE(s->isPlaying());

  s->transform()->SetPosition({24, 0, 0});
  // These frames pass while nothing sounds, so the new position must still reach the mixer for the
  // next sound.
  engine_.StepFrames(3);
  s->loop = true;
  s->Play();
  EXPECT_EQ(Peak(Listen()), 0.0f) << "out of range";
  s->Stop();
  s->transform()->SetPosition({0, 0, 0});
  engine_.StepFrames(3);
  s->PlayOneShot(audiotest::Sine(440, 0.5f), 1.0f);
  EXPECT_GT(Peak(Listen()), 0.99f) << "back in range for a one-shot";
}

// The frame follows a playing source from wherever its mixer record was made: before it
// was switched off and on again, or while it was off.
TEST_F(AudioComponents, ASourceSwitchedOffAndOnIsFollowedWhereItMoves) {
  GameObject::Create("ears")->AddComponent<AudioListener>();
  std::vector<float> samples(256);
  for (bool playedBefore : {true, false}) {
    SCOPED_TRACE(playedBefore ? "played before" : "first heard of while off");
    AudioSource* s = MakeSource({0, 0, 0}, audiotest::Sine(440, 0.5f));
    s->SetSpatialBlend(1.0f);
    s->SetMaxDistance(12.0f);
    s->loop = true;
    if (playedBefore) {
      s->Play();
      EXPECT_GT(Peak(Listen()), 0.99f);
    }
    s->SetEnabled(false);
    s->GetOutputData(samples, 0);  // makes the record while off, when it has none yet
    s->SetEnabled(true);
    s->Play();
    EXPECT_GT(Peak(Listen()), 0.99f);
    // 24 lies beyond the range of 12, so silence proves that positions still reach the mixer after
    // the source was switched off and on.
    s->transform()->SetPosition({24, 0, 0});
    EXPECT_EQ(Peak(Listen()), 0.0f) << "moved out of range while playing";
    Object::DestroyImmediate(s->gameObject());
  }
}
