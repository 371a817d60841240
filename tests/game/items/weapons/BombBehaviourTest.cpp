/*
 * Sets off bombs in a stepped physics world and checks when they explode and what the blast does
 * to the things around them. A test places a bomb with Bomb(), adds targets with Target() where it
 * needs them, lets time pass, and then reads lost health through Taken() or the bomb's presence
 * through Exists(). A chained bomb follows later than the Explosive() call that reaches it, so the
 * length of each step matters as much as the order of the calls.
 */
#include "game/items/weapons/BombBehaviour.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/LumbagableObject.h"
#include "game/core/ParameterBehaviour.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;

// Bombs and targets float in the air without gravity, well above the floor.
class BombBehaviourTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    // Gravity is static and so holds for the whole world; it is set after the base set-up so that
    // nothing done there can overwrite it.
    engine::Physics2D::gravity = {0, 0};
  }

  // The damage range has equal ends, so the roll is exactly 30 and tests can compare numbers. The
  // default radius of 10 covers the targets, which stand at most 6 away; tests about timing pass
  // 0.1 instead.
  BombBehaviour* Bomb(Vec2 at, float radius = 10) {
    PhysicalBehaviour* body = SpawnProp(at, MaterialType::Metal, {0.4f, 0.4f}, "Bomb");
    auto* bomb = body->gameObject()->AddComponent<BombBehaviour>();
    bomb->explosionRadius = radius;
    bomb->damage = {30, 30};
    return bomb;
  }

  // A breakable target whose health shows the damage it took.
  PhysicalBehaviour* Target(Vec2 at, const std::string& name = "Target") {
    PhysicalBehaviour* body = SpawnProp(at, MaterialType::Wood, {1, 1}, name);
    auto* health = body->gameObject()->AddComponent<DestructionBehaviour>();
    // Well above the 60 that two full blasts take. Taken() subtracts from the same 1000, so the
    // two must change together.
    health->destructionHealth = 1000;
    body->destruction = health;
    return body;
  }

  static float Taken(PhysicalBehaviour* target) { return 1000 - target->destruction->destructionHealth; }

  // Callers take the Ref before the explosion, because the raw bomb pointer must not be followed
  // once its object is destroyed. The Ref then tests false, and an inactive object counts as gone
  // too.
  static bool Exists(BombBehaviour*, const engine::Ref<GameObject>& object) {
    return object && object->activeInHierarchy();
  }
};

// The start value is rounded to whole seconds with halves going to the even neighbour: 2.5 shows
// 0:02 and 3.5 shows 0:04. The countdown runs on the rounded number, so the 2.5 bomb is gone two
// seconds after Interact().
TEST_F(BombBehaviourTest, ACountdownShowsEverySecondAndExplodesAtZero) {
  struct Case {
    float parameter;
    int seconds;
  } cases[] = {{3, 3}, {2.5f, 2}, {3.5f, 4}, {0, 0}};
  float x = -15;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    // x grows before it is used, so the bombs stand at -9, -3, 3 and 9, far outside each other's
    // radius of 0.1.
    BombBehaviour* bomb = Bomb({x += 6, 20}, 0.1f);
    auto* label = GameObject::Create("Timer")->AddComponent<engine::Text>();
    auto* p = bomb->gameObject()->AddComponent<ParameterBehaviour>();
    p->hasFloatParameter = true;
    p->minValue = 0;
    p->_float = c.parameter;
    bomb->isTimer = true;
    bomb->parameterBehaviour = p;
    bomb->timerText = label;
    engine::Ref<GameObject> object = bomb->gameObject();
    StepFrames(1);
    EXPECT_EQ(label->text, "0:0" + std::to_string(c.seconds));
    bomb->Interact();
    // For 2 seconds this checks 0:01 after the first second and lets the last one pass unchecked.
    // For 0 the body never runs, and the bomb has just the two frames below to explode.
    for (int left = c.seconds - 1; left >= 0; --left) {
      StepSeconds(1);
      if (left > 0) {
        EXPECT_EQ(label->text, "0:0" + std::to_string(left));
        ASSERT_TRUE(Exists(bomb, object));
        bomb->Interact();  // a second activation changes nothing
      }
    }
    StepFrames(2);
    EXPECT_FALSE(Exists(bomb, object)) << "exploded on time";
  }
}

// A hit that comes too early is remembered, not lost: it lands at 0.8 s, the bomb still stands at
// 0.95 s and is gone by 1.05 s, with arming fixed at 1 s.
TEST_F(BombBehaviourTest, AnEarlyImpactExplodesWhenTheBombIsArmed) {
  BombBehaviour* bomb = Bomb({0, 20}, 0.1f);
  bomb->detonateByCollision = true;
  bomb->collisionDetonateThreshold = 5;
  bomb->collisionArmTime = {1, 1};
  engine::Ref<GameObject> object = bomb->gameObject();
  StepSeconds(0.8);
  engine::Collision2D soft, hard;
  soft.contacts.resize(1);
  soft.contacts[0].normalImpulse = 5;
  // The copy differs in its impulse alone, so 5 and 6 show that the threshold of 5 must be
  // exceeded, not just met.
  hard.contacts = soft.contacts;
  hard.contacts[0].normalImpulse = 6;
  bomb->OnCollisionEnter2D(soft);
  EXPECT_FALSE(bomb->isInteracted) << "at the threshold nothing happens";
  bomb->OnCollisionEnter2D(hard);
  EXPECT_TRUE(bomb->isInteracted);
  StepSeconds(0.15);
  EXPECT_TRUE(Exists(bomb, object)) << "not before it is armed";
  StepSeconds(0.1);
  EXPECT_FALSE(Exists(bomb, object));
}

