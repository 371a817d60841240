/*
 * Exercises the joints and balance of single body parts, and how they react to being hit or
 * standing on something. Limits depend on the side the part faces and on whether a pose is active,
 * and a joint bent too far past them gives way and kills its part. Contacts reported by one part
 * change the whole body: a knockout reaches the torso, and grounding is passed on to every part.
 * Balance then turns a part only while it counts as grounded or follows a pose target.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BodyFixture.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace game {
namespace {

class LivingPartTest : public testing::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    b = SpawnBody({0, 3});
  }
  // Index 0 is the torso, 1 the arm and 2 the hand. Hinge(i) is the joint stored on that part
  // itself, so Hinge(1) ties the arm to the torso.
  LivingPart* Motor(int i) const { return b.parts[static_cast<size_t>(i)]->livingPart.get(); }
  HingeJoint2D* Hinge(int i) const { return Motor(i)->connectedJoint.get(); }
  Body b;
};

// Facing left negates both limits. A part's own limits keep their order, so {-30, 60} becomes {30,
// -60}, while pose limits are also swapped to {-60, 30}, with the smaller value first.
TEST_F(LivingPartTest, LimitsFollowTheSideAndThePose) {
  LivingPart* arm = Motor(1);
  struct Case {
    const char* what;
    float scaleX;
    bool pose;
    JointAngleLimits2D expected;
  };
  for (const Case& c : {Case{"right, own", 1, false, {-30, 60}}, Case{"left, own", -1, false, {30, -60}},
                        Case{"right, pose", 1, true, {-30, 60}}, Case{"left, pose", -1, true, {-60, 30}}}) {
    SCOPED_TRACE(c.what);
    // The sign of the local x scale decides the side, and it is read when the limits are set or
    // reset, so the scale must be changed first.
    arm->transform()->SetLocalScale({c.scaleX, 1, 1});
    if (c.pose) arm->SetAnimationLimits(-30, 60);
    else arm->ResetAnimationLimits();
    EXPECT_EQ(arm->side, c.scaleX > 0 ? 1 : -1);
    EXPECT_FLOAT_EQ(Hinge(1)->limits().min, c.expected.min);
    EXPECT_FLOAT_EQ(Hinge(1)->limits().max, c.expected.max);
  }
  // The last case leaves the part facing left with {-60, 30}. Reversing flips the side to 1 and
  // negates the lower limit to 60.
  arm->ReverseJoint();
  EXPECT_FLOAT_EQ(Hinge(1)->limits().min, 60);
  EXPECT_EQ(arm->side, 1);
}

TEST_F(LivingPartTest, OverBendingBreaksTheJointOnlyPastSixtyDegrees) {
  // Bodies the joint cannot move hold the angle at 0 while the limits move around it.
  for (LivingBehaviour* part : b.parts) part->livingPart->rb->SetBodyType(RigidbodyType2D::Kinematic);
  Hinge(1)->SetLimits({59, 100});
  // The bend is checked at intervals, not each frame, so 0.6 seconds leaves room for at least one
  // check.
  StepSeconds(0.6);
  EXPECT_TRUE(Hinge(1)->useLimits()) << "0 is within 60 degrees of 59";
  // An angle of 0 is now 61 degrees outside the limits, just past the tolerance of 60. The joint
  // then loses its limits and the part dies, but the joint object itself remains.
  Hinge(1)->SetLimits({61, 100});
  StepSeconds(0.6);
  EXPECT_FALSE(Hinge(1)->useLimits());
  EXPECT_TRUE(b.arm()->isDead);
  // Damaging the joint here must leave the break force infinite.
  Motor(1)->DamageJoint(5);
  EXPECT_FLOAT_EQ(Hinge(1)->breakForce(), std::numeric_limits<float>::infinity());
}

TEST_F(LivingPartTest, BreakingSwitchedOffAndOnAgainStillBreaksAnOverBentJoint) {
  for (LivingBehaviour* part : b.parts) part->livingPart->rb->SetBodyType(RigidbodyType2D::Kinematic);
  Motor(1)->canBreak = false;
  Hinge(1)->SetLimits({61, 100});
  // More than one check passes while breaking is off. A check that ended itself instead of
  // skipping would never notice the joint after canBreak returns.
  StepSeconds(1.1);
  EXPECT_TRUE(Hinge(1)->useLimits()) << "nothing breaks while breaking is off";
  Motor(1)->canBreak = true;
  StepSeconds(0.6);
  EXPECT_FALSE(Hinge(1)->useLimits()) << "the check kept running";
  EXPECT_TRUE(b.arm()->isDead);
}

TEST_F(LivingPartTest, ImpactsKnockTheBodyOutAndAirborneHitsToo) {
  LivingPart* torso = Motor(0);
  LivingPart* hand = Motor(2);
  hand->canBeKnockedOut = true;
  // Both parts count as standing, so the rule for hits in the air cannot cause the knockout and
  // only the impulse matters. The limit of 1000 is inclusive.
  torso->isGlobalGrounded = hand->isGlobalGrounded = true;
  hand->OnCollisionEnter2D(Impact(floor, {0, 0}, 999));
  EXPECT_FALSE(torso->isKnockout) << "below the knockout strength";
  hand->OnCollisionEnter2D(Impact(floor, {0, 0}, 1000));
  EXPECT_TRUE(torso->isKnockout);

  LivingBehaviour* main = b.torso();
  // The knockout has to wear off first, or the following checks would only see the old one.
  StepSeconds(10);
  ASSERT_FALSE(torso->isKnockout);
  main->isImmortal = true;
  hand->isGlobalGrounded = false;
  hand->OnCollisionEnter2D(Impact(floor, {0, 0}, 5000));
  EXPECT_FALSE(torso->isKnockout) << "an immortal body refuses impact knockouts";
  main->isImmortal = false;
  // With strong-impact knockouts off for the hand, the weak impulse of 30 can only work through
  // the rule for a part that is not grounded.
  hand->canBeKnockedOut = false;
  hand->OnCollisionEnter2D(Impact(floor, {0, 0}, 30));
  EXPECT_TRUE(torso->isKnockout) << "a hit while not standing";
}

TEST_F(LivingPartTest, FeetGroundTheBodyButNotOnBlacklistedThings) {
  LivingPart* hand = Motor(2);
  hand->stabilizing = true;
  // The body keeps one flag per stabilizing part, and stabilizatorNumber is the index into this
  // list, so the list needs an entry before the contact arrives.
  b.body->stabilizators = {false};
  hand->stabilizatorNumber = 0;
  GameObject* cloth = GameObject::Create("Cloth");
  hand->collidedBlackList.emplace_back(cloth);
  // Touching a blacklisted object still sets the stabilizer flag, but leaves the body ungrounded.
  hand->OnCollisionEnter2D(Impact(cloth, {0, 0}, 1));
  EXPECT_TRUE(b.body->stabilizators[0]);
  EXPECT_FALSE(b.body->isGrounded) << "a blacklisted object grounds nothing by itself";
  hand->OnCollisionEnter2D(Impact(floor, {0, 0}, 1));
  EXPECT_TRUE(b.body->isGrounded);
  for (LivingBehaviour* part : b.parts) EXPECT_TRUE(part->livingPart->isGlobalGrounded);
  // Leaving the floor ends the grounding even though no exit was reported for the cloth, so the
  // cloth does not keep the body standing.
  hand->OnCollisionExit2D(Impact(floor, {0, 0}, 0));
  EXPECT_FALSE(b.body->isGrounded);
  EXPECT_FALSE(Motor(0)->isGlobalGrounded);
}

TEST_F(LivingPartTest, BalanceTurnsAStandingPartAndAPoseTargetWins) {
  LivingPart* torso = Motor(0);
  // The joint is removed at once and not at the end of the frame, so the arm cannot pull on the
  // torso during the first steps.
  Object::DestroyImmediate(Hinge(1));  // a torso on its own
  torso->force = 1000;  // a full turn every step
  torso->targetRotation = 20;
  torso->rb->SetRotation(0);
  StepFrames(3);
  EXPECT_NEAR(torso->rb->rotation(), 0, 0.5f) << "no balance in the air";
  torso->isGlobalGrounded = true;
  StepFrames(3);
  EXPECT_NEAR(torso->rb->rotation(), 20, 0.5f);
  GameObject* target = GameObject::Create("Target");
  target->transform()->SetEulerAngles({0, 0, -40});
  // The pose asks for -40 while targetRotation still says 20, so the result shows which of the two
  // wins.
  torso->target = target->transform();
  torso->animForce = 1000;
  torso->isAnimating = true;
  StepFrames(3);
  EXPECT_NEAR(torso->rb->rotation(), -40, 0.5f);
  // The target moves to 10 while the part is controlled; staying at -40 shows that neither the
  // pose nor the balance acts on it.
  torso->isControlled = true;
  target->transform()->SetEulerAngles({0, 0, 10});
  StepFrames(3);
  EXPECT_NEAR(torso->rb->rotation(), -40, 0.5f) << "a controlled part is left alone";
}

}  // namespace
}  // namespace game
