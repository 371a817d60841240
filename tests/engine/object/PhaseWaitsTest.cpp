#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/testing/TestEngine.h"

using namespace engine;

namespace {
// Waits for the fixed step and the end of the frame, started at the moments a game starts
// them: from Update, from FixedUpdate and from inside another routine's resumption.
class PhaseWaiter : public Behaviour {
 public:
  bool startInUpdate = false, startInFixedUpdate = false;
  int ends = 0, fixedSteps = 0, chainedEnds = 0, endFrame = -1;

  void Update() override {
    if (startInUpdate) StartCoroutine(EndOnce());
    startInUpdate = false;
  }
  void FixedUpdate() override {
    if (startInFixedUpdate) StartCoroutine(EndOnce());
    startInFixedUpdate = false;
  }
  Routine EndOnce() {
    co_await wait::EndOfFrame();
    ++ends;
    endFrame = static_cast<int>(Time::frameCount());
  }
  Routine FixedThenEnd() {
    co_await wait::FixedUpdate();
    ++fixedSteps;
    co_await wait::EndOfFrame();
    ++ends;
    StartCoroutine(Chained());
  }
  Routine Chained() {
    co_await wait::EndOfFrame();
    ++chainedEnds;
  }
};
}  // namespace

// The fixed step and the end of the frame skip their look through the routines while none
// waits for them: each way of starting such a wait, after frames in which nobody waited,
// must still be resumed in the phase it asked for.
TEST(PhaseWaits, AWaitForAPhaseIsResumedAfterFramesWithNoneWaiting) {
  TestEngine engine;
  auto* w = GameObject::Create("w")->AddComponent<PhaseWaiter>();
  engine.StepFrames(5);

  w->startInUpdate = true;
  engine.StepFrame();
  EXPECT_EQ(w->ends, 1) << "started in Update, resumed at the end of the same frame";
  EXPECT_EQ(w->endFrame, static_cast<int>(Time::frameCount()));

  engine.StepFrames(5);
  w->startInFixedUpdate = true;
  engine.StepSeconds(0.1);
  EXPECT_EQ(w->ends, 2) << "started in a fixed step";

  engine.StepFrames(5);
  w->StartCoroutine(w->FixedThenEnd());
  engine.StepSeconds(0.1);
  EXPECT_EQ(w->fixedSteps, 1);
  EXPECT_EQ(w->ends, 3);
  EXPECT_EQ(w->chainedEnds, 1) << "started while the end of a frame resumed routines";
}
