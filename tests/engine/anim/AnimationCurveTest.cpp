/*
 * Pins the values a curve gives between, at and beyond its keys, for linear, eased, stepped,
 * one-key and empty curves. Each test builds its own curve and reads it through Evaluate. Wrap
 * modes are plain fields, so one test changes them between reads.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"

using namespace engine;

TEST(AnimationCurve, PresetsBetweenAndBeyondTheirKeys) {
  AnimationCurve line = AnimationCurve::Linear(0, -1, 1, 2);
  // Smoothstep from 1 down to 0: at 0.25 it has gone 3 * 0.0625 - 2 * 0.015625 = 0.15625 of the
  // way, hence 0.84375.
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 1, 1, 0);
  struct Case {
    float time, line, ease;
  } cases[] = {
      {-1.0f, -1.0f, 1.0f}, {0.0f, -1.0f, 1.0f}, {0.25f, -0.25f, 0.84375f},
      {0.5f, 0.5f, 0.5f},   {1.0f, 2.0f, 0.0f},  {3.0f, 2.0f, 0.0f},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_NEAR(line.Evaluate(c.time), c.line, 1e-5f);
    EXPECT_NEAR(ease.Evaluate(c.time), c.ease, 1e-5f);
  }
}

TEST(AnimationCurve, WrapModesOutsideTheKeys) {
  AnimationCurve c = AnimationCurve::Linear(1, 0, 3, 1);
  c.preWrapMode = WrapMode::Loop;
  c.postWrapMode = WrapMode::PingPong;
  EXPECT_NEAR(c.Evaluate(0.5f), 0.75f, 1e-5f);  // loops back: same as 2.5
  EXPECT_NEAR(c.Evaluate(3.5f), 0.75f, 1e-5f);  // comes back down
  // A ping-pong cycle is 4 long, there and back: 5.5 lies 4.5 past the first key, which leaves 0.5
  // of a rise 2 long.
  EXPECT_NEAR(c.Evaluate(5.5f), 0.25f, 1e-5f);  // and up again
  c.postWrapMode = WrapMode::Loop;
  EXPECT_NEAR(c.Evaluate(3.5f), 0.25f, 1e-5f);
}

TEST(AnimationCurve, SteppedEmptyAndSingleKeyCurves) {
  AnimationCurve steps({{0, 0, 0, AnimationCurve::kStepped}, {1, 5, AnimationCurve::kStepped, 0}});
  EXPECT_EQ(steps.Evaluate(0.99f), 0.0f);
  EXPECT_EQ(steps.Evaluate(1.0f), 5.0f);
  EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
  AnimationCurve one;
  one.AddKey(2.0f, 7.0f);
  EXPECT_EQ(one.Evaluate(-5.0f), 7.0f);
  one.AddKey(1.0f, 3.0f);
  EXPECT_EQ(one.keys().front().time, 1.0f) << "keys stay ordered by time";
}
