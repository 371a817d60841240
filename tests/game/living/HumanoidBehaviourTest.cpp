/*
 * Drives a whole body through its poses and states: striking and ending a pose, agony, falling,
 * jumping, turning round, collision ignoring, control and shocks. A pose saves the settings of the
 * parts it changes and puts them back when it stops, so the tests compare motors and hinges before
 * and after. Falls and jumps run on timers that report through Grounded, and the tests set the
 * contact flags by hand instead of relying on real ground. Destruction and electric damage are
 * checked for the body as one unit.
 */
#include <gtest/gtest.h>

#include "BodyFixture.h"
#include "engine/object/Object.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/living/HumanoidController.h"

using namespace engine;

namespace game {
namespace {

// A slot of the fixture's pose table, which the set-up fills for the arm and hand.
constexpr int32_t kPose = 4;

class HumanoidBehaviourTest : public testing::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    b = SpawnBody({0, 3});
    // The arm's row changes force, limits and bruise threshold but leaves the balancing force
    // unset. The hand's row sets only a balancing force, so the two kinds of change can be told
    // apart.
    HumanoidBehaviour::AnimatedPart arm;
    arm.livingPart = Motor(1);
    arm.isAnimated = true;
    arm.isChangeAnimationForce = true;
    arm.animationForce = 7;
    arm.isChangeLimits = true;
    arm.jointLimitsMin = -10;
    arm.jointLimitsMax = 10;
    arm.bruiseThreshold = 50;
    HumanoidBehaviour::AnimatedPart hand;
    hand.livingPart = Motor(2);
    hand.balancingForce = 3;
    b.body->animations[kPose].animatedParts = {arm, hand};
    // A common starting force of 10, which the poses replace and must give back.
    for (LivingBehaviour* part : b.parts) part->livingPart->force = 10;
  }
  LivingPart* Motor(int i) const { return b.parts[static_cast<size_t>(i)]->livingPart.get(); }
  HingeJoint2D* Hinge(int i) const { return Motor(i)->connectedJoint.get(); }
  Body b;
};

TEST_F(HumanoidBehaviourTest, APoseChangesItsPartsAndGivesTheirSettingsBack) {
  HumanoidBehaviour* body = b.body;
  int bruise = b.arm()->bruiseThreshold;
  body->SetAnimation(kPose);
  EXPECT_TRUE(body->SpecificAnimationPlaying(kPose));
  EXPECT_TRUE(Motor(1)->isAnimating);
  EXPECT_FLOAT_EQ(Motor(1)->animForce, 7);
  EXPECT_FLOAT_EQ(Motor(1)->force, 10) << "a balancing force of 0 changes nothing";
  EXPECT_FLOAT_EQ(Motor(2)->force, 3);
  EXPECT_FLOAT_EQ(Hinge(1)->limits().min, -10);
  EXPECT_EQ(b.arm()->bruiseThreshold, 50);
  // If the second call saved the settings while the pose was still applied, the pose's own values
  // would be taken for the originals and the checks below would fail.
  body->SetAnimation(kPose);  // again: restored and saved again in between
  body->StopAnimation();
  EXPECT_EQ(body->currentAnimationID, -1);
  EXPECT_FALSE(Motor(1)->isAnimating);
  EXPECT_FLOAT_EQ(Motor(2)->force, 10);
  EXPECT_FLOAT_EQ(Hinge(1)->limits().min, -30) << "the part's own limits";
  EXPECT_EQ(b.arm()->bruiseThreshold, bruise);
  // A change made after the pose ended is overwritten by the next stop, so 99 goes back to the
  // saved 10.
  Motor(2)->force = 99;
  body->StopAnimation();
  EXPECT_FLOAT_EQ(Motor(2)->force, 10) << "the saved settings stay and are put back again";

  // The table's size is the first id past its end, and -1 is the value that stands for no pose.
  body->SetAnimation(static_cast<int32_t>(body->animations.size()));
  body->SetAnimation(-1);
  EXPECT_FALSE(body->isAnimating) << "ids outside the table are ignored";
  b.torso()->Kill();
  body->SetAnimation(kPose);
  EXPECT_FALSE(body->isAnimating) << "a dead body strikes no pose";
}