// Damage goes with the inverse of the distance: 30 at 3 units, 30 * 3 / 6 = 15 at 6. The chained
// bomb's timer is never started, so the neighbour's blast alone sets it off.
TEST_F(BombBehaviourTest, DamageFallsWithDistanceAndAChainedBombFollows) {
  BombBehaviour* bomb = Bomb({0, 20});
  PhysicalBehaviour* near = Target({3, 20}, "Near");
  PhysicalBehaviour* far = Target({0, 26}, "Far");
  BombBehaviour* chained = Bomb({-4, 20}, 0.1f);
  chained->chainReaction = true;
  chained->isTimer = true;
  engine::Ref<GameObject> second = chained->gameObject();
  StepFrames(1);
  bomb->Explosive();
  StepSeconds(0.07);
  EXPECT_NEAR(Taken(near), 30, 1e-3f) << "at distance 3 the roll itself";
  EXPECT_NEAR(Taken(far), 15, 1e-3f) << "twice as far, half";
  EXPECT_TRUE(Exists(chained, second));
  StepSeconds(0.1);
  EXPECT_FALSE(Exists(chained, second)) << "0.1 s later, timer or not";
}

TEST_F(BombBehaviourTest, TheBodysOwnTriggerIsSteppedOverButAnotherObjectShields) {
  BombBehaviour* bomb = Bomb({0, 20});
  PhysicalBehaviour* target = Target({4, 20});
  auto* sensor = target->gameObject()->AddComponent<engine::BoxCollider2D>();
  // The sensor reaches from x 2.5 to 5.5 while the target's body begins at 3.5, so a line from the
  // bomb meets the sensor first.
  sensor->SetSize({3, 3});
  sensor->SetIsTrigger(true);
  PhysicalBehaviour* hidden = Target({0, 24}, "Hidden");
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetPosition({0, 22, 0});
  wall->AddComponent<engine::BoxCollider2D>()->SetSize({4, 0.5f});
  StepFrames(1);
  bomb->Explosive();
  EXPECT_TRUE(sensor->enabled()) << "switched back on after the blast";
  StepSeconds(0.07);
  EXPECT_GT(Taken(target), 0);
  EXPECT_EQ(Taken(hidden), 0) << "the wall shields what is behind it";
}

TEST_F(BombBehaviourTest, ASoftObstacleLetsTheBlastThroughWhileTheBudgetLasts) {
  BombBehaviour* bomb = Bomb({0, 20});
  bomb->lumbagoChance = 100;
  // The budget of 10 covers the board of strength 4 but not the one of 20.
  bomb->lumbagoPower = 10;
  bomb->lumbagoDistance = 6;
  auto soft = [&](Vec2 at, float strength) {
    PhysicalBehaviour* p = SpawnProp(at, MaterialType::Wood, {3, 0.3f}, "Board");
    auto* l = p->gameObject()->AddComponent<LumbagableObject>();
    l->strength = strength;
    l->_collider = p->GetComponent<engine::Collider2D>();
    p->lumbagableBehaviour = l;
    return p;
  };
  soft({0, 22}, 4);
  PhysicalBehaviour* behind = Target({0, 24}, "Behind");
  soft({3, 20}, 20);
  PhysicalBehaviour* shielded = Target({5, 20}, "Shielded");
  StepFrames(1);
  bomb->Explosive();
  StepSeconds(0.07);
  EXPECT_GT(Taken(behind), 0) << "reached through the board";
  EXPECT_EQ(Taken(shielded), 0) << "an obstacle stronger than the budget stops the blast";
}

TEST_F(BombBehaviourTest, ABombThatStaysHasItsColliderOffAndMayBlastAgain) {
  BombBehaviour* bomb = Bomb({0, 20});
  bomb->destroyOnExplosion = false;
  bomb->explosionForce = 100;
  PhysicalBehaviour* target = Target({3, 20});
  StepFrames(1);
  bomb->Explosive();
  EXPECT_TRUE(bomb->gameObject()->activeInHierarchy());
  EXPECT_FALSE(bomb->GetComponent<engine::Collider2D>()->enabled());
  // No time passes between the two calls, and the collider is already off, yet the target at
  // distance 3 loses 30 twice.
  bomb->Explosive();
  StepSeconds(0.07);
  EXPECT_NEAR(Taken(target), 60, 1e-3f) << "every call is a full blast";
  EXPECT_GT(target->rb->velocity().x, 0) << "pushed away from the bomb";
}

}  // namespace
}  // namespace game
