/*
 * Follows a staff's beam through its states, from extending through a delay to idle, and checks
 * its hits, its cooldown and the pull it gives when knocked. Hits are gathered when the beam is
 * fired but delivered as its head arrives, so the tests look at the pending count first and at the
 * effect after stepping. The collision handler is called by hand with chosen impulses, without a
 * real impact. Gravity is off, so the bodies stay in the line of fire.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "game/core/LumbagableObject.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/items/weapons/SoulStaffBehaviour.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;

// A staff at (0, 20) pointing right (its up axis turned to +x).
class SoulStaffTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    engine::Physics2D::gravity = {0, 0};
    GameObject* go = GameObject::Create("Staff");
    go->transform()->SetPosition({0, 20, 0});
    go->transform()->SetEulerAngles({0, 0, -90});
    // Added before the staff component, which is given no renderer by hand and exposes one as lr.
    GameObject::Create("Beam", go->transform())->AddComponent<engine::LineRenderer>();
    staff = go->AddComponent<SoulStaffBehaviour>();
  }
  // Everything sits at y = 20, on the beam's line. The link to the body is set by hand, because
  // the component is added after the prop was spawned.
  PhysicalBehaviour* Soft(float x, float strength) {
    PhysicalBehaviour* body = SpawnProp({x, 20}, MaterialType::Wood, {0.5f, 0.5f}, "Soft");
    auto* soft = body->gameObject()->AddComponent<LumbagableObject>();
    soft->strength = strength;
    body->lumbagableBehaviour = soft;
    return body;
  }
  SoulStaffBehaviour* staff = nullptr;
};

TEST_F(SoulStaffTest, AnEmptyShotGrowsToFullRangeInItsExtendTimeThenFades) {
  staff->Fire();
  EXPECT_EQ(staff->state, SoulStaffBehaviour::LaserState::Extending);
  EXPECT_EQ(staff->pendingHitCount, 0);
  // The head covers the full range of 20 in no more than this, even with nothing to hit.
  StepSeconds(0.17);
  EXPECT_EQ(staff->state, SoulStaffBehaviour::LaserState::WaitingEndDelay);
  EXPECT_FLOAT_EQ(staff->headLen, 20);
  StepSeconds(0.5 + 0.3);
  EXPECT_EQ(staff->state, SoulStaffBehaviour::LaserState::Idle);
  EXPECT_FALSE(staff->lr->enabled());
}

TEST_F(SoulStaffTest, TheBeamPassesSoftThingsWhileItsForceAndReachLastAndStrikesOnArrival) {
  Soft(2, 5);
  Soft(4, 5);
  PhysicalBehaviour* third = Soft(6, 5);
  auto* bomb = third->gameObject()->AddComponent<BombBehaviour>();
  bomb->explosionRadius = 0.1f;
  // Linked by hand, like the soft component, so that a hit on the body can set the bomb off.
  third->bombBehaviour = bomb;
  Ref<GameObject> target = third->gameObject();
  StepFrames(1);
  staff->Fire();
  EXPECT_EQ(staff->pendingHitCount, 3);
  // The third body is centred at 6 and half a unit wide, so its near face is at 5.75.
  EXPECT_NEAR(staff->targetLen, 5.75f, 0.01f) << "ends on the third";
  StepSeconds(0.02);
  EXPECT_TRUE(target) << "not struck before the head arrives";
  StepSeconds(0.1);
  EXPECT_FALSE(target) << "the bomb went off";
}

TEST_F(SoulStaffTest, ANewShotWaitsForTheLaserCooldown) {
  staff->Fire();
  // By now the beam of an empty shot has faded and the state is idle, so the refusal comes from
  // the cooldown and not from a running beam.
  StepSeconds(1.0);
  staff->Fire();
  EXPECT_NE(staff->state, SoulStaffBehaviour::LaserState::Extending) << "too soon";
  StepSeconds(0.6);
  staff->Fire();
  EXPECT_EQ(staff->state, SoulStaffBehaviour::LaserState::Extending);
}

TEST_F(SoulStaffTest, AHardKnockPullsFreeBodiesOnceACooldown) {
  PhysicalBehaviour* crate = SpawnProp({10, 20});
  // The collision carries nothing but one contact with an impulse; strength is all that differs
  // between the knocks.
  auto knock = [&](float impulse) {
    engine::Collision2D c;
    engine::ContactPoint2D p;
    p.normalImpulse = impulse;
    c.contacts = {p};
    staff->OnCollisionEnter2D(c);
  };
  knock(14);
  StepFrames(2);
  EXPECT_EQ(crate->rb->velocity().magnitude(), 0);
  // The threshold includes 15 itself; a knock of 14 left the crate completely still.
  knock(15);
  StepFrames(2);
  float pulled = -crate->rb->velocity().x;
  EXPECT_GT(pulled, 0) << "drawn toward the staff";
  knock(20);
  StepFrames(2);
  // With no gravity the crate keeps its speed, so any further pull from the stronger knock would
  // show here.
  EXPECT_NEAR(-crate->rb->velocity().x, pulled, 1e-4f) << "within the cooldown";
}

}  // namespace
}  // namespace game
