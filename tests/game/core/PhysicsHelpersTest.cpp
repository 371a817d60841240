/*
 * Checks the small physics and transform helpers of the sandbox, each against a scene of a few
 * objects built on the spot. A test places its objects, gives the helper its fields, then either
 * steps frames or calls the helper's callback by hand and reads back joints, ignored pairs,
 * scales, velocities or parents. Trigger and collision callbacks get colliders picked by the test,
 * so nothing depends on bodies really meeting. Helpers that act in their creation step are added
 * through AddConfigured; the others take their fields after being added and before the first step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/DelayedUnParent.h"
#include "game/core/DeleteParentOnDestroy.h"
#include "game/core/DynamicJointCreator2D.h"
#include "game/core/GroupIgnoreCollision.h"
#include "game/core/HingeJointFixer2D.h"
#include "game/core/IgnoreParentScale.h"
#include "game/core/InfiniteRotation.h"
#include "game/core/LocalScaleFix.h"
#include "game/core/ParentOnJoint.h"
#include "game/core/PullTrigger.h"
#include "game/core/PushOnCollision.h"
#include "game/core/RotateByVelocity.h"
#include "game/core/TriggerIgnoreCollision.h"
#include "game/living/HumanoidBehaviour.h"
#include "game/living/LivingBehaviour.h"
#include "game/living/LivingPart.h"
#include "tests/game/support/SandboxFixture.h"

using namespace engine;

namespace game {
namespace {

class PhysicsHelpersTest : public testing::SandboxFixture {
 protected:
  // Added to an inactive object, so that its creation step runs with its fields set.
  template <typename T>
  T* AddConfigured(GameObject* go, std::function<void(T&)> tune) {
    // The earlier state is put back rather than forced to active, so on an object that was
    // inactive the creation step waits until somebody activates it.
    bool active = go->activeSelf();
    go->SetActive(false);
    auto* c = go->AddComponent<T>();
    tune(*c);
    go->SetActive(active);
    return c;
  }
};

// The pivot at x 0.5 lies between arm (x 0) and base (x 1), so it is +0.5 seen from the arm and
// -0.5 seen from the base. A flipped creation negates the limits and swaps them to keep min below
// max: -30..60 becomes -60..30.
TEST_F(PhysicsHelpersTest, JointCreatorPlacesPivotsAndFlipsLimits) {
  PhysicalBehaviour* arm = SpawnProp({0, 3});
  PhysicalBehaviour* base = SpawnProp({1, 3});
  GameObject* pivot = GameObject::Create("Pivot");
  pivot->transform()->SetPosition({0.5f, 3, 0});
  // The fields go in before activation because the joints are expected right afterwards, without a
  // step.
  auto* creator = AddConfigured<DynamicJointCreator2D>(arm->gameObject(), [&](DynamicJointCreator2D& c) {
    c.jointsToCreate.push_back({arm->gameObject(), pivot->transform(), base->rb, true, -30, 60});
    c.jointsToCreate.push_back({nullptr, pivot->transform(), nullptr, false, 0, 0});  // skipped
  });
  ASSERT_EQ(creator->createdJoints.size(), 1u);
  HingeJoint2D* joint = creator->createdJoints[0].get();
  EXPECT_EQ(joint->anchor(), Vec2(0.5f, 0));
  EXPECT_EQ(joint->connectedAnchor(), Vec2(-0.5f, 0));
  EXPECT_EQ(joint->limits().min, -30);
  EXPECT_EQ(joint->limits().max, 60);

  creator->CreateJoints(true);
  // The old joint is counted only after a frame, which leaves room for a removal that is deferred
  // to the end of the frame.
  StepFrames(1);
  ASSERT_EQ(arm->gameObject()->GetComponents<HingeJoint2D>().size(), 1u) << "the first set is gone";
  EXPECT_EQ(creator->createdJoints[0]->limits().min, -60);
  EXPECT_EQ(creator->createdJoints[0]->limits().max, 30);
}

// The fixer pairs jointsToFix[i] with connectedBodies[i]. A dead joint therefore has to keep its
// place as a null entry; if it were dropped, b's body would slide to index 0 and no longer line up
// with the joint it belongs to.
TEST_F(PhysicsHelpersTest, JointFixerKeepsItsListsAlignedPastAMissingJoint) {
  PhysicalBehaviour* a = SpawnProp({0, 3});
  PhysicalBehaviour* b = SpawnProp({2, 3});
  auto* gone = a->gameObject()->AddComponent<HingeJoint2D>();
  auto* kept = a->gameObject()->AddComponent<HingeJoint2D>();
  kept->SetConnectedBody(b->rb.get());
  auto* fixer = a->gameObject()->AddComponent<HingeJointFixer2D>();
  fixer->jointsToFix = {gone, kept};
  // Destroyed after it was listed but before any frame runs, so the fixer meets the dead entry
  // when it first collects the bodies.
  Object::DestroyImmediate(gone);
  StepFrames(3);
  ASSERT_EQ(fixer->connectedBodies.size(), 2u);
  EXPECT_EQ(fixer->connectedBodies[0].get(), nullptr);
  EXPECT_EQ(fixer->connectedBodies[1].get(), b->rb.get());
  EXPECT_EQ(kept->connectedBody(), b->rb.get()) << "re-attached to the same body";
}

// Fixed at once after its body was scaled, before any step took the change up: the joint
// holds the child where the scale put it.
TEST_F(PhysicsHelpersTest, JointFixerMeasuresFromTransformsChangedSinceTheLastStep) {
  GameObject* hull = GameObject::Create("Hull");
  hull->transform()->SetPosition({0, 3, 0});
  // A static hull stays where it is put, so an offset found at the end can only come from the arm.
  hull->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  GameObject* arm = GameObject::Create("Arm", hull->transform());
  arm->transform()->SetLocalPosition({1, 0, 0});
  // Without gravity only the joint can move the arm, which keeps the final position a pure measure
  // of the anchors.
  arm->AddComponent<Rigidbody2D>()->SetGravityScale(0);
  arm->AddComponent<BoxCollider2D>();
  auto* hinge = hull->AddComponent<HingeJoint2D>();
  // The anchor is in the hull's local space and coincides with the arm. At scale 2 it lies at
  // world x = 1 * 2 = 2, which is also where the parent's scale carries the arm, hence the 2
  // expected below.
  hinge->SetAnchor({1, 0});
  hinge->SetConnectedBody(arm->GetComponent<Rigidbody2D>());
  auto* fixer = hull->AddComponent<HingeJointFixer2D>();
  fixer->jointsToFix = {hinge};
  // Gives the fixer its start-up frames at the old scale, so that the Fix call below is what has
  // to deal with the new one.
  StepFrames(3);
  hull->transform()->SetLocalScale({2, 2, 1});
  fixer->Fix();
  // A joint measured from the old positions would have ten frames to drag the arm away from x 2.
  StepFrames(10);
  EXPECT_NEAR(arm->transform()->position().x, 2, 0.01f);
  EXPECT_NEAR(arm->transform()->position().y, 3, 0.01f);
}

// Three colliders make three pairs. Checking a with c as well as the neighbours shows that the
// group is joined pair by pair and not just along the list.
TEST_F(PhysicsHelpersTest, GroupCollidersNeverCollideWithEachOther) {
  auto* a = SpawnProp({0, 3})->GetComponent<Collider2D>();
  auto* b = SpawnProp({0, 5})->GetComponent<Collider2D>();
  auto* c = SpawnProp({0, 7})->GetComponent<Collider2D>();
  AddConfigured<GroupIgnoreCollision>(GameObject::Create("Group"), [&](GroupIgnoreCollision& g) { g.group = {a, b, c}; });
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(a, b));
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(a, c));
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(b, c));
}

// Adds a wall to be ignored, a trigger that ignores it, and a humanoid of three parts wired by
// hand. The links run from each part's physical object through its living behaviour and living
// part to the humanoid, and back through bodyParts; a part missing on either side could not be
// taken or released with the rest.
class TriggerIgnoreCollisionTest : public PhysicsHelpersTest {
 protected:
  void SetUp() override {
    // The sandbox has to exist first, since everything below is spawned into it.
    PhysicsHelpersTest::SetUp();
    wall = SpawnProp({5, 1})->GetComponent<Collider2D>();
    auto* go = GameObject::Create("Door Frame");
    trigger = go->AddComponent<TriggerIgnoreCollision>();
    trigger->objectToIgnore = wall;
    humanoid = GameObject::Create("Human")->AddComponent<HumanoidBehaviour>();
    for (const char* name : {"Head", "Body", "Legs"}) {
      PhysicalBehaviour* part = SpawnProp({0, 2}, MaterialType::Flesh, {0.5f, 0.5f}, name);
      auto* living = part->gameObject()->AddComponent<LivingBehaviour>();
      auto* livingPart = part->gameObject()->AddComponent<LivingPart>();
      living->livingPart = livingPart;
      livingPart->humanBeh = humanoid;
      part->living = living;
      humanoid->bodyParts.push_back(part->GetComponent<Collider2D>());
      parts.push_back(part->GetComponent<Collider2D>());
    }
    // The second part, the body, is the main one; the release tests hinge on this choice.
    humanoid->mainLivingBehaviour = parts[1]->GetComponent<LivingBehaviour>();
  }
  // True only if each part is in the asked state, so AllIgnored(false) means that no part is
  // ignored, which is stronger than the negation of AllIgnored(true).
  bool AllIgnored(bool ignored) {
    for (Collider2D* part : parts)
      if (Physics2D::GetIgnoreCollision(part, wall) != ignored) return false;
    return true;
  }
  Collider2D* wall = nullptr;
  TriggerIgnoreCollision* trigger = nullptr;
  HumanoidBehaviour* humanoid = nullptr;
  std::vector<Collider2D*> parts;
};

// Entering is decided by whichever part comes first, leaving by the main part alone. Head and legs
// can thus swing out of the trigger without making the body solid to the wall halfway through.
TEST_F(TriggerIgnoreCollisionTest, AHumanoidIsTakenWholeAndReleasedWithItsMainPart) {
  trigger->OnTriggerEnter2D(parts[0]);
  EXPECT_TRUE(AllIgnored(true)) << "the first part in takes the whole body";
  EXPECT_EQ(trigger->ignored.size(), 3u);
  // The legs were already taken along with the head, so a second entry must not list them twice:
  // the count stays 3.
  trigger->OnTriggerEnter2D(parts[2]);
  EXPECT_EQ(trigger->ignored.size(), 3u);
  trigger->OnTriggerExit2D(parts[0]);
  trigger->OnTriggerExit2D(parts[2]);
  EXPECT_TRUE(AllIgnored(true)) << "other parts leaving release nothing";
  trigger->OnTriggerExit2D(parts[1]);
  EXPECT_TRUE(AllIgnored(false));
  EXPECT_TRUE(trigger->ignored.empty());
}

// On entry the trigger puts the crate on its partner's blacklist, and on exit takes it off again.
// Without that, both sides would hold the same pair, and the one left first would end the ignoring
// while the other still relied on it.
TEST_F(TriggerIgnoreCollisionTest, APartnerLeavesAloneWhatThisTriggerHasTaken) {
  auto* partner = GameObject::Create("Other Side")->AddComponent<TriggerIgnoreCollision>();
  partner->objectToIgnore = wall;
  trigger->componentToAddBlacklisted = partner;
  Collider2D* crate = SpawnProp({2, 2})->GetComponent<Collider2D>();
  trigger->OnTriggerEnter2D(crate);
  ASSERT_EQ(partner->blackList.size(), 1u);
  // The partner sees the same crate while it is blacklisted and must refuse it.
  partner->OnTriggerEnter2D(crate);
  EXPECT_TRUE(partner->ignored.empty());
  trigger->OnTriggerExit2D(crate);
  EXPECT_TRUE(partner->blackList.empty());
  EXPECT_FALSE(Physics2D::GetIgnoreCollision(crate, wall));

  // The floor has a collider, but nothing that marks it as a physical object, which is what the
  // trigger goes by.
  auto* floorCollider = floor->GetComponent<Collider2D>();
  trigger->OnTriggerEnter2D(floorCollider);
  EXPECT_TRUE(trigger->ignored.empty()) << "no physical object, nothing taken";
}

// The local scale is the target divided by the parent's scale on each axis, with 0 where the
// parent's is 0. Parent (2, 0, 1) gives (0.5, 0, 1); parent (4, 0.5, 1) gives (0.25, 2, 1).
TEST_F(PhysicsHelpersTest, IgnoreParentScaleHoldsTheWorldScaleWithoutDividingByZero) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetLocalScale({2, 0, 1});
  GameObject* child = GameObject::Create("Child", parent->transform());
  auto* keep = AddConfigured<IgnoreParentScale>(child, [](IgnoreParentScale& c) {
    c.captureWorldScaleOnEnable = false;
    c.targetWorldScale = {1, 1, 1};
  });
  // Read without a step: the scale is already applied once the child is active again.
  EXPECT_EQ(child->transform()->localScale(), Vec3(0.5f, 0, 1));
  parent->transform()->SetLocalScale({4, 0.5f, 1});
  StepFrames(1);
  EXPECT_EQ(child->transform()->localScale(), Vec3(0.25f, 2, 1));
  child->transform()->SetParent(nullptr);
  // Without a parent the local scale is the world scale, so it must equal the target itself.
  EXPECT_EQ(child->transform()->localScale(), Vec3(1, 1, 1));
  (void)keep;
}

// A host mirrored in x would show its label backwards. The label gets x -1, so that -1 * -1 makes
// its world scale positive, while entries of the Y list have y negated instead. Both come out with
// z 0, which the exact comparisons pin down.
TEST_F(PhysicsHelpersTest, LocalScaleFixUnmirrorsLabelsAndTurnsOverTheYList) {
  GameObject* host = GameObject::Create("Host");
  GameObject* label = GameObject::Create("Label", host->transform());
  GameObject* flag = GameObject::Create("Flag", host->transform());
  auto* fix = host->AddComponent<LocalScaleFix>();
  fix->objectsToFixLocalScale = {label->transform()};
  fix->objectsToFixY = {flag->transform()};
  host->transform()->SetLocalScale({-1, 1, 1});
  StepFrames(1);
  EXPECT_EQ(label->transform()->localScale(), Vec3(-1, 1, 0));
  EXPECT_GT(label->transform()->lossyScale().x, 0.0f) << "reads the right way round";
  EXPECT_EQ(flag->transform()->localScale(), Vec3(1, -1, 0));
  // A second call must not flip the label back: the sign of its world scale decides, not the
  // host's.
  fix->Fix();
  EXPECT_EQ(label->transform()->localScale(), Vec3(-1, 1, 0)) << "already readable: left alone";
}

// The result lies in a half turn either way, positive anticlockwise. From down (-90) to left (180)
// the plain difference is 270, which wraps to -90.
TEST_F(PhysicsHelpersTest, SignedAngleWrapsIntoAHalfTurnEachWay) {
  struct Case {
    Vec2 from, to;
    float degrees;
  };
  // The last pair straddles the negative x axis, where the angle jumps from -180 to 180. The
  // directions are only 0.0002 radians apart, about 0.0115 degrees, but an unwrapped difference
  // would be nearly a full turn.
  const Case cases[] = {
      {{1, 0}, {0, 1}, 90}, {{1, 0}, {0, -1}, -90}, {{1, 0}, {-1, 0}, 180}, {{0, -1}, {-1, 0}, -90}, {{-1, -0.0001f}, {-1, 0.0001f}, -0.0115f},
  };
  for (const Case& c : cases) EXPECT_NEAR(RotateByVelocity::SignedAngle(c.from, c.to), c.degrees, 1e-3) << c.degrees;
}

TEST_F(PhysicsHelpersTest, RotateByVelocityTurnsOnlyFastDynamicBodies) {
  struct Case {
    const char* what;
    RigidbodyType2D type;
    Vec2 velocity;
    bool turns;
  };
  const Case cases[] = {
      {"flying up", RigidbodyType2D::Dynamic, {0, 8}, true},
      {"too slow", RigidbodyType2D::Dynamic, {0, 0.4f}, false},
      {"kinematic", RigidbodyType2D::Kinematic, {0, 8}, false},
  };
  for (const Case& c : cases) {
    PhysicalBehaviour* dart = SpawnProp({0, 10});
    // Gravity would speed up the slow dart during the four frames and spoil the case that is meant
    // to stay below the threshold.
    dart->rb->SetGravityScale(0);
    dart->rb->SetBodyType(c.type);
    // Gently, so that the turn does not overshoot within the few steps looked at.
    dart->gameObject()->AddComponent<RotateByVelocity>()->intensity = 0.001f;
    dart->rb->SetVelocity(c.velocity);
    StepFrames(4);
    EXPECT_EQ(std::fabs(dart->rb->angularVelocity()) > 1.0f, c.turns) << c.what;
    if (c.turns) EXPECT_GT(dart->rb->angularVelocity(), 0.0f) << "toward its flight, anticlockwise";
    // All darts spawn at the same place, so each has to be gone at once or the next would collide
    // with it.
    Object::DestroyImmediate(dart->gameObject());
  }
}

// The push runs from the bumper at (0, 5) to the ball. At (3, 5) that is (1, 0), and an impulse of
// mass * 5 changes the velocity by 5 whatever the ball weighs. At (0, 5) the difference has length
// zero, and normalising it must not let an invalid velocity into the body.
TEST_F(PhysicsHelpersTest, PushOnCollisionKnocksAwayButNotFromTheSamePoint) {
  auto* bumper = GameObject::Create("Bumper");
  bumper->transform()->SetPosition({0, 5, 0});
  auto* push = bumper->AddComponent<PushOnCollision>();
  for (Vec2 at : {Vec2{3, 5}, Vec2{0, 5}}) {
    PhysicalBehaviour* ball = SpawnProp(at);
    ball->rb->SetGravityScale(0);
    // The bumper has no collider of its own, so the contact is filled in by hand with the ball as
    // the other party.
    Collision2D hit;
    hit.collider = ball->GetComponent<Collider2D>();
    hit.rigidbody = ball->rb.get();
    hit.gameObject = ball->gameObject();
    push->OnCollisionEnter2D(hit);
    StepFrames(2);
    if (at.x > 0) EXPECT_NEAR(ball->rb->velocity().x, 5.0f, 1e-3) << "an impulse of mass x 5 away";
    else EXPECT_EQ(ball->rb->velocity(), Vec2(0, 0)) << "coinciding positions: no direction";
  }
}

// The same collider is offered twice, first on the ignore list and then off it, so the list alone
// accounts for the difference. The ball sits to the right of the magnet, hence a pull shows as
// negative x velocity.
TEST_F(PhysicsHelpersTest, PullTriggerDrawsBodiesInByTheirMass) {
  auto* magnet = GameObject::Create("Magnet");
  magnet->transform()->SetPosition({0, 5, 0});
  auto* pull = magnet->AddComponent<PullTrigger>();
  pull->pullForce = 100;
  PhysicalBehaviour* ball = SpawnProp({3, 5});
  ball->rb->SetGravityScale(0);
  auto* ignoredCollider = ball->GetComponent<Collider2D>();
  pull->ignoredColliders = {ignoredCollider};
  pull->OnTriggerStay2D(ignoredCollider);
  StepFrames(2);
  EXPECT_EQ(ball->rb->velocity(), Vec2(0, 0));
  pull->ignoredColliders.clear();
  pull->OnTriggerStay2D(ignoredCollider);
  StepFrames(2);
  EXPECT_LT(ball->rb->velocity().x, 0.0f);
}

// Three children with three reasons to leave: the shard when its delay runs out, the wheel when
// its joint breaks, the door at once because it has no joint to wait for.
TEST_F(PhysicsHelpersTest, ChildrenLeaveTheirParentOnRealTimeEvenWhilePaused) {
  GameObject* parent = GameObject::Create("Machine");
  GameObject* shard = GameObject::Create("Shard", parent->transform());
  shard->AddComponent<DelayedUnParent>()->delayTime = 0.3f;
  GameObject* wheel = GameObject::Create("Wheel", parent->transform());
  auto* onJoint = wheel->AddComponent<ParentOnJoint>();
  onJoint->joint2D = wheel->AddComponent<HingeJoint2D>();
  GameObject* door = GameObject::Create("Door", parent->transform());
  door->AddComponent<ParentOnJoint>();  // its joint is already gone
  // With a time scale of 0 scaled time stands still, so only a delay counted in real time can run
  // out.
  Time::SetTimeScale(0);
  StepSeconds(0.1);
  EXPECT_EQ(door->transform()->parent(), nullptr);
  EXPECT_EQ(wheel->transform()->parent(), parent->transform());
  EXPECT_EQ(shard->transform()->parent(), parent->transform());
  // Together with the first 0.1 s this makes 0.4 s, past the shard's 0.3 s delay.
  StepSeconds(0.3);
  EXPECT_EQ(shard->transform()->parent(), nullptr);
  onJoint->OnJointBreak2D(onJoint->joint2D.get());
  EXPECT_EQ(wheel->transform()->parent(), nullptr);
  // The time scale is global, so it must not be left at 0.
  Time::SetTimeScale(1);
}

TEST_F(PhysicsHelpersTest, DestroyingTheChildTakesTheParentAlong) {
  // Held through a Ref because the parent is expected to die: the Ref then tests false, where a
  // plain pointer would dangle.
  Ref<GameObject> parent = GameObject::Create("Holder");
  GameObject* child = GameObject::Create("Charge", parent->transform());
  child->AddComponent<DeleteParentOnDestroy>();
  GameObject* spinner = GameObject::Create("Spinner");
  spinner->AddComponent<InfiniteRotation>()->speed = 90;
  Object::Destroy(child);
  StepSeconds(1);
  EXPECT_FALSE(parent);
  // 90 degrees per second for one second, with 2 degrees of slack for the frame on which the
  // turning starts or ends. DeltaAngle keeps the comparison valid across the 0/360 seam.
  EXPECT_NEAR(Mathf::DeltaAngle(0, spinner->transform()->localEulerAngles().z), 90, 2.0f);
}

}  // namespace
}  // namespace game
