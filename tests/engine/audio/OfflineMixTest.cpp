/*
 * Renders the engine's mix into memory and checks the samples and voice states against values
 * worked out by hand. A test sets up sources and mixer groups, starts clips on them, renders a
 * stretch of output and then reads its peak, its samples or the voices' times. Time moves on just
 * when a test renders or advances, so the results do not depend on a real clock. The engine is
 * shared static state, which the fixture resets around each test that uses it.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "tests/engine/audio/AudioTestUtil.h"

using namespace engine;
using audiotest::Peak;

namespace {

// Collects the id of every source made through Source or Routed, so that TearDown can remove them
// even when an assertion has ended the test early.
class OfflineMix : public ::testing::Test {
 protected:
  void SetUp() override { AudioEngine::Reset(); }
  // Sources go first, while the mixer still holds the state they were added to, and the reset
  // follows.
  void TearDown() override {
    for (auto id : sources_) voices().RemoveSource(id);
    AudioEngine::Reset();
  }
  VoiceMixer& voices() { return AudioEngine::voices(); }
  VoiceMixer::SourceId Source(SourceSettings s = {}) {
    sources_.push_back(voices().AddSource(s));
    return sources_.back();
  }
  VoiceMixer::SourceId Routed(const AudioMixerGroup* group) {
    SourceSettings s;
    s.group = group;
    return Source(s);
  }
  // Takes seconds of output, not of clip: 0.1 s at 48000 is 4800 frames, returned as 9600
  // interleaved floats.
  std::vector<float> Render(float seconds) {
    return AudioEngine::RenderOffline(static_cast<int>(seconds * AudioEngine::outputRate()));
  }
  std::vector<VoiceMixer::SourceId> sources_;
};

TEST_F(OfflineMix, PositionalSineIsSilentPastMaxDistanceAndFullAtTheListener) {
  for (auto mode : {AudioRolloffMode::Logarithmic, AudioRolloffMode::Linear}) {
    SCOPED_TRACE(static_cast<int>(mode));
    voices().SetListener(Vec3{3, 4, 0});
    SourceSettings s;
    s.spatialBlend = 1.0f;
    s.minDistance = 1.0f;
    s.maxDistance = 10.0f;
    s.rolloff = mode;
    s.loop = true;
    // With maxDistance 10 the source sits at y = 24, which is 20 units from the listener and so
    // twice the cut-off. Moving both away from the origin shows that distance is measured from the
    // listener.
    s.position = Vec3{3, 4 + 2 * s.maxDistance, 0};
    auto id = Source(s);
    ASSERT_TRUE(voices().Play(id, audiotest::Sine(440, 0.5f)));
    EXPECT_EQ(Peak(Render(0.1f)), 0.0f);

    s.position = Vec3{3, 4, 0};
    voices().Configure(id, s);
    Render(0.05f);  // the gain glides to its new value over one block
    auto heard = Render(0.1f);
    EXPECT_NEAR(Peak(heard, 0), 1.0f, 1e-3f);
    EXPECT_NEAR(Peak(heard, 1), 1.0f, 1e-3f);
    voices().Stop(id);
  }
}

TEST_F(OfflineMix, OutputStaysInFullScale) {
  SourceSettings s;
  s.spatialBlend = 1.0f;
  voices().SetListener(Vec3{});
  // Source a is positional and sits at the listener, so it plays at full gain; b is flat. Their
  // sum, 0.5 + 0.75, goes past full scale. The clips last 4800 frames, longer than the three
  // 480-frame renders together.
  auto a = Source(s), b = Source();
  voices().Play(a, audiotest::Constant(0.5f, 4800));
  voices().Play(b, audiotest::Constant(0.75f, 4800));
  EXPECT_NEAR(Peak(Render(0.01f)), 1.0f, 1e-6f);  // 1.25 clipped
  // A position gone bad silences only the voice it belongs to.
  s.position = Vec3{NAN, 0, 0};
  voices().Configure(a, s);
  // Gives the gain of a one block to settle before the peak is measured.
  Render(0.01f);
  EXPECT_NEAR(Peak(Render(0.01f)), 0.75f, 1e-6f);
}

// Without a listener a fully positional voice has zero gain but keeps running. The render covers
// half of the 0.1 s clip, so the voice is still due to be playing afterwards.
TEST_F(OfflineMix, PositionalSoundNeedsAListener) {
  SourceSettings s;
  s.spatialBlend = 1.0f;
  auto id = Source(s);
  voices().Play(id, audiotest::Constant(0.5f, 4800));
  EXPECT_EQ(Peak(Render(0.05f)), 0.0f);
  EXPECT_TRUE(voices().IsPlaying(id));
}

// Linear gain is the share of the range still left: at 6 it is (10 - 6) / (10 - 2) = 0.5.
// Logarithmic gain starts from min / distance, 2 / 4 = 0.5 at distance 4, and is rescaled by its
// value at the far end, 2 / 10 = 0.2. That gives (0.5 - 0.2) / 0.8 = 0.375 and lets the curve
// reach exactly zero at maxDistance.
TEST(SourceSettings, GainFallsFromMinToMaxDistance) {
  SourceSettings s;
  s.minDistance = 2.0f;
  s.maxDistance = 10.0f;
  struct Case {
    AudioRolloffMode mode;
    float distance, gain;
  } cases[] = {
      {AudioRolloffMode::Linear, 1.0f, 1.0f},   {AudioRolloffMode::Linear, 6.0f, 0.5f},
      {AudioRolloffMode::Linear, 10.0f, 0.0f},  {AudioRolloffMode::Logarithmic, 2.0f, 1.0f},
      {AudioRolloffMode::Logarithmic, 4.0f, (0.5f - 0.2f) / 0.8f},
      {AudioRolloffMode::Logarithmic, 20.0f, 0.0f},
  };
  for (const Case& c : cases) {
    s.rolloff = c.mode;
    EXPECT_NEAR(s.DistanceGain(c.distance), c.gain, 1e-6f) << c.distance;
  }
  // Half positional: the flat half stays at any distance.
  s.spatialBlend = 0.5f;
  // At 100 units the positional half contributes nothing, so 0.5 is the flat half alone. A missing
  // listener gives the same result.
  s.position = Vec3{100, 0, 0};
  EXPECT_FLOAT_EQ(s.SpatialGain(Vec3{}), 0.5f);
  EXPECT_FLOAT_EQ(s.SpatialGain(std::nullopt), 0.5f);
}

TEST(AudioMixer, DecibelsToGain) {
  struct Case {
    float db, gain;
  } cases[] = {{0, 1}, {-6.0206f, 0.5f}, {20, 10}, {-79.9f, 0.000101f}, {-80, 0}, {-200, 0}, {-INFINITY, 0}};
  // Gain is 10^(db / 20), except that -80 and below count as true silence. The formula would give
  // 0.0001 at -80, and the 1e-5 tolerance is tight enough to tell that from 0.
  for (const Case& c : cases) EXPECT_NEAR(AudioMixer::DbToGain(c.db), c.gain, 1e-5f) << c.db;
}

TEST(AudioMixer, ExposedParametersAndRefusals) {
  AudioMixer m;
  float v = 0;
  ASSERT_TRUE(m.SetFloat("UIVolume", -12.0f));
  ASSERT_TRUE(m.GetFloat("UIVolume", v));
  EXPECT_FLOAT_EQ(v, -12.0f);
  EXPECT_NEAR(m.interface()->gain(), AudioMixer::DbToGain(-12.0f), 1e-6f);
  // A volume above the maximum is accepted and clamped, unlike the values refused below.
  ASSERT_TRUE(m.SetFloat("AmbientVolume", 50.0f));
  m.GetFloat("AmbientVolume", v);
  EXPECT_FLOAT_EQ(v, AudioMixer::kMaxDb);

  LogCapture log;
  // An unknown name, a negative pitch and a NaN volume are each refused with one error in the log.
  EXPECT_FALSE(m.SetFloat("NoSuchVolume", 0.0f));
  EXPECT_FALSE(m.SetFloat("EffectsPitch", -1.0f));
  EXPECT_FALSE(m.SetFloat("EffectsVolume", NAN));
  EXPECT_EQ(log.Count(LogLevel::Error), 3u);
  EXPECT_FALSE(m.GetFloat("NoSuchVolume", v));
  // The refused pitch has left the earlier value of 1 in place.
  m.GetFloat("EffectsPitch", v);
  EXPECT_FLOAT_EQ(v, 1.0f);

  // Clearing a parameter drops the override, and the group returns to 0 dB, a gain of 1.
  EXPECT_TRUE(m.ClearFloat("UIVolume"));
  EXPECT_FLOAT_EQ(m.interface()->gain(), 1.0f);
  for (auto* g : {m.effects(), m.interface(), m.ambient(), m.music()}) EXPECT_EQ(g->parent(), m.master());
}

TEST_F(OfflineMix, EffectsVolumeAtSilenceMutesEffectsButNotTheInterface) {
  AudioMixer& mixer = AudioEngine::mixer();
  auto fxId = Routed(mixer.effects()), uiId = Routed(mixer.interface());
  // Peaks of 0.25 and 0.5 add up to 0.75 at most, so clipping cannot disturb the comparison.
  auto fxClip = audiotest::Sine(300, 1.0f, 0.25f);
  auto uiClip = audiotest::Sine(700, 1.0f, 0.5f);

  struct Case {
    float db, effectsGain;
  } cases[] = {{-80.0f, 0.0f}, {-20.0f, 0.1f}, {0.0f, 1.0f}};
  for (const Case& c : cases) {
    ASSERT_TRUE(mixer.SetFloat("EffectsVolume", c.db));
    // Playing again restarts both clips from their first frame in every pass, which lines output
    // frame i up with clip sample i.
    voices().Play(fxId, fxClip);
    voices().Play(uiId, uiClip);
    auto out = Render(0.2f);
    // At output rate and pitch 1 the mix is the plain weighted sum of the clips.
    for (size_t i = 0; i < out.size() / 2; i += 97)
      ASSERT_NEAR(out[2 * i], uiClip->data()[i] + c.effectsGain * fxClip->data()[i], 1e-5f) << c.db << " @" << i;
  }
}

TEST_F(OfflineMix, EffectsPitchZeroHoldsEffectsAndOneResumes) {
  AudioMixer& mixer = AudioEngine::mixer();
  auto fxId = Routed(mixer.effects()), uiId = Routed(mixer.interface());
  voices().Play(fxId, audiotest::Sine(500, 0.3f));
  // The interface clip lasts 3 s, so it outlives the whole first part of the test and shows that
  // the effects pitch leaves other groups running.
  voices().Play(uiId, audiotest::Constant(0.25f, 48000 * 3));
  Render(0.1f);

  ASSERT_TRUE(mixer.SetFloat("EffectsPitch", 0.0f));
  double heldAt = voices().Time(fxId);
  auto paused = Render(1.0f);
  EXPECT_TRUE(voices().IsPlaying(fxId));
  EXPECT_DOUBLE_EQ(voices().Time(fxId), heldAt);
  // Only the interface's constant is heard while effects are held.
  EXPECT_NEAR(Peak(paused), 0.25f, 1e-6f);
  // The interface voice has advanced through both renders, 0.1 s + 1.0 s, while the effects voice
  // stood still.
  EXPECT_NEAR(voices().Time(uiId), 1.1, 1e-3);

  ASSERT_TRUE(mixer.SetFloat("EffectsPitch", 1.0f));
  EXPECT_GT(Peak(Render(0.1f)), 0.9f);
  EXPECT_NEAR(voices().Time(fxId), heldAt + 0.1, 1e-3);
  // The effects voice has played 0.2 s of its 0.3 s, so another 0.11 s takes it past the end.
  Render(0.11f);
  EXPECT_FALSE(voices().IsPlaying(fxId));

  // A half-speed group stretches the sound.
  ASSERT_TRUE(mixer.SetFloat("EffectsPitch", 0.5f));
  // At half speed 0.5 s of output uses up 0.25 s of clip. At normal speed the 0.3 s clip would
  // already be over.
  voices().Play(fxId, audiotest::Sine(500, 0.3f));
  Render(0.5f);
  EXPECT_TRUE(voices().IsPlaying(fxId));
  EXPECT_NEAR(voices().Time(fxId), 0.25, 1e-3);
}

TEST_F(OfflineMix, PitchResamplesWithLinearInterpolation) {
  SourceSettings s;
  auto id = Source(s);
  // A 24 kHz ramp at pitch 1 fills the in-between output frames with midpoints.
  voices().Play(id, audiotest::Samples({0.0f, 0.5f, 1.0f, 0.5f}, 24000));
  // Output frame n reads the clip at n / 2. Frame 7 falls at 3.5, where no later sample exists to
  // blend with, so the last one is held.
  auto half = audiotest::Channel(AudioEngine::RenderOffline(8), 0);
  EXPECT_EQ(half, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.5f}));
  EXPECT_FALSE(voices().IsPlaying(id));

  // Pitch 2 skips every other frame and ends in half the time.
  s.pitch = 2.0f;
  voices().Configure(id, s);
  voices().Play(id, audiotest::Samples({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}));
  // The reads fall at 0, 2 and 4. The next would be 6, past the six samples, so the fourth output
  // frame is silent.
  auto fast = audiotest::Channel(AudioEngine::RenderOffline(4), 0);
  EXPECT_EQ(fast, (std::vector<float>{0.1f, 0.3f, 0.5f, 0.0f}));

  // Pitch 0 keeps the voice alive and silent.
  s.pitch = 0.0f;
  voices().Configure(id, s);
  voices().Play(id, audiotest::Constant(0.5f, 10));
  // 100 frames would run a 10-frame clip out ten times over if its position moved at all.
  EXPECT_EQ(Peak(AudioEngine::RenderOffline(100)), 0.0f);
  EXPECT_TRUE(voices().IsPlaying(id));

  // A negative pitch plays the clip backwards from its end.
  s.pitch = -1.0f;
  voices().Configure(id, s);
  voices().Play(id, audiotest::Samples({0.1f, 0.2f, 0.3f}));
  // Reading begins on the last sample, and the voice ends once it steps before the first.
  auto back = audiotest::Channel(AudioEngine::RenderOffline(4), 0);
  EXPECT_EQ(back, (std::vector<float>{0.3f, 0.2f, 0.1f, 0.0f}));
  EXPECT_FALSE(voices().IsPlaying(id));
}

TEST_F(OfflineMix, LoopingWrapsAndOtherVoicesEnd) {
  SourceSettings s;
  s.loop = true;
  auto id = Source(s);
  voices().Play(id, audiotest::Samples({0.1f, 0.2f, 0.3f}));
  auto looped = audiotest::Channel(AudioEngine::RenderOffline(7), 0);
  EXPECT_EQ(looped, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}));
  EXPECT_TRUE(voices().IsPlaying(id));
  // Seven frames through a three-frame loop leave the position at 7 mod 3 = 1. Time reports the
  // place inside the clip, not the total time played.
  EXPECT_NEAR(voices().Time(id), 1.0 / 48000, 1e-9);
  // Turning the loop off lets the voice run out.
  s.loop = false;
  voices().Configure(id, s);
  // The voice stands on frame 1 with two frames left, so three are enough to finish it.
  AudioEngine::RenderOffline(3);
  EXPECT_FALSE(voices().IsPlaying(id));
}

TEST_F(OfflineMix, OneShotsOverlapAndStopSilencesThemAll) {
  SourceSettings s;
  s.volume = 0.5f;
  auto id = Source(s);
  auto clip = audiotest::Constant(0.4f, 48000);
  voices().PlayOneShot(id, clip, 1.0f);
  voices().PlayOneShot(id, clip, 0.5f);
  EXPECT_EQ(voices().liveVoices(), 2);
  EXPECT_TRUE(voices().IsPlaying(id));
  // The source volume scales both shots: 0.4 * 0.5 * 1.0 + 0.4 * 0.5 * 0.5 = 0.3.
  EXPECT_NEAR(Peak(Render(0.01f)), 0.4f * 0.5f * 1.5f, 1e-6f);

  // A paused source reports that it is not playing, although its voices are kept and can be
  // resumed.
  voices().SetPaused(id, true);
  EXPECT_FALSE(voices().IsPlaying(id));
  EXPECT_EQ(Peak(Render(0.01f)), 0.0f);
  voices().SetPaused(id, false);

  voices().Stop(id);
  EXPECT_FALSE(voices().IsPlaying(id));
  EXPECT_EQ(Peak(Render(0.01f)), 0.0f);
  EXPECT_EQ(voices().liveVoices(), 0);
}

TEST_F(OfflineMix, VoiceCapDropsTheOldestVoiceThatWouldEnd) {
  voices().SetVoiceLimit(2);
  auto a = Source(), b = Source(), c = Source();
  // Distinct levels show which voices are still heard.
  voices().PlayOneShot(a, audiotest::Constant(0.1f, 4800), 1.0f);
  voices().PlayOneShot(b, audiotest::Constant(0.2f, 4800), 1.0f);
  // The third shot exceeds the limit of two and pushes out the oldest, leaving 0.2 + 0.4 = 0.6.
  // The levels are chosen so that another pair would give 0.3 or 0.5, and all three 0.7.
  voices().PlayOneShot(c, audiotest::Constant(0.4f, 4800), 1.0f);
  EXPECT_EQ(voices().liveVoices(), 2);
  EXPECT_FALSE(voices().IsPlaying(a));
  EXPECT_NEAR(Peak(Render(0.01f)), 0.6f, 1e-6f);

  // When every voice loops, a newcomer is refused instead.
  voices().StopAll();
  SourceSettings looping;
  looping.loop = true;
  voices().Configure(a, looping);
  voices().Configure(b, looping);
  EXPECT_TRUE(voices().Play(a, audiotest::Constant(0.1f, 10)));
  EXPECT_TRUE(voices().Play(b, audiotest::Constant(0.1f, 10)));
  // Neither looping voice would ever end by itself, so neither is sacrificed and the call returns
  // false.
  EXPECT_FALSE(voices().PlayOneShot(c, audiotest::Constant(0.1f, 10), 1.0f));
  voices().SetVoiceLimit(VoiceMixer::kDefaultVoiceLimit);
}

TEST_F(OfflineMix, TimeCanBeReadAndSet) {
  auto id = Source();
  // The last argument is the start position in seconds.
  voices().Play(id, audiotest::Constant(0.5f, 48000), 0.25);
  EXPECT_NEAR(voices().Time(id), 0.25, 1e-9);
  Render(0.25f);
  EXPECT_NEAR(voices().Time(id), 0.5, 1e-6);
  // From 0.9 s a further 0.11 s passes the end of the 1 s clip. A source with no voice left reads
  // time 0 and refuses a new position.
  EXPECT_TRUE(voices().SetTime(id, 0.9));
  Render(0.11f);
  EXPECT_FALSE(voices().IsPlaying(id));
  EXPECT_DOUBLE_EQ(voices().Time(id), 0.0);
  EXPECT_FALSE(voices().SetTime(id, 0.1));
}

TEST_F(OfflineMix, AdvancingByFrameTimesKeepsFractionsOfFrames) {
  auto id = Source();
  voices().Play(id, audiotest::Constant(0.5f, 48000));
  // A step of 1/120 s is 400 output frames only in exact arithmetic; the carried
  // fraction keeps 60 steps at exactly half a second.
  for (int i = 0; i < 60; ++i) AudioEngine::AdvanceOffline(1.0 / 120.0);
  EXPECT_NEAR(voices().Time(id), 0.5, 1.0 / 48000);
  // Half of the 1 s clip is left, so this single step must land on its end.
  AudioEngine::AdvanceOffline(0.5);
  EXPECT_FALSE(voices().IsPlaying(id));
}

}  // namespace
