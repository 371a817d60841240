/*
 * Checks a water pool together with a zone that keeps objects dry, mostly by calling their trigger
 * handlers and FixedUpdate by hand, so each test decides the order of events itself. The pool
 * keeps a list of submerged objects and acts on it in FixedUpdate, while the zone counts the
 * colliders inside it in a static table that the pool's behaviour depends on. Frames are stepped
 * just where a deferred destruction has to take effect.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/FireDamage.h"
#include "game/core/PhysicalBehaviour.h"
#include "game/items/devices/WaterBehaviour.h"
#include "game/items/devices/WaterExclusionZone.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::Vec2;

// A pool whose surface is at y = 6; the floating props do not fall by themselves.
class WaterBodiesTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    // The table is static and outlives a test, so counts left by an earlier test would spoil the
    // size and emptiness checks.
    WaterExclusionZone::Counters.clear();
    auto* pool = engine::GameObject::Create("Pool");
    water = pool->AddComponent<WaterBehaviour>();
    water->waterLevel = 6;
    auto* zoneObject = engine::GameObject::Create("Boat inside");
    zoneObject->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    zone = zoneObject->AddComponent<WaterExclusionZone>();
  }

  PhysicalBehaviour* Floating(Vec2 at) {
    PhysicalBehaviour* prop = SpawnProp(at);
    prop->rb->SetGravityScale(0);
    return prop;
  }
  static engine::Collider2D* ColliderOf(PhysicalBehaviour* pb) { return pb->GetComponent<engine::Collider2D>(); }

  // Measures the push of a single FixedUpdate as velocity gained from rest times mass. The prop
  // leaves the water again at the end, so the next measurement starts with an empty pool.
  float LiftAt(float y) {
    PhysicalBehaviour* prop = Floating({0, y});
    water->EnterWater(prop, false);
    // Zeroed after entering, so that whatever entering does to the speed stays out of the result.
    prop->rb->SetVelocity({0, 0});
    water->FixedUpdate();
    float lift = prop->rb->velocity().y * prop->rb->mass();
    water->ExitWater(prop);
    return lift;
  }

  WaterBehaviour* water = nullptr;
  WaterExclusionZone* zone = nullptr;
};

TEST_F(WaterBodiesTest, BuoyancyGrowsWithDepthUpToItsFullValue) {
  // With the surface at 6, y = 5.5 is 0.5 deep and gives half, y = 5 is 1 deep and gives all of
  // it, and y = 1 is 5 deep but still counts as 1.
  float full = 1.0f * 3.0f * 1.0f * WaterBehaviour::kGravity;  // floatage x displacement x depth x gravity
  EXPECT_NEAR(LiftAt(7), 0, 1e-4) << "above the surface";
  EXPECT_NEAR(LiftAt(5.5f), full / 2, 1e-3);
  EXPECT_NEAR(LiftAt(5), full, 1e-3);
  EXPECT_NEAR(LiftAt(1), full, 1e-3) << "no deeper than full";

  PhysicalBehaviour* rising = Floating({0, 2});
  water->EnterWater(rising, false);
  rising->rb->SetVelocity({0, 16});
  water->FixedUpdate();
  EXPECT_FLOAT_EQ(rising->rb->velocity().y, 16) << "rising faster than 15 gets no push";
}

TEST_F(WaterBodiesTest, WaterSlowsAndPutsOutWhatEntersAndLetsItGo) {
  PhysicalBehaviour* prop = Floating({0, 3});
  auto* fire = prop->gameObject()->AddComponent<FireDamage>();
  prop->fireDamage = fire;
  fire->isBurning = true;
  water->OnTriggerEnter2D(ColliderOf(prop));
  EXPECT_TRUE(prop->isSumberged);
  EXPECT_FLOAT_EQ(prop->rb->drag(), 3);
  EXPECT_FALSE(fire->isBurning);
  // A repeated enter must not add a second entry, so that the single exit below is enough to let
  // the prop go.
  water->OnTriggerEnter2D(ColliderOf(prop));
  EXPECT_EQ(water->sumbergedObjects.size(), 1u);
  water->OnTriggerExit2D(ColliderOf(prop));
  EXPECT_FALSE(prop->isSumberged);
  EXPECT_FLOAT_EQ(prop->rb->drag(), 0);
  EXPECT_TRUE(water->sumbergedObjects.empty());

  PhysicalBehaviour* gone = Floating({2, 3});
  water->EnterWater(gone, false);
  // No exit is reported here, so the pool still lists the object until its next FixedUpdate.
  engine::Object::DestroyImmediate(gone->gameObject());
  water->FixedUpdate();
  EXPECT_TRUE(water->sumbergedObjects.empty()) << "a destroyed object is dropped";
}

// The zone counts colliders per object: two enters and one exit leave one, which still excludes
// the prop.
TEST_F(WaterBodiesTest, ExcludedObjectsStayOutUntilAllTheirCollidersLeaveTheZone) {
  PhysicalBehaviour* prop = Floating({0, 3});
  auto* second = prop->gameObject()->AddComponent<engine::BoxCollider2D>();
  zone->OnTriggerEnter2D(ColliderOf(prop));
  zone->OnTriggerEnter2D(second);
  water->OnTriggerEnter2D(ColliderOf(prop));
  EXPECT_FALSE(prop->isSumberged);
  zone->OnTriggerExit2D(second);
  // The prop is already inside the pool when the zone lets it go, so no new enter would come; the
  // stay event has to submerge it.
  water->OnTriggerStay2D(ColliderOf(prop));
  EXPECT_FALSE(prop->isSumberged) << "one collider is still in the zone";
  zone->OnTriggerExit2D(ColliderOf(prop));
  water->OnTriggerStay2D(ColliderOf(prop));
  EXPECT_TRUE(prop->isSumberged) << "submerged at the next stay";
  zone->OnTriggerEnter2D(ColliderOf(prop));
  water->FixedUpdate();
  EXPECT_FALSE(prop->isSumberged) << "back in the zone, out of the water";
}

TEST_F(WaterBodiesTest, AZoneOrAnObjectThatGoesAwayLeavesNothingCounted) {
  PhysicalBehaviour* prop = Floating({0, 3});
  zone->OnTriggerEnter2D(ColliderOf(prop));
  ASSERT_TRUE(WaterExclusionZone::IsExcluded(prop));
  engine::Object::Destroy(zone->gameObject());
  // The step lets the destruction happen, and with it the release of the zone's counts.
  StepFrames(1);
  EXPECT_FALSE(WaterExclusionZone::IsExcluded(prop)) << "the removed zone no longer keeps it dry";
  water->OnTriggerStay2D(ColliderOf(prop));
  EXPECT_TRUE(prop->isSumberged);

  auto* second = engine::GameObject::Create("Second boat inside");
  second->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  second->AddComponent<WaterExclusionZone>()->OnTriggerEnter2D(ColliderOf(prop));
  ASSERT_EQ(WaterExclusionZone::Counters.size(), 1u);
  engine::Object::Destroy(prop->gameObject());
  StepFrames(2);
  EXPECT_TRUE(WaterExclusionZone::Counters.empty()) << "a removed object's count goes with it";
}

}  // namespace
}  // namespace game