TEST_F(HumanoidBehaviourTest, AgonyPlaysItsPoseAndEmoteAndEndsOnlyItsOwn) {
  HumanoidBehaviour* body = b.body;
  // Three entries make the agony emote id 2 a valid one.
  HumanoidEmoteController* faces = AddFaces(b, 3);
  body->agonyAnimationIDs = {9};
  body->agonyEmoteID = 2;
  body->OnAgonyStart();
  EXPECT_EQ(body->currentAnimationID, 9);
  EXPECT_EQ(faces->currentEmoteID, 2);
  // Replaces the agony pose before the agony ends, so stopping it must compare ids before it ends
  // a pose.
  body->SetAnimation(LivingPart::kGetUpFaceDownAnimationID);
  body->OnAgonyStop();
  EXPECT_EQ(body->currentAnimationID, LivingPart::kGetUpFaceDownAnimationID) << "another pose keeps running";
  EXPECT_EQ(faces->currentEmoteID, -1);
}

TEST_F(HumanoidBehaviourTest, ABodyInTheAirFallsAfterTheCheckUnlessSomethingHoldsIt) {
  HumanoidBehaviour* body = b.body;
  for (LivingBehaviour* part : b.parts) part->livingPart->rb->SetGravityScale(0);
  StepSeconds(3.2);
  EXPECT_FALSE(body->isFalling) << "gravity scale 0 floats";

  for (LivingBehaviour* part : b.parts) part->livingPart->rb->SetGravityScale(1);
  body->stabilizators = {true};
  body->Grounded(true, 0, 0);
  // Grounded goes from true to false to mark the body leaving the ground, and the wait starts
  // again from there.
  body->Grounded(false, 0, 0);
  StepSeconds(3.1);
  EXPECT_FALSE(body->isFalling) << "a foot still touching";

  body->stabilizators = {false};
  for (LivingBehaviour* part : b.parts) part->livingPart->isLocalGrounded = false;
  body->Grounded(false, 0, 0);
  StepSeconds(3.05);
  // Cleared a second time late in the wait, so a contact picked up while time was stepped does not
  // keep the body from falling.
  for (LivingBehaviour* part : b.parts) part->livingPart->isLocalGrounded = false;
  StepSeconds(0.1);
  ASSERT_TRUE(body->isFalling);
  EXPECT_EQ(body->currentAnimationID, HumanoidBehaviour::kFallAnimationID);
  // Landing ends the fall and its pose, and passes 2 and 3 on to the parts as linear and angular
  // drag.
  body->Grounded(true, 2, 3);
  EXPECT_FALSE(body->isFalling);
  EXPECT_FALSE(body->isAnimating);
  EXPECT_FLOAT_EQ(Motor(1)->rb->drag(), 2);
  EXPECT_FLOAT_EQ(Motor(1)->rb->angularDrag(), 3);
}

TEST_F(HumanoidBehaviourTest, AJumpWaitsInItsPoseThenPushesGroundedPartsAndLands) {
  HumanoidBehaviour* body = b.body;
  // Loose parts, so each one's push shows alone.
  Object::DestroyImmediate(Hinge(1));
  Object::DestroyImmediate(Hinge(2));
  for (LivingBehaviour* part : b.parts) part->livingPart->isGlobalGrounded = true;
  // The hand is marked as in the air, which makes it the part that must get no push.
  Motor(2)->isGlobalGrounded = false;
  body->Jump();
  EXPECT_TRUE(body->isJumping);
  EXPECT_EQ(body->currentAnimationID, HumanoidBehaviour::kJumpAnimationID);
  body->Walk(-1);
  EXPECT_EQ(body->currentAnimationID, HumanoidBehaviour::kJumpAnimationID) << "walking waits for the landing";
  // The push comes about 1.5 s after the call, so nothing moves at 1.45 s and the torso rises by
  // 1.55 s.
  StepSeconds(1.45);
  EXPECT_NEAR(Motor(0)->rb->velocity().y, 0, 1e-3);
  StepSeconds(0.1);
  EXPECT_GT(Motor(0)->rb->velocity().y, 1) << "straight up from standing";
  EXPECT_NEAR(Motor(0)->rb->velocity().x, 0, 1e-2);
  EXPECT_NEAR(Motor(2)->rb->velocity().y, 0, 1e-3) << "a part in the air gets nothing";
  StepSeconds(0.05);
  EXPECT_FALSE(body->isJumping);
  EXPECT_TRUE(body->isLanding);
  // The landing state lasts until ground is reported, and only then does the jump pose end.
  body->Grounded(true, 0, 0);
  EXPECT_FALSE(body->isLanding);
  EXPECT_FALSE(body->isAnimating);
}

