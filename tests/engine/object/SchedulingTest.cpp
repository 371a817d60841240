/*
 * Drives coroutines, calls made by name, fixed steps and the component registry against a clock
 * the test moves by hand. A TestEngine is made first in every test, since the objects created
 * after it are stepped by it. Components on fresh objects then bump plain counters as StepSeconds,
 * StepFrame or StepFrames lets time pass, and the counters are compared with what the waits allow.
 * Step lengths are chosen a little past or short of a due time, so rounding does not decide a
 * result.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/testing/TestEngine.h"

using namespace engine;

namespace {
class Waiter : public Behaviour {
 public:
  int gameTicks = 0, realTicks = 0, frames = 0, nestedDone = 0, fixedSteps = 0;
  Routine GameSeconds() {
    for (;;) {
      co_await wait::Seconds(0.5);
      ++gameTicks;
    }
  }
  Routine RealSeconds() {
    for (;;) {
      co_await wait::SecondsRealtime(0.5);
      ++realTicks;
    }
  }
  // Counts before it waits, so starting it already adds one and each later frame adds one more.
  Routine EveryFrame() {
    for (;;) {
      ++frames;
      co_await wait::NextFrame();
    }
  }
  Routine Inner() {
    co_await wait::NextFrame();
    co_await wait::NextFrame();
  }
  // Awaits another routine; nestedDone moves only once Inner has passed both of its frame waits.
  Routine Outer() {
    co_await Inner();
    ++nestedDone;
  }
  Routine AfterPhysics() {
    co_await wait::FixedUpdate();
    ++fixedSteps;
  }
};

class Caller : public Behaviour {
 public:
  int strikes = 0;
  float last = 0;
  // Lists the methods that can be called by name; a name not listed here is refused by Invoke and
  // Call.
  static void Reflect(ComponentType& t) {
    t.Op("CallStrike", &Caller::CallStrike).Op("SetValue", &Caller::SetValue);
  }
  void CallStrike() { ++strikes; }
  void SetValue(float v) { last = v; }
};
}  // namespace

TEST(Scheduling, GameTimeWaitsHoldWhilePausedRealTimeWaitsRun) {
  TestEngine engine;
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  w->StartCoroutine(w->GameSeconds());
  w->StartCoroutine(w->RealSeconds());
  // The waits end at 0.5 and 1.0 s, and the spare 0.05 s keeps the second from falling on the
  // edge.
  engine.StepSeconds(1.05);
  EXPECT_EQ(w->gameTicks, 2);
  EXPECT_EQ(w->realTicks, 2);
  Time::SetTimeScale(0);
  // Real time has now run 2.05 s, so its waits end at 1.5 and 2.0 as well and make four. Game time
  // stands at 1.05 s.
  engine.StepSeconds(1.0);
  EXPECT_EQ(w->gameTicks, 2);
  EXPECT_EQ(w->realTicks, 4);
  Time::SetTimeScale(1);
  // Game time goes on from 1.05 to 1.55 s and passes only the wait due at 1.5; time spent paused
  // is not made up.
  engine.StepSeconds(0.5);
  EXPECT_EQ(w->gameTicks, 3);
}

TEST(Scheduling, RoutinesStopWithTheirOwner) {
  TestEngine engine;
  GameObject* go = GameObject::Create("w");
  auto* w = go->AddComponent<Waiter>();
  w->StartCoroutine(w->EveryFrame());
  EXPECT_EQ(w->frames, 1) << "a routine runs at once until its first wait";
  engine.StepFrames(3);
  EXPECT_EQ(w->frames, 4);
  w->SetEnabled(false);
  engine.StepFrames(3);
  EXPECT_EQ(w->frames, 4);
  w->SetEnabled(true);
  Coroutine c = w->StartCoroutine(w->EveryFrame());
  engine.StepFrame();
  // The new routine counts 5 as it starts and 6 on the frame. Were the first routine to come back
  // when the owner is enabled again, this would be 7.
  EXPECT_EQ(w->frames, 6);
  w->StopCoroutine(c);
  engine.StepFrame();
  EXPECT_EQ(w->frames, 6);
  w->StartCoroutine(w->EveryFrame());
  Object::DestroyImmediate(go);
  engine.StepFrames(2);  // must not touch the destroyed owner
}

TEST(Scheduling, NestedRoutineResumesItsCaller) {
  TestEngine engine;
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  w->StartCoroutine(w->Outer());
  // Inner reached its first wait inside StartCoroutine. This frame takes it to the second wait,
  // the next one ends it, and Outer goes on within that same frame.
  engine.StepFrame();
  EXPECT_EQ(w->nestedDone, 0);
  engine.StepFrame();
  EXPECT_EQ(w->nestedDone, 1);
  w->StartCoroutine(w->AfterPhysics());
  engine.StepFrame(0.02);
  EXPECT_EQ(w->fixedSteps, 1);
}

TEST(Scheduling, InvokeByNameAfterDelayRepeatsAndCancels) {
  TestEngine engine;
  auto* c = GameObject::Create("c")->AddComponent<Caller>();
  c->Invoke("CallStrike", 2.0f);
  EXPECT_TRUE(c->IsInvoking("CallStrike"));
  engine.StepSeconds(1.9);
  EXPECT_EQ(c->strikes, 0);
  engine.StepSeconds(0.2);
  EXPECT_EQ(c->strikes, 1);
  EXPECT_FALSE(c->IsInvoking());

  c->InvokeRepeating("CallStrike", 0.0f, 0.5f);
  // With no initial delay the calls fall at 0, 0.5 and 1.0 s: three on top of the one strike
  // counted before.
  engine.StepSeconds(1.01);
  EXPECT_EQ(c->strikes, 4);
  c->CancelInvoke("CallStrike");
  engine.StepSeconds(1.0);
  EXPECT_EQ(c->strikes, 4);

  c->Invoke("CallStrike", 1.0f);
  c->CancelInvoke();
  engine.StepSeconds(1.5);
  EXPECT_EQ(c->strikes, 4);
}

TEST(Scheduling, UnknownOperationLogsAndGoesOn) {
  TestEngine engine;
  auto* c = GameObject::Create("c")->AddComponent<Caller>();
  LogCapture log;
  c->Invoke("NoSuchThing", 0.1f);
  // Nothing has been stepped yet, so the unknown name is reported when Invoke is called, not when
  // the delay runs out.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchThing"));
  EXPECT_FALSE(c->IsInvoking());
  EXPECT_FALSE(ComponentRegistry::Call(*c, "Nope"));
  EXPECT_TRUE(ComponentRegistry::Call(*c, "SetValue", 2.5f));
  EXPECT_FLOAT_EQ(c->last, 2.5f);
  engine.StepFrames(10);
}

TEST(Scheduling, FixedStepsFollowScaledTime) {
  TestEngine engine;
  struct Stepper : Behaviour {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  auto* s = GameObject::Create("s")->AddComponent<Stepper>();
  // Fifty steps in a second means 0.02 s apiece. The tolerance of one allows for a step falling
  // just inside or outside the span.
  engine.StepSeconds(1.0);
  EXPECT_NEAR(s->steps, 50, 1);
  Time::SetTimeScale(0.5f);
  s->steps = 0;
  engine.StepSeconds(1.0);
  EXPECT_NEAR(s->steps, 25, 1);
  Time::SetTimeScale(0);
  s->steps = 0;
  engine.StepSeconds(1.0);
  EXPECT_EQ(s->steps, 0);
}

TEST(Scheduling, CaptureFramerateAdvancesExactly) {
  TestEngine engine;
  Time::SetCaptureFramerate(30);
  // The 0.3 s passed in is overridden: with a capture rate set, every frame lasts exactly 1/30 s.
  engine.StepFrame(0.3);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 30.0f);
}

TEST(Registry, ComponentsByNameAndFieldCopy) {
  TestEngine engine;
  RegisterComponent<Caller>();
  GameObject* go = GameObject::Create("g");
  Component* c = go->AddComponent("Caller");
  ASSERT_NE(c, nullptr);
  auto* a = static_cast<Caller*>(c);
  a->strikes = 7;
  auto* b = GameObject::Create("h")->AddComponent<Caller>();
  // Reflect lists only operations, yet strikes is carried over. The name belongs to the
  // GameObject, not the component, and so stays "h".
  EXPECT_TRUE(ComponentRegistry::CopyFields(*a, *b));
  EXPECT_EQ(b->strikes, 7);
  EXPECT_EQ(b->gameObject()->name, "h") << "identity stays with the target";
  LogCapture log;
  EXPECT_EQ(go->AddComponent("Nonexistent"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Nonexistent"));
}
