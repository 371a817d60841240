/*
 * Checks the easing curves by themselves, then tweens and delayed calls driven by a TestEngine
 * with chosen frame lengths. A tween writes its value through a setter or to a transform as frames
 * are stepped, and its handle tells whether it is still active and can kill it. Steps of 0.25 s
 * are exact in binary, so the expected values can be worked out by hand. Callbacks and setters
 * refer to locals of the test, which therefore have to outlive the tweens.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/testing/TestEngine.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
struct EaseCase {
  EaseType type;
  float half;
};
// Eased progress at t = 0.5 of the standard curves; back overshoot 1.70158.
const EaseCase kEases[] = {
    {EaseType::Linear, 0.5f},         {EaseType::InQuad, 0.25f},        {EaseType::OutQuad, 0.75f},
    {EaseType::InOutQuad, 0.5f},      {EaseType::InCubic, 0.125f},      {EaseType::OutCubic, 0.875f},
    {EaseType::InOutCubic, 0.5f},     {EaseType::InSine, 0.29289322f},  {EaseType::OutSine, 0.70710678f},
    {EaseType::InOutSine, 0.5f},      {EaseType::InBack, -0.0876975f},  {EaseType::OutBack, 1.0876975f},
};

TweenHandle FloatTween(float& value, float end, float duration) {
  // Both lambdas hold a reference to value, so it must stay alive for as long as the tween can
  // run.
  return Tweens::To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
}
}  // namespace

TEST(Ease, CurvesAtTheirEndsAndMidpoints) {
  for (const auto& c : kEases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_NEAR(Ease(c.type, 0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Ease(c.type, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(Ease(c.type, 0.5f), c.half, 1e-5f);
    EXPECT_NEAR(Ease(c.type, 2.0f), 1.0f, 1e-6f) << "progress past the end is clamped";
  }
}

TEST(Tweens, ValueAtEasingMidpointThenKilledWithCompletion) {
  TestEngine engine;
  for (const auto& c : kEases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    float value = 2.0f;
    int completed = 0, updates = 0;
    TweenHandle h = FloatTween(value, 12.0f, 1.0f).SetEase(c.type).OnComplete([&] { ++completed; }).OnUpdate([&] {
      ++updates;
    });
    // Two steps of 0.25 s bring the one-second tween to t = 0.5, the point the table gives.
    engine.StepFrame(0.25);
    engine.StepFrame(0.25);
    // The tween runs from 2 to 12. For InBack that gives 2 + 10 * -0.0876975 = 1.123, below the
    // start, so eased values must not be clamped to the range.
    EXPECT_NEAR(value, 2.0f + 10.0f * c.half, 1e-4f);
    EXPECT_TRUE(h.IsPlaying());
    // Killing with completion jumps to the end value and runs both callbacks once more, so updates
    // ends at 3: two frames and this call.
    h.Kill(true);
    EXPECT_FLOAT_EQ(value, 12.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());
    engine.StepFrame(0.25);
    EXPECT_EQ(completed, 1) << "a killed tween never runs again";
    EXPECT_EQ(updates, 3);
  }
}

TEST(Tweens, KillWithoutCompletingLeavesTheValue) {
  TestEngine engine;
  float value = 0.0f;
  bool completed = false;
  auto h = FloatTween(value, 1.0f, 1.0f).SetEase(EaseType::Linear).OnComplete([&] { completed = true; });
  // A quarter of the linear second gives 0.25, which must still be there after the kill and
  // another frame.
  engine.StepFrame(0.25);
  h.Kill();
  engine.StepFrame(0.25);
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_FALSE(completed);
}

TEST(Tweens, DelayedCallsHoldInPausedGameTimeRealTimeOnesRun) {
  TestEngine engine;
  int game = 0, real = 0;
  auto g = Tweens::DelayedCall(1.0f, [&] { ++game; });
  // The last argument makes this call count real time, so it fires although the time scale is 0.
  Tweens::DelayedCall(1.0f, [&] { ++real; }, true);
  Time::SetTimeScale(0.0f);
  engine.StepSeconds(2.0);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  EXPECT_TRUE(g.IsActive());
  Time::SetTimeScale(1.0f);
  // The paused two seconds count for nothing: 0.9 s of game time is still short of the delay, and
  // 0.2 s more passes it.
  engine.StepSeconds(0.9);
  EXPECT_EQ(game, 0);
  engine.StepSeconds(0.2);
  EXPECT_EQ(game, 1);
  EXPECT_FALSE(g.IsActive());
}

TEST(Tweens, UnscaledTweenWithDelayPlaysWhilePaused) {
  TestEngine engine;
  Transform* t = GameObject::Create("dialog")->transform();
  t->SetLocalScale(Vec3::zero());
  Time::SetTimeScale(0.0f);
  // The delay and the tween take 0.5 s each in unscaled time. Two frames use up the delay, the
  // third reaches 0.25 / 0.5 = half the scale, and the fourth ends it.
  auto h = Tweens::Scale(t, 1.0f, 0.5f).SetEase(EaseType::Linear).SetDelay(0.5f).SetUpdate(UpdateKind::Unscaled);
  engine.StepFrame(0.25);
  // A tween in its delay is active but not yet playing, so the two queries differ here.
  EXPECT_FALSE(h.IsPlaying()) << "still in its delay";
  EXPECT_TRUE(h.IsActive());
  engine.StepFrame(0.25);
  engine.StepFrame(0.25);
  EXPECT_NEAR(t->localScale().x, 0.5f, 1e-5f);
  engine.StepFrame(0.25);
  EXPECT_EQ(t->localScale(), Vec3::one());
}

TEST(Tweens, LoopsRestartOrYoyo) {
  TestEngine engine;
  float restart = 0.0f, yoyo = 0.0f, forever = 0.0f;
  int restartDone = 0, yoyoDone = 0;
  FloatTween(restart, 1.0f, 1.0f).SetEase(EaseType::Linear).SetLoops(2).OnComplete([&] { ++restartDone; });
  FloatTween(yoyo, 1.0f, 1.0f).SetEase(EaseType::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
    ++yoyoDone;
  });
  auto inf = FloatTween(forever, 1.0f, 1.0f).SetEase(EaseType::Linear).SetLoops(-1, LoopType::Yoyo);
  // At 1.25 s both are a quarter into their second cycle: restart is at 0.25 and yoyo at 1 - 0.25
  // = 0.75.
  engine.StepFrames(5, 0.25);  // 1.25 s: second cycle
  EXPECT_NEAR(restart, 0.25f, 1e-5f);
  EXPECT_NEAR(yoyo, 0.75f, 1e-5f) << "the second cycle of a yoyo runs backwards";
  engine.StepFrames(3, 0.25);  // 2.0 s: both finite ones end
  EXPECT_FLOAT_EQ(restart, 1.0f);
  EXPECT_FLOAT_EQ(yoyo, 0.0f) << "an even yoyo ends where it began";
  EXPECT_EQ(restartDone, 1);
  EXPECT_EQ(yoyoDone, 1);
  // Now 29 frames of 0.25 s have passed. Seven whole cycles are done and the eighth runs back from
  // 1, so a quarter into it the value is 0.75; a loop count of -1 keeps it active.
  engine.StepFrames(21, 0.25);  // 7.25 s: eighth cycle, backwards
  EXPECT_TRUE(inf.IsActive());
  EXPECT_NEAR(forever, 0.75f, 1e-5f);
}

TEST(Tweens, TweenOnDestroyedTargetIsDroppedSilently) {
  TestEngine engine;
  GameObject* go = GameObject::Create("hand");
  bool called = false;
  auto h = Tweens::Move(go->transform(), Vec3{4, 0, 0}, 1.0f).OnComplete([&] { called = true; }).OnUpdate([&] {
    called = true;
  });
  EXPECT_TRUE(Tweens::IsTweening(go->transform()));
  EXPECT_TRUE(Tweens::IsTweening(go)) << "an object's tweens include its transform's";
  // The tween is not told about the destruction; the next frame finds the target gone and drops it
  // without running a callback.
  Object::DestroyImmediate(go);
  engine.StepFrame();
  EXPECT_FALSE(h.IsActive());
  // Completing a dropped tween must do nothing, neither touch the dead transform nor call back.
  h.Kill(true);
  EXPECT_FALSE(called);
}

TEST(Tweens, KillByTargetWithCompletionAndKillAll) {
  TestEngine engine;
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  int completions = 0;
  Tweens::Move(a->transform(), Vec3{2, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  Tweens::RotateLocal(a->transform(), 90.0f, 1.0f).OnComplete([&] { ++completions; });
  auto other = Tweens::MoveLocal(b->transform(), Vec3{0, 3, 0}, 1.0f);
  engine.StepFrame(0.25);
  // The tweens were made on the transform but are killed through its object. The result is how
  // many were killed, and b's tween is not among them.
  EXPECT_EQ(Tweens::Kill(a, true), 2);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(a->transform()->position(), (Vec3{2, 0, 0}));
  EXPECT_NEAR(a->transform()->localEulerAngles().z, 90.0f, 1e-3f);
  EXPECT_FALSE(Tweens::IsTweening(a));
  EXPECT_TRUE(other.IsActive());
  Tweens::KillAll();
  EXPECT_FALSE(other.IsActive());
  // KillAll has already ended b's tween, so none is left to count.
  EXPECT_EQ(Tweens::Kill(b), 0);
}

TEST(Tweens, RotateTakesTheShorterWay) {
  TestEngine engine;
  Transform* t = GameObject::Create("valve")->transform();
  t->SetEulerAngles({0, 0, 350});
  // From 350 to 10 the shorter way is 20 degrees up through 360, so halfway lies at 0. The long
  // way back would be at 180 there.
  Tweens::Rotate(t, 10.0f, 1.0f).SetEase(EaseType::Linear);
  engine.StepFrame(0.25);
  engine.StepFrame(0.25);
  // DeltaAngle treats 0 and 360 as the same angle, so rounding to just below 360 does not fail the
  // check.
  EXPECT_NEAR(Mathf::DeltaAngle(t->eulerAngles().z, 0.0f), 0.0f, 1e-3f);
}

TEST(Tweens, FailingCallbackIsLoggedAndOthersGoOn) {
  TestEngine engine;
  LogCapture log;
  // The exception is expected, so echoing is off to keep it out of the test output; the capture
  // still receives it. Echo is global and is turned back on below.
  Log::SetEcho(false);
  int ran = 0;
  // Both calls fall due together, so the throw must not stop the other from running.
  Tweens::DelayedCall(0.1f, [] { throw std::runtime_error("boom"); });
  Tweens::DelayedCall(0.1f, [&] { ++ran; });
  engine.StepSeconds(0.2);
  Log::SetEcho(true);
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "boom"));
  EXPECT_EQ(ran, 1);
}

TEST(Tweens, ResetDropsEverything) {
  // The value and handle are declared outside the engine's scope so they can be checked after it
  // ends.
  float value = 0.0f;
  TweenHandle h;
  {
    TestEngine engine;
    h = FloatTween(value, 1.0f, 1.0f);
  }
  TestEngine engine;
  // Half a second on a new engine would bring a surviving tween well off 0, so an unchanged value
  // shows that nothing carried over.
  engine.StepFrame(0.5);
  EXPECT_FALSE(h.IsActive());
  EXPECT_FLOAT_EQ(value, 0.0f);
}