TEST_F(HumanoidBehaviourTest, TurningRoundMirrorsEveryPartAtMostOncePerCooldown) {
  HumanoidBehaviour* body = b.body;
  float handX = Motor(2)->transform()->position().x;
  body->ReverseBody();
  // Falls within the cooldown and is ignored. If it counted, the body would be facing its first
  // way again.
  body->ReverseBody();
  EXPECT_LT(Motor(2)->transform()->lossyScale().x, 0);
  // Positions are mirrored about the body's own x: with the body at 0, a hand at 3 goes to -3.
  EXPECT_NEAR(Motor(2)->transform()->position().x, 2 * body->transform()->position().x - handX, 1e-4);
  EXPECT_EQ(Motor(1)->side, -1);
  // The hinge's limits change sign along with the part, so a minimum of -30 becomes 30.
  EXPECT_FLOAT_EQ(Hinge(1)->limits().min, 30) << "limits mirrored with the part";
  // Waits out the cooldown, after which a turn works again and brings the body back to its first
  // facing.
  StepSeconds(0.25);
  body->ReverseBody();
  EXPECT_GT(Motor(2)->transform()->lossyScale().x, 0);
}

TEST_F(HumanoidBehaviourTest, ForeignCollidersIgnoreTheWholeBodyAndTheBodyGoesAsOne) {
  HumanoidBehaviour* body = b.body;
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(body->bodyParts[0].get(), body->bodyParts[2].get()));
  PhysicalBehaviour* prop = SpawnProp({5, 3});
  auto* col = prop->GetComponent<Collider2D>();
  body->DisableCollision(col, true);
  for (auto& part : body->bodyParts) EXPECT_TRUE(Physics2D::GetIgnoreCollision(part.get(), col));
  body->DisableCollision(col, false);
  EXPECT_FALSE(Physics2D::GetIgnoreCollision(body->bodyParts[1].get(), col));
  // A null collider must be accepted without any effect.
  body->DisableCollision(nullptr, true);

  // The controller has to exist first, because the body is handed no reference and looks for it
  // itself.
  auto* controller = GameObject::Create("Controller")->AddComponent<HumanoidController>();
  body->SetHumanoidControl();
  EXPECT_EQ(controller->humanBehaviour.get(), body);
  // Ref reads as empty once its object is destroyed, so it can be checked afterwards where a raw
  // pointer could not.
  std::vector<Ref<GameObject>> parts;
  for (LivingBehaviour* part : b.parts) parts.emplace_back(part->gameObject());
  // Destroying one part is enough to take the others with it, and the frames let the delayed
  // destruction finish.
  Object::Destroy(b.hand()->gameObject());
  StepFrames(2);
  for (auto& part : parts) EXPECT_FALSE(part);
  EXPECT_FALSE(HumanoidController::isControlling) << "control ends with the body";
}

TEST_F(HumanoidBehaviourTest, AWholeBodyShockStartsOnTheMainPart) {
  // Damage comes first here and duration second, the reverse of ElectricShock on a node. From the
  // torso it runs along the links, taking 10 from each part.
  b.body->ElectricDamage(10, 4);
  for (LivingBehaviour* part : b.parts) EXPECT_FLOAT_EQ(part->health, 90);
  // With no main part there is no node to start from, and the call must cope with the null.
  b.body->mainLivingBehaviour = nullptr;
  b.body->ElectricDamage(10, 4);
  EXPECT_FLOAT_EQ(b.torso()->health, 90);
}

}  // namespace
}  // namespace game
