/*
 * Drives animators frame by frame and checks the state, the posed transforms and the events that
 * come out. Controllers are built in code from states, clips and transitions, then assigned to an
 * Animator on a GameObject; TestEngine steps advance them. Many clips run linearly from 0, so a
 * position or angle read after a step tells how far the clip has played. The last tests write to
 * the posed objects from outside and check that the next frame restores the pose.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Time.h"
#include "engine/testing/TestEngine.h"

using namespace engine;

namespace {
// Receives animation events. Reflect registers the method under the name "Footstep", the string
// that the clip's events carry, so the two must match. The argument tells which event came last.
class Footsteps : public Behaviour {
 public:
  int steps = 0;
  int lastArg = 0;
  static void Reflect(ComponentType& t) { t.Op("Footstep", &Footsteps::Footstep); }
  void Footstep(int arg) {
    ++steps;
    lastArg = arg;
  }
};

// The x position runs linearly from 0 to toX over length seconds. With toX = 1 it equals the
// normalised time, which lets tests read progress from the transform.
std::shared_ptr<AnimationClip> MoveClip(float length, float toX, bool loop = false) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "move";
  clip->loop = loop;
  clip->SetCurve(AnimatedProperty::LocalPositionX(), AnimationCurve::Linear(0, 0, length, toX));
  return clip;
}

// Idle (1 s) --"Shoot"--> Shoot (0.5 s) --exit 1--> Idle, plus a "Hide" bool to Hidden.
struct Fixture {
  TestEngine engine;
  GameObject* go = GameObject::Create("gun");
  Animator* animator = go->AddComponent<Animator>();
  int idle, shoot, hidden;
  Fixture() {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Shoot", AnimatorParameterType::Trigger);
    c->AddParameter("Hide", AnimatorParameterType::Bool);
    c->AddParameter("Ammo", AnimatorParameterType::Int).defaultInt = 3;
    idle = c->AddState("Idle", MoveClip(1.0f, 0.0f, true));
    shoot = c->AddState("Shoot", MoveClip(0.5f, 1.0f));
    hidden = c->AddState("Hidden");
    // Both conditions must hold. Greater is given no threshold here; the tests show that 3 and 1
    // pass and 0 fails.
    c->AddTransition(idle, shoot).When(AnimatorConditionMode::If, "Shoot").When(AnimatorConditionMode::Greater, "Ammo");
    c->AddTransition(shoot, idle).ExitTime(1.0f);
    c->AddAnyStateTransition(hidden).When(AnimatorConditionMode::If, "Hide");
    animator->controller = c;
  }
  std::string state() const { return animator->GetCurrentAnimatorStateInfo().name; }
};
}  // namespace

TEST(Animator, TriggerMovesToItsStateAndIsConsumed) {
  Fixture f;
  f.engine.StepFrame(0.1);
  EXPECT_EQ(f.state(), "Idle");
  f.animator->SetTrigger("Shoot");
  f.engine.StepFrame(0.1);
  EXPECT_EQ(f.state(), "Shoot");
  EXPECT_NEAR(f.animator->GetCurrentAnimatorStateInfo().length, 0.5f, 1e-6f);
  // Long enough to pass the end of the 0.5 s clip, whose exit transition needs no parameter.
  f.engine.StepSeconds(0.55, 0.1);
  EXPECT_EQ(f.state(), "Idle") << "back through the exit time";
  f.engine.StepSeconds(0.5, 0.1);
  EXPECT_EQ(f.state(), "Idle") << "the trigger was consumed by the first transition";

  f.animator->SetInteger("Ammo", 0);
  f.animator->SetTrigger("Shoot");
  f.engine.StepFrames(3, 0.1);
  EXPECT_EQ(f.state(), "Idle") << "a trigger waits while other conditions fail";
  // No new SetTrigger follows: the one set above is still pending and fires as soon as Ammo
  // passes.
  f.animator->SetInteger("Ammo", 1);
  f.engine.StepFrame(0.1);
  EXPECT_EQ(f.state(), "Shoot");
  f.animator->SetTrigger("Shoot");
  f.animator->ResetTrigger("Shoot");
  f.animator->SetBool("Hide", true);
  f.engine.StepFrame(0.1);
  EXPECT_EQ(f.state(), "Hidden") << "any-state transitions apply from every state";
}

TEST(Animator, ExitTimeTransitionFiresAtItsNormalisedTime) {
  Fixture f;
  f.animator->Play("Shoot");
  // Each 0.1 s frame is a fifth of the 0.5 s clip, so frame 4 stands at 0.8 and frame 5 reaches
  // 1.0, the exit time.
  for (int i = 1; i <= 4; ++i) {
    f.engine.StepFrame(0.1);
    EXPECT_EQ(f.state(), "Shoot") << "frame " << i;
    EXPECT_NEAR(f.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.2f * i, 1e-4f);
    EXPECT_NEAR(f.go->transform()->localPosition().x, 0.2f * i, 1e-4f);
  }
  f.engine.StepFrame(0.1);
  EXPECT_EQ(f.state(), "Idle");
}

TEST(Animator, FollowsGameTimeOrRealTimeByMode) {
  Fixture f;
  f.animator->Play("Shoot");
  f.engine.StepFrame(0.1);
  Time::SetTimeScale(0.0f);
  // A full second of real time at scale 0 adds nothing, so the animator stays at the 0.2 it
  // reached in the first frame.
  f.engine.StepFrames(10, 0.1);
  EXPECT_EQ(f.state(), "Shoot");
  EXPECT_NEAR(f.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.2f, 1e-4f);
  f.animator->updateMode = AnimatorUpdateMode::UnscaledTime;
  f.animator->speed = 2.0f;
  // Real time ignores the scale of 0: 0.1 s at speed 2 is 0.2 s of a 0.5 s clip, so 0.2 + 0.4 =
  // 0.6. The frames spent at scale 0 are not made up. The reported length is divided by the speed:
  // 0.5 / 2 = 0.25.
  f.engine.StepFrame(0.1);
  EXPECT_NEAR(f.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.6f, 1e-4f);
  EXPECT_NEAR(f.animator->GetCurrentAnimatorStateInfo().length, 0.25f, 1e-6f);
  f.animator->SetEnabled(false);
  f.engine.StepFrames(3, 0.1);
  EXPECT_NEAR(f.go->transform()->localPosition().x, 0.6f, 1e-4f) << "a disabled animator leaves its object alone";
}

TEST(Animator, AnimationEventCallsTheNamedOperationOnce) {
  TestEngine engine;
  GameObject* go = GameObject::Create("walker");
  auto* feet = go->AddComponent<Footsteps>();
  auto clip = MoveClip(1.0f, 1.0f);
  // The later event is added first, so the firing order must come from the times and not from the
  // order of adding.
  clip->AddEvent({0.5f, "Footstep", 7});
  clip->AddEvent({0.0f, "Footstep", 1});
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Walk", clip);
  auto* animator = go->AddComponent<Animator>();
  animator->controller = c;
  engine.StepFrame(0.1);
  EXPECT_EQ(feet->steps, 1) << "an event at 0 fires on entry";
  engine.StepFrames(3, 0.1);
  EXPECT_EQ(feet->steps, 1);
  engine.StepFrame(0.1);
  EXPECT_EQ(feet->steps, 2);
  EXPECT_EQ(feet->lastArg, 7);
  engine.StepSeconds(2.0, 0.1);
  EXPECT_EQ(feet->steps, 2) << "a clip that does not loop meets its events once";

  clip->loop = true;
  // Play starts the state again from 0, so the event at 0 counts once more. The steps pass 2.0 but
  // stay short of 2.5, which gives five calls.
  animator->Play("Walk");
  engine.StepSeconds(2.05, 0.25);
  EXPECT_EQ(feet->steps, 2 + 5) << "a looping clip meets them every cycle (0, .5, 1, 1.5, 2)";
}

TEST(Animator, ClipsDriveChildTransformsAndActiveFlags) {
  TestEngine engine;
  GameObject* root = GameObject::Create("door");
  GameObject* arm = GameObject::Create("Arm", root->transform());
  GameObject* flash = GameObject::Create("Flash", arm->transform());
  auto clip = std::make_shared<AnimationClip>();
  clip->SetCurve(AnimatedProperty::LocalRotationZ("Arm"), AnimationCurve::Linear(0, 0, 1, 90));
  clip->SetCurve(AnimatedProperty::LocalScaleY("Arm"), AnimationCurve::Linear(0, 1, 1, 3));
  // Holds 0 until 0.5 s, then 1. The first frame leaves Flash switched off, so the path lookup
  // must still find an inactive object to switch it on.
  clip->SetSteps(AnimatedProperty::Active("Arm/Flash"), {{0.0f, 0.0f}, {0.5f, 1.0f}});
  // No child has this name; the other curves must still apply.
  clip->SetCurve(AnimatedProperty::LocalPositionX("Missing"), AnimationCurve::Linear(0, 0, 1, 1));
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Open", clip);
  root->AddComponent<Animator>()->controller = c;
  engine.StepFrame(0.25);
  EXPECT_FALSE(flash->activeSelf());
  // Now at 0.5 s, halfway: 90 / 2 = 45 degrees and a scale of 1 + (3 - 1) / 2 = 2.
  engine.StepFrame(0.25);
  EXPECT_NEAR(arm->transform()->localEulerAngles().z, 45.0f, 1e-3f);
  EXPECT_NEAR(arm->transform()->localScale().y, 2.0f, 1e-5f);
  EXPECT_TRUE(flash->activeSelf());
}

TEST(Animator, BadNamesAreWarningsNotFailures) {
  Fixture f;
  LogCapture log;
  Log::SetEcho(false);
  f.animator->SetTrigger("Shot");
  f.animator->SetBool("Shoot", true);  // a trigger, not a bool
  f.animator->Play("Nowhere");
  EXPECT_EQ(f.animator->GetFloat("Speed"), 0.0f);
  GameObject::Create("bare")->AddComponent<Animator>()->SetTrigger("Open");  // no controller
  Log::SetEcho(true);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Shot\""));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Nowhere"));
  // One warning for each bad call above: unknown trigger, wrong type, unknown state, unknown
  // float, missing controller.
  EXPECT_EQ(log.Count(LogLevel::Warning), 5u);
  f.engine.StepFrame(0.1);
  // Idle also shows that SetBool did not arm the trigger: with Ammo at 3 it would have led to
  // Shoot.
  EXPECT_EQ(f.state(), "Idle");
}

// A clip that has reached its end holds its pose without rewriting it every frame; the
// pose must still win over other writers, and find objects made again under the same name.
TEST(Animator, AHeldPoseComesBackOverOtherWritersAndRebuiltObjects) {
  TestEngine engine;
  GameObject* root = GameObject::Create("body");
  GameObject* targets = GameObject::Create("Targets", root->transform());
  GameObject* arm = GameObject::Create("Arm", targets->transform());
  auto clip = std::make_shared<AnimationClip>();
  clip->SetCurve(AnimatedProperty::LocalRotationZ("Targets/Arm"), AnimationCurve::Linear(0, 0, 0.1f, 60));
  clip->SetCurve(AnimatedProperty::LocalScaleY("Targets/Arm"), AnimationCurve::Linear(0, 1, 0.1f, 2));
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Hold", clip);
  root->AddComponent<Animator>()->controller = c;
  engine.StepFrames(3, 0.1);
  EXPECT_NEAR(arm->transform()->localEulerAngles().z, 60.0f, 1e-3f);

  arm->transform()->SetLocalEulerAngles({0, 0, 10});
  arm->transform()->SetLocalScale({1, 1, 1});
  engine.StepFrame(0.1);
  EXPECT_NEAR(arm->transform()->localEulerAngles().z, 60.0f, 1e-3f) << "another writer's turn is undone";
  EXPECT_NEAR(arm->transform()->localScale().y, 2.0f, 1e-5f) << "so is its scale, on the same transform";

  GameObject::DestroyImmediate(arm);
  // This frame runs with no object at the path. The one made next has had no turn set on it, so
  // its 60 degrees must come from the animator finding it anew.
  engine.StepFrame(0.1);
  GameObject* again = GameObject::Create("Arm", targets->transform());
  engine.StepFrame(0.1);
  EXPECT_NEAR(again->transform()->localEulerAngles().z, 60.0f, 1e-3f) << "the new object of that name is posed";
  EXPECT_NEAR(again->transform()->localScale().y, 2.0f, 1e-5f);
}

// A pose of one key per channel gives the same values every frame, so only the outside
// writes tell a frame that must pose again from one that may leave the targets alone.
TEST(Animator, AOneKeyPoseComesBackAfterEachKindOfOutsideWrite) {
  struct Case {
    const char* what;
    void (*write)(GameObject& arm, GameObject& elsewhere);
  };
  const Case cases[] = {
      {"its local turn", [](GameObject& arm, GameObject&) { arm.transform()->SetLocalEulerAngles({0, 0, 10}); }},
      {"its world turn", [](GameObject& arm, GameObject&) { arm.transform()->SetRotation(Quaternion::Euler(0, 0, 80)); }},
      {"its turn and place at once",
       [](GameObject& arm, GameObject&) {
         arm.transform()->SetPositionAndRotation({1, 2, 0}, Quaternion::Euler(0, 0, -30));
       }},
      {"a turn made while it was elsewhere",
       [](GameObject& arm, GameObject& elsewhere) {
         // The turn happens outside the animated hierarchy, and the arm is back under the same
         // parent before the next frame, so comparing parents between frames would show no change.
         Transform* home = arm.transform()->parent();
         arm.transform()->SetParent(elsewhere.transform(), false);
         arm.transform()->SetLocalEulerAngles({0, 0, 45});
         arm.transform()->SetParent(home, false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestEngine engine;
    GameObject* root = GameObject::Create("body");
    GameObject* targets = GameObject::Create("Targets", root->transform());
    GameObject* arm = GameObject::Create("Arm", targets->transform());
    GameObject* elsewhere = GameObject::Create("elsewhere");
    auto clip = std::make_shared<AnimationClip>();
    clip->loop = true;
    clip->SetCurve(AnimatedProperty::LocalRotationZ("Targets/Arm"), AnimationCurve({Keyframe{0, 20}}));
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Rest", clip);
    root->AddComponent<Animator>()->controller = controller;
    engine.StepFrames(3, 0.1);
    ASSERT_NEAR(arm->transform()->localEulerAngles().z, 20.0f, 1e-3f);

    c.write(*arm, *elsewhere);
    engine.StepFrame(0.1);
    EXPECT_NEAR(arm->transform()->localEulerAngles().z, 20.0f, 1e-3f);
    // Two undisturbed frames let the animator settle into leaving the target alone before the same
    // write comes again.
    engine.StepFrames(2, 0.1);
    c.write(*arm, *elsewhere);
    engine.StepFrame(0.1);
    EXPECT_NEAR(arm->transform()->localEulerAngles().z, 20.0f, 1e-3f) << "and again after frames held still";
  }
}
