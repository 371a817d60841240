/*
 * Covers a blade that enters a body part, stays joined to it and is pulled out again. Contacts are
 * handed to the blade directly with a chosen speed, while the trigger area that detects leaving is
 * run by real physics steps. A strike that is fast enough adds a joint, hurts the part and marks
 * its connector; after a delay the joint's motor locks unless the blade is being dragged. Leaving
 * the trigger area undoes the connection, so a new insertion counts afresh, which matters for
 * needles that hand over an effect.
 */
#include <gtest/gtest.h>

#include "BodyFixture.h"
#include "engine/object/ComponentRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/living/SharpBehaviour.h"
#include "game/tools/DragTool.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;

// What a needle hands over; it counts the parts that got it.
struct Dose : engine::Behaviour {
  static inline int given = 0;
  void Awake() override { ++given; }
};

// Every part of the body can be stabbed; a blade points up from just under the torso,
// its tip inside the torso's trigger area.
class SharpBehaviourTest : public testing::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    // Without gravity neither the blade nor the body falls, so the tip stays where it is placed.
    engine::Physics2D::gravity = {0, 0};
    body = SpawnBody({0, 10}, [](GameObject& root) {
      // Each part needs a connector that makes its own trigger area, since that area tells the
      // blade when it has left.
      for (const char* name : {"Torso", "Arm", "Hand"}) {
        GameObject* part = root.transform()->Find(name)->gameObject();
        part->AddComponent<SharpConnector>()->createTrigger = true;
      }
    });
    GameObject* go = GameObject::Create("Knife");
    // The torso reaches 0.5 below its centre and the blade is 0.5 long. The blade's centre is at
    // 9.28, its tip at 9.53 and the torso's lower edge at 9.5, so the tip is 0.03 inside.
    go->transform()->SetPosition({0, 10 - 0.5f - 0.25f + 0.03f, 0});
    go->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    auto* edge = go->AddComponent<engine::BoxCollider2D>();
    edge->SetSize({0.1f, 0.5f});
    knife = go->AddComponent<SharpBehaviour>();
    knife->LoadBladeDirectly(edge);
    // Equal ends of the damage range take chance out of the result.
    knife->damage = {5, 5};
    knife->damageRadius = {{1, 1}};
    knife->sharpThreshold = 3;
    // The physics needs a few steps to notice that the tip is already inside the trigger area.
    StepFrames(2);
  }
  // Back in, its tip in the torso, the solid shapes passing as a sliding blade's do.
  void Reinsert() {
    engine::Physics2D::IgnoreCollision(knife->bladeCollider.get(), body.torso()->GetComponent<engine::BoxCollider2D>(), true);
    // The torso's current position is read again because earlier strikes and steps may have moved
    // it.
    engine::Vec3 torso = body.torso()->transform()->position();
    knife->transform()->SetPosition({torso.x, torso.y - 0.5f - 0.25f + 0.03f, 0});
    knife->transform()->SetEulerAngles({0, 0, 0});
    StepFrames(3);
  }
  // A contact of the blade with the torso at `speed`.
  void Strike(float speed) {
    engine::Collision2D c;
    // The collision is seen from the knife, so the struck part is the collider and the blade is
    // the other one.
    c.collider = body.torso()->GetComponent<engine::BoxCollider2D>();
    c.otherCollider = knife->bladeCollider.get();
    c.gameObject = body.torso()->gameObject();
    c.relativeVelocity = {0, speed};
    knife->OnCollisionEnter2D(c);
  }
  Body body;
  SharpBehaviour* knife = nullptr;
};

TEST_F(SharpBehaviourTest, AStrikeAtTheThresholdJoinsHurtsAndWoundsThePartOnce) {
  // The threshold of 3 is inclusive: 2.99 does nothing and exactly 3 stabs.
  Strike(2.99f);
  EXPECT_TRUE(knife->jointsList.empty()) << "too slow";
  float before = body.torso()->health;
  Strike(3);
  ASSERT_EQ(knife->jointsList.size(), 1u);
  EXPECT_EQ(knife->connectedBodies[0].get(), body.torso()->physicalBehaviour.get());
  EXPECT_LT(body.torso()->health, before);
  EXPECT_TRUE(body.torso()->GetComponent<SharpConnector>()->sharpConnected);
  // Speed makes no difference once the part is joined; without this rule, repeated contacts would
  // stack joints on the same part.
  Strike(10);
  EXPECT_EQ(knife->jointsList.size(), 1u) << "a part already stabbed is skipped";
}

TEST_F(SharpBehaviourTest, ABladeNeverStabsTheBodyThatHoldsIt) {
  knife->connectedHumanoid = body.body;
  Strike(10);
  EXPECT_TRUE(knife->jointsList.empty());
}

TEST_F(SharpBehaviourTest, TheMotorLocksAfterADelayUnlessTheBladeIsDraggedAndLeavingReleasesIt) {
  Strike(5);
  ASSERT_EQ(knife->jointsList.size(), 1u);
  // The motor starts off so that the blade can slide in for a while before it is held.
  EXPECT_FALSE(knife->jointsList[0]->useMotor());
  StepSeconds(0.8);
  EXPECT_TRUE(knife->jointsList[0]->useMotor()) << "locked";
  // Five units below the body is well outside every trigger area, and the next steps report the
  // exit that removes the joint.
  knife->transform()->SetPosition({0, 5, 0});
  StepFrames(3);
  EXPECT_TRUE(knife->jointsList.empty()) << "pulled out of the trigger area";
  EXPECT_FALSE(body.torso()->GetComponent<SharpConnector>()->sharpConnected);

  Reinsert();
  DragTool::draggedObject = knife->gameObject();
  Strike(5);
  StepSeconds(0.8);
  ASSERT_EQ(knife->jointsList.size(), 1u);
  EXPECT_FALSE(knife->jointsList[0]->useMotor()) << "a dragged blade keeps sliding";
  // The dragged object is static and would otherwise carry over into later tests.
  DragTool::draggedObject = nullptr;
}

TEST_F(SharpBehaviourTest, ANeedleHandsItsEffectOverOncePerInsertion) {
  // The counter is static, so it has to be reset before counting.
  Dose::given = 0;
  knife->sharpType = SharpType::Syringe;
  GameObject* effect = GameObject::Create("Effect");
  // The effect's object is switched off before the component is added, so Awake does not run on
  // the template and only the copy on the stabbed part is counted.
  effect->SetActive(false);
  knife->syringeBehaviour = effect->AddComponent<Dose>();
  Strike(5);
  EXPECT_EQ(Dose::given, 1);
  EXPECT_EQ(body.torso()->GetComponent<SharpConnector>()->activeSyringes.size(), 1u);
  knife->transform()->SetPosition({0, 5, 0});
  StepFrames(3);
  Reinsert();
  Strike(5);
  EXPECT_EQ(Dose::given, 2) << "again after being pulled out";
}

}  // namespace
}  // namespace game
