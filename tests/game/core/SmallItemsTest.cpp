/*
 * Tests several small components: a wheel that detaches when its joint is gone, a part that
 * enables a spare collider, an action that fires by chance, and holders of grab and piercing data.
 * Each test attaches the component to a spawned prop or a bare object, sets its fields, then
 * either calls the joint or trigger method directly or lets frames run so that start-up code acts.
 * Fired counts the events that come out. Fields that start-up reads must be set before the first
 * frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Random.h"
#include "engine/object/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "game/core/CarElement.h"
#include "game/core/LumbagableObject.h"
#include "game/core/StartRandomAction.h"
#include "game/core/Thing.h"
#include "game/core/VehiclePartBreak.h"
#include "tests/game/support/SandboxFixture.h"

using namespace engine;

namespace game {
namespace {

// Events are bound to this counter by the string "Hit", which has to match the name registered in
// Reflect.
class Fired : public Behaviour {
 public:
  static constexpr const char* kTypeName = "SmallItemsTest.Fired";
  int count = 0;
  static void Reflect(ComponentType& t) { t.Op("Hit", &Fired::Hit); }
  void Hit() { ++count; }
};

class SmallItemsTest : public testing::SandboxFixture {
 protected:
  // A car with a wheel held on by a hinge; the wheel's part is set up before it starts.
  CarElement* Wheel(bool checkJointOnStart, bool removeJoint) {
    PhysicalBehaviour* car = SpawnProp({0, 2}, MaterialType::Metal, {2, 1}, "Car");
    PhysicalBehaviour* wheel = SpawnProp({1, 1.5f}, MaterialType::Metal, {0.5f, 0.5f}, "Wheel");
    // The link to the car is held twice, in the transform hierarchy and in the wheel's own parent
    // field. Detaching has to clear both, and the first test checks each of them.
    wheel->transform()->SetParent(car->transform());
    wheel->parent = car->transform();
    auto* joint = wheel->gameObject()->AddComponent<HingeJoint2D>();
    joint->SetConnectedBody(car->rb.get());
    auto* element = wheel->gameObject()->AddComponent<CarElement>();
    element->joint = joint;
    element->physicalBehaviour = wheel;
    element->checkJointOnStart = checkJointOnStart;
    element->onDetach.AddPersistent(wheel->gameObject()->AddComponent<Fired>(), "Hit");
    // The joint is removed immediately, before any frame runs, so the wheel's start-up check finds
    // it already gone.
    if (removeJoint) Object::DestroyImmediate(joint);
    return element;
  }
  // Detaching counts only when all three effects are there: no parent, exactly one onDetach event,
  // and the wheel listed among the created objects. A second event would make this false as well.
  bool Detached(CarElement* e) const {
    return e->transform()->parent() == nullptr && e->GetComponent<Fired>()->count == 1 &&
           std::find(actionManager->createdObjects.begin(), actionManager->createdObjects.end(),
                     Ref<GameObject>(e->gameObject())) != actionManager->createdObjects.end();
  }
};

TEST_F(SmallItemsTest, AWheelWhoseJointWentBeforeStartComesOffOnlyWhenChecked) {
  CarElement* checked = Wheel(true, true);
  CarElement* unchecked = Wheel(false, true);
  // Time is paused before the first step, so the start-up check is shown not to depend on game
  // time.
  Time::SetTimeScale(0);
  StepSeconds(0.05);
  EXPECT_TRUE(Detached(checked)) << "even while paused";
  EXPECT_EQ(checked->physicalBehaviour->parent.get(), nullptr);
  EXPECT_NE(unchecked->transform()->parent(), nullptr);
  Time::SetTimeScale(1);
}

TEST_F(SmallItemsTest, OnlyItsOwnJointBreakingDetachesAWheel) {
  CarElement* wheel = Wheel(false, false);
  // A second hinge on the same wheel stands for a foreign joint: its break is reported to the
  // wheel too, and must be ignored because it is not the one stored in joint.
  auto* other = wheel->gameObject()->AddComponent<HingeJoint2D>();
  wheel->OnJointBreak2D(other);
  EXPECT_NE(wheel->transform()->parent(), nullptr);
  wheel->OnJointBreak2D(wheel->joint.get());
  EXPECT_TRUE(Detached(wheel));
}

TEST_F(SmallItemsTest, ABrokenJointBringsTheSpareColliderIn) {
  PhysicalBehaviour* door = SpawnProp({0, 2});
  auto* spare = door->gameObject()->AddComponent<BoxCollider2D>();
  // The spare starts disabled, so the break is the only thing here that can enable it.
  spare->SetEnabled(false);
  auto* part = door->gameObject()->AddComponent<VehiclePartBreak>();
  part->_collider = spare;
  part->OnJointBreak2D(nullptr);
  EXPECT_TRUE(spare->enabled());
}

TEST_F(SmallItemsTest, RandomActionFiresByChanceOnceAndARestoredObjectNeverDraws) {
  struct Case {
    float chance;
    bool blocked;
    int expected;
  };
  // Draws run from 0 to 100, so a chance of 100 covers every draw and -1 lies below even a draw of
  // 0. Both outcomes are therefore certain without fixing the random seed. The third row would
  // surely fire but for the block.
  const Case cases[] = {{100, false, 1}, {-1, false, 0}, {100, true, 0}};
  for (const Case& c : cases) {
    GameObject* go = GameObject::Create("Lucky");
    // The object stays inactive while its fields are filled in, because the draw happens once it
    // is activated and started.
    go->SetActive(false);
    auto* action = go->AddComponent<StartRandomAction>();
    action->chance = c.chance;
    action->isChoiceBlocked = c.blocked;
    action->onEventTriggered.AddPersistent(go->AddComponent<Fired>(), "Hit");
    go->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(go->GetComponent<Fired>()->count, c.expected) << c.chance << c.blocked;
    // A direct trigger needs neither luck nor an unblocked choice, so the last two rows now reach
    // 1. The first row has fired already and stays at 1.
    action->TriggerEvent();
    action->TriggerEvent();
    EXPECT_EQ(go->GetComponent<Fired>()->count, 1) << "the event happens once at most";
    EXPECT_TRUE(action->isHapenned);
  }
}

// The draw is a whole-number percent, so a chance of 0 still fires on a draw of 0 (one in
// 101), where a real-number draw would practically never land on it.
TEST_F(SmallItemsTest, RandomActionWithChanceZeroFiresOnADrawOfZero) {
  int fired = 0;
  for (int i = 0; i < 2000; ++i) {
    GameObject* go = GameObject::Create("Unlucky");
    auto* action = go->AddComponent<StartRandomAction>();
    action->chance = 0;
    // Blocking stops only the draw made at start-up; the explicit TryTriggerEvent below still
    // draws, exactly once per object.
    action->isChoiceBlocked = true;
    action->TryTriggerEvent();
    fired += action->isHapenned;
    engine::Object::DestroyImmediate(go);
  }
  // With one chance in 101, 2000 draws give about 20 hits. No hit at all has odds of roughly two
  // in a billion, and 60 is far above the expected spread, so the test is random but practically
  // stable.
  EXPECT_GT(fired, 0);
  EXPECT_LT(fired, 60);
}

TEST_F(SmallItemsTest, HoldingDataAndPiercingDataFindTheirDefaults) {
  PhysicalBehaviour* bat = SpawnProp({2, 3});
  auto* thing = bat->gameObject()->AddComponent<Thing>();
  EXPECT_EQ(thing->GrabPosition(), bat->transform()->position()) << "no grab point: the object itself";
  GameObject* grip = GameObject::Create("Grip", bat->transform());
  grip->transform()->SetLocalPosition({0.3f, 0, 0});
  thing->grabPos = grip->transform();
  EXPECT_EQ(thing->GrabPosition(), grip->transform()->position());
  auto* plate = bat->gameObject()->AddComponent<LumbagableObject>();
  // The plate was given no collider, so it must have picked up the one on its own object when it
  // was added.
  EXPECT_EQ(plate->_collider.get(), bat->GetComponent<Collider2D>());
}

}  // namespace
}  // namespace game
