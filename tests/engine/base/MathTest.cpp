/*
 * Checks the small value types and helpers of the base library, mostly by comparing single calls
 * with results worked out by hand. The cases lean towards the edges: ties in rounding, wrapped
 * angles, empty ranges and signed zeros. The last tests cover behaviour that depends on order,
 * namely an event whose listeners change while it fires and a log that is captured as it is
 * written.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/base/Log.h"
#include "engine/base/Quaternion.h"
#include "engine/base/Random.h"
#include "engine/base/Rect.h"

using namespace engine;

TEST(Mathf, RoundsHalfToEven) {
  struct Case { float in; int out; };
  // A tie goes to the even neighbour, so 1.5 and 2.5 both give 2. Rounding halves away from zero
  // would turn 2.5 into 3.
  for (auto c : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-0.5f, 0}, Case{-1.5f, -2}, Case{2.6f, 3}})
    EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
}

TEST(Mathf, AnglesAndWrapping) {
  // The result is the shortest signed turn from the first angle to the second. An exact half turn
  // comes out as +180.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0, 180), 180);
  // Negative input wraps up into the range: -1 + 360 = 359.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
  EXPECT_FLOAT_EQ(Mathf::Repeat(725, 360), 5);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
  // Equal ends would mean a division by zero, so the answer is fixed at 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 3), 0.0f);
  // The weight is clamped to 1, so the result stops at the far end.
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
}

TEST(Mathf, SmoothDampReachesTargetWithoutOvershoot) {
  // SmoothDamp keeps its velocity in v between calls, so the same variable must be passed at every
  // step. 200 steps of 0.02 s make 4 s, many times the 0.3 s smoothing time.
  float v = 0, x = 0;
  for (int i = 0; i < 200; ++i) {
    x = Mathf::SmoothDamp(x, 10, v, 0.3f, 0.02f);
    ASSERT_LE(x, 10.0f);
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
}

TEST(Quaternion, EulerRoundTripAndRotation) {
  Quaternion q = Quaternion::Euler(0, 0, 90);
  Vec3 r = q * Vec3{1, 0, 0};
  EXPECT_NEAR(r.x, 0, 1e-5);
  EXPECT_NEAR(r.y, 1, 1e-5);
  EXPECT_NEAR(q.eulerAngles().z, 90, 1e-3);
  // Angles are read back between 0 and 360, so -30 returns as 330.
  EXPECT_NEAR(Quaternion::Euler(0, 0, -30).eulerAngles().z, 330, 1e-3);
  // Three different angles reveal a swapped axis or a wrong order of turns.
  Vec3 e = Quaternion::Euler(10, 20, 30).eulerAngles();
  EXPECT_NEAR(e.x, 10, 1e-3);
  EXPECT_NEAR(e.y, 20, 1e-3);
  EXPECT_NEAR(e.z, 30, 1e-3);
  // A turn about y mirrors the x axis, the way sprites are flipped.
  Vec3 m = Quaternion::Euler(0, 180, 0) * Vec3{1, 0, 0};
  EXPECT_NEAR(m.x, -1, 1e-5);
}

// A turn about z alone gives the very bits of the full product of the three turns.
TEST(Quaternion, ATurnAboutZAloneMatchesTheFullProductBitForBit) {
  // Negative zero and 1e-20 are included because a shortcut can easily change a zero's sign or
  // lose a tiny value.
  for (float z : {0.0f, -0.0f, 1e-20f, 33.3f, -90.0f, 180.0f, -180.0f, 359.9f, 7200.5f}) {
    Quaternion fast = Quaternion::Euler(0, 0, z);
    Quaternion full = Quaternion::AngleAxis(0, {0, 1, 0}) * Quaternion::AngleAxis(0, {1, 0, 0}) *
                      Quaternion::AngleAxis(z, {0, 0, 1});
    float a[4] = {fast.x, fast.y, fast.z, fast.w}, b[4] = {full.x, full.y, full.z, full.w};
    // Comparing bytes tells -0.0 from 0.0, which == treats as equal.
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0) << z;
  }
}

TEST(Color, HtmlParsingAndHsv) {
  Color c;
  ASSERT_TRUE(Color::TryParseHtml("#FF8000", c));
  EXPECT_FLOAT_EQ(c.r, 1);
  // Hex 80 is 128, and 128 / 255 is about 0.50196.
  EXPECT_NEAR(c.g, 0.50196f, 1e-4);
  EXPECT_EQ(c.ToHtmlRGB(), "FF8000");
  EXPECT_FALSE(Color::TryParseHtml("#FF80", c));
  EXPECT_FALSE(Color::TryParseHtml("#GG8000", c));
  float h, s, v;
  Color::RGBToHSV(Color::red(), h, s, v);
  EXPECT_FLOAT_EQ(h, 0);
  EXPECT_EQ(Color::HSVToRGB(h, s, v), Color::red());
  // Components above 1 are kept, not clamped.
  Color hdr{2, 2, 2};
  EXPECT_FLOAT_EQ(hdr.maxColorComponent(), 2);
}

TEST(Bounds, EncapsulateAndContains) {
  // The second argument is the full size, so a 2 reaches 1 to each side of the centre. Points on
  // the edge count as inside.
  Bounds b({0, 0, 0}, {2, 2, 0});
  EXPECT_TRUE(b.Contains({1, 1, 0}));
  EXPECT_FALSE(b.Contains({1.1f, 0, 0}));
  // The box now spans -1 to 3 in x, which moves its centre to 1.
  b.Encapsulate(Vec3{3, 0, 0});
  EXPECT_FLOAT_EQ(b.max().x, 3);
  EXPECT_FLOAT_EQ(b.center.x, 1);
}

TEST(Random, SeedRepeatsAndRangesHoldTheirEnds) {
  RandomGenerator a(42), b(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.NextU32(), b.NextU32());
  bool sawMax = false;
  for (int i = 0; i < 20000; ++i) {
    // Integer Range leaves out its upper end, while RangeInclusive can return it. The float
    // version may return either end.
    int v = a.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    int w = a.RangeInclusive(0, 2);
    ASSERT_LE(w, 2);
    sawMax |= w == 2;
    float f = a.Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_TRUE(sawMax);
  // An empty range gives back its start.
  EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(Event, ListenersAddedOrRemovedWhileFiring) {
  Event<int> e;
  std::vector<std::string> calls;
  // Declared ahead of the first listener, which captures it by reference and reads the id that is
  // assigned later.
  ListenerId second = 0;
  e.Add([&](int) {
    calls.push_back("first");
    e.Remove(second);
    e.Add([&](int) { calls.push_back("late"); });
  });
  second = e.Add([&](int) { calls.push_back("second"); });
  // The first listener removes the second before its turn, and the one it adds has to wait for the
  // next firing.
  e(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  calls.clear();
  e(2);
  EXPECT_EQ(calls.back(), "late");
  // A copy starts without listeners.
  Event<int> copy = e;
  EXPECT_TRUE(copy.Empty());
}

TEST(Log, SubscribersAndErrorStacks) {
  LogCapture capture;
  Log::Error("broken thing");
  Log::Info("plain");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "broken"));
  EXPECT_EQ(capture.Count(LogLevel::Info), 1u);
  // Entry 0 is the error, since entries keep the order in which they were logged.
  EXPECT_FALSE(capture.entries()[0].stackTrace.empty());
}
