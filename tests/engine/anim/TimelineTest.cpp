/*
 * Plays timelines through a PlayableDirector, or asks a track directly, and checks weights, local
 * times, bindings and when playback stops. An asset gathers tracks, tracks hold clips, and the
 * director binds a track to the object it acts on, so bindings are set before playback starts.
 * Steps of 0.25 s are exact in binary, which is why director times can be compared without a
 * tolerance.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/ActivationTrack.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationTrack.h"
#include "engine/anim/CustomTrack.h"
#include "engine/anim/PlayableBehaviour.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/object/GameObject.h"
#include "engine/testing/TestEngine.h"

using namespace engine;

namespace {
// Keeps the input of each processed frame in order, so an index into seen stands for a frame
// number.
struct Recorder : PlayableBehaviour {
  std::vector<ClipInput> seen;
  Object* binding = nullptr;
  void ProcessFrame(const ClipInput& input, Object* b) override {
    seen.push_back(input);
    binding = b;
  }
};
}  // namespace

TEST(Timeline, CustomClipWeightsBlendOverItsEaseIn) {
  TestEngine engine;
  auto asset = std::make_shared<TimelineAsset>();
  auto track = asset->AddTrack<CustomTrack>("wave");
  auto recorder = std::make_shared<Recorder>();
  TimelineClip clip;
  clip.start = 1.0;
  clip.duration = 2.0;
  clip.easeIn = 1.0;
  clip.behaviour = recorder;
  track->AddClip(clip);
  GameObject* go = GameObject::Create("ring");
  auto* director = go->AddComponent<PlayableDirector>();
  director->playableAsset = asset;
  director->SetGenericBinding(track.get(), go);
  engine.StepFrame(0.25);  // Start plays at time 0
  engine.StepFrames(12, 0.25);
  struct Expect {
    double time;
    float weight;
    double local;
  } expected[] = {{0.0, 0, 0}, {0.5, 0, 0}, {1.25, 0.25f, 0.25}, {1.5, 0.5f, 0.5}, {2.0, 1, 1}, {2.75, 1, 1.75}};
  ASSERT_GE(recorder->seen.size(), 12u);
  // Entry k was recorded at 0.25 * k seconds, since frames before the clip are recorded too, with
  // weight 0. At 1.25 s the ease-in is (1.25 - 1.0) / 1.0 = 0.25 done. The last case, 2.75, reads
  // entry 11, hence the need for 12.
  for (auto e : expected) {
    SCOPED_TRACE(e.time);
    const ClipInput& in = recorder->seen[static_cast<size_t>(e.time / 0.25)];
    EXPECT_NEAR(in.weight, e.weight, 1e-5f);
    EXPECT_NEAR(in.localTime, e.local, 1e-6);
    EXPECT_DOUBLE_EQ(in.duration, 2.0);
  }
  EXPECT_EQ(recorder->binding, go);
  EXPECT_EQ(director->state(), PlayState::Stopped) << "played past its end with no wrap";
}

TEST(Timeline, DirectorStopsAtItsEndOrHoldsTheLastFrame) {
  TestEngine engine;
  auto asset = std::make_shared<TimelineAsset>();
  auto activation = asset->AddTrack<ActivationTrack>();
  auto animation = asset->AddTrack<AnimationTrack>();
  TimelineClip on;
  on.start = 0.5;
  on.duration = 0.5;
  activation->AddClip(on);
  auto slide = std::make_shared<AnimationClip>();
  slide->SetCurve(AnimatedProperty::LocalPositionY(), AnimationCurve::Linear(0, 0, 1, 4));
  TimelineClip move;
  move.duration = 1.0;
  move.animation = slide;
  // Keeps the slide's last value from its end onwards, which the final frame at 1.0 and the
  // holding director both read.
  move.postExtrapolation = ClipExtrapolation::Hold;
  animation->AddClip(move);

  GameObject* flash = GameObject::Create("flash");
  GameObject* lift = GameObject::Create("lift");
  auto* director = GameObject::Create("cutscene")->AddComponent<PlayableDirector>();
  director->playOnAwake = false;
  director->playableAsset = asset;
  director->SetGenericBinding(activation.get(), flash);
  director->SetGenericBinding(animation.get(), lift);
  int stops = 0;
  director->stopped += [&](PlayableDirector*) { ++stops; };
  EXPECT_DOUBLE_EQ(director->duration(), 1.0);

  director->Play();
  EXPECT_FALSE(flash->activeSelf()) << "played at once: outside the activation clip";
  // Time is now 0.75: inside the activation span of 0.5 to 1.0, with the lift at 0.75 * 4 = 3.
  engine.StepFrames(3, 0.25);
  EXPECT_TRUE(flash->activeSelf());
  EXPECT_NEAR(lift->transform()->localPosition().y, 3.0f, 1e-5f);
  director->Pause();
  engine.StepFrames(4, 0.25);
  EXPECT_DOUBLE_EQ(director->time(), 0.75);
  director->Resume();
  // 0.75 + 0.25 meets the duration of 1.0. The director evaluates that time, then stops and goes
  // back to 0; the lift keeps its last height while flash is switched off.
  engine.StepFrame(0.25);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(director->state(), PlayState::Stopped);
  EXPECT_DOUBLE_EQ(director->time(), 0.0);
  EXPECT_FALSE(flash->activeSelf());
  EXPECT_NEAR(lift->transform()->localPosition().y, 4.0f, 1e-5f) << "the last frame was evaluated before stopping";

  director->extrapolationMode = DirectorWrapMode::Hold;
  director->Play();
  // Two seconds on a one-second timeline: time is clamped at 1.0 and the state stays Playing, so
  // stopped is not raised again.
  engine.StepSeconds(2.0, 0.25);
  EXPECT_EQ(director->state(), PlayState::Playing);
  EXPECT_DOUBLE_EQ(director->time(), 1.0);
  EXPECT_NEAR(lift->transform()->localPosition().y, 4.0f, 1e-5f);
  EXPECT_EQ(stops, 1);
}

TEST(Timeline, HoldExtrapolationFillsOnlyTheGapUpToTheNextClip) {
  CustomTrack track;
  TimelineClip first;
  first.start = 1.0;
  first.duration = 1.0;
  first.preExtrapolation = ClipExtrapolation::Hold;
  first.postExtrapolation = ClipExtrapolation::Hold;
  track.AddClip(first);
  TimelineClip second;
  second.start = 3.0;
  second.duration = 1.0;
  track.AddClip(second);
  struct Case {
    double time;
    float first, second;
    double firstLocal;
  } cases[] = {{0.0, 1, 0, 0.0}, {1.5, 1, 0, 0.5}, {2.5, 1, 0, 1.0}, {3.5, 0, 1, 0.0}, {5.0, 0, 0, 0.0}};
  // Inputs returns an entry for each clip, even at weight 0. At 2.5 the first clip holds its end,
  // local 1.0; at 3.5 the second has taken over; at 5.0 neither has weight, as the second sets no
  // hold.
  for (auto c : cases) {
    SCOPED_TRACE(c.time);
    auto in = track.Inputs(c.time);
    ASSERT_EQ(in.size(), 2u);
    EXPECT_FLOAT_EQ(in[0].weight, c.first);
    EXPECT_FLOAT_EQ(in[1].weight, c.second);
    EXPECT_DOUBLE_EQ(in[0].localTime, c.firstLocal);
  }
}
