/*
 * Spawns doors and trigger zones from the catalogue and watches what they do to colliders and
 * crates as simulated time passes. The door is driven through its interactable, while the zones
 * act on their own as soon as a crate overlaps them. The zones share one loop in which a predicate
 * per zone decides whether the crate was affected, and they are cleared away between passes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "CatalogueFixture.h"
#include "content/catalogue/Doors.h"
#include "content/catalogue/TriggerZones.h"
#include "engine/object/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/FireDamage.h"
#include "game/core/Interactable.h"
#include "game/items/devices/DoorBehaviour.h"

namespace content {
namespace {

using engine::GameObject;

class DoorsAndZonesTest : public testing::CatalogueFixture {};

TEST_F(DoorsAndZonesTest, TheSwingDoorOpensAndShutsOnActivationAndStandsUpright) {
  GameObject* door = Spawn(kSwingDoorId, {0, 1.5f, 0}, game::ItemCategory::Prop);
  ASSERT_NE(door, nullptr);
  auto* swing = door->GetComponent<game::DoorBehaviour>();
  // The door stands for a second first, so that the collider is checked on a settled door before
  // it is activated.
  StepSeconds(1);
  ASSERT_TRUE(swing->doorCollider->enabled());
  door->GetComponent<game::Interactable>()->Interact();
  StepSeconds(1.5);
  EXPECT_TRUE(swing->isOpen);
  EXPECT_FALSE(swing->doorCollider->enabled()) << "the way through is free";
  EXPECT_TRUE(swing->openDoorBackground->gameObject()->activeSelf());
  door->GetComponent<game::Interactable>()->Interact();
  StepSeconds(1.5);
  EXPECT_TRUE(swing->doorCollider->enabled()) << "swung back, the leaf blocks again";
  EXPECT_FALSE(swing->openDoorBackground->gameObject()->activeSelf());
  EXPECT_NEAR(door->transform()->rotation().eulerAngles().z, 0, 0.5f) << "the frame does not tip over";
}

TEST_F(DoorsAndZonesTest, EachZoneHangsWhereItIsPutAndActsOnACrateThatEntersIt) {
  struct Case {
    int32_t zone;
    const char* what;
    // The predicate receives null when the crate has been destroyed. The kill zone expects exactly
    // that, and the others test the pointer before they read a component.
    std::function<bool(GameObject*)> acted;
  } cases[] = {
      {kKillZoneId, "removed", [](GameObject* crate) { return crate == nullptr; }},
      {kFireZoneId, "set alight",
       [](GameObject* crate) { return crate && crate->GetComponent<game::FireDamage>()->isBurning; }},
      {kZeroGravityZoneId, "weightless",
       [](GameObject* crate) { return crate && crate->GetComponent<engine::Rigidbody2D>()->gravityScale() == 0; }},
      {kPushZoneId, "pushed down hard",
       [](GameObject* crate) { return crate && crate->GetComponent<engine::Rigidbody2D>()->velocity().y < -6; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* zone = Spawn(c.zone, {0, 4, 0}, game::ItemCategory::Prop);
    ASSERT_NE(zone, nullptr);
    // Held through a Ref because the kill zone destroys the crate while time is stepped; the Ref
    // then reads as null, where a raw pointer would dangle.
    engine::Ref<GameObject> crate = Spawn(kWoodenCrateId, {0, 4.5f, 0}, game::ItemCategory::Prop);
    StepSeconds(0.4);
    EXPECT_TRUE(c.acted(crate.get()));
    EXPECT_NEAR(zone->transform()->position().y, 4, 0.05f) << "the zone does not fall";
    engine::Object::Destroy(zone);
    if (crate) engine::Object::Destroy(crate.get());
    // The next pass spawns at the same spot, so the old zone and crate get two frames to disappear
    // first.
    StepFrames(2);
  }
}

// Put in off the middle, a crate is drawn across the zone's middle and swings about it for
// seconds instead of dropping straight through to the floor.
TEST_F(DoorsAndZonesTest, ThePullZoneDrawsACrateAcrossItsMiddleAndKeepsItSwingingThere) {
  GameObject* zone = Spawn(kPullZoneId, {0, 4, 0}, game::ItemCategory::Prop);
  ASSERT_NE(zone, nullptr);
  engine::Ref<GameObject> crate = Spawn(kWoodenCrateId, {0.6f, 4.5f, 0}, game::ItemCategory::Prop);
  // Both extremes start at the spawn position, so they can only move down and to the left from
  // there. Falling below -0.2 from a start at 0.6 proves that the crate crossed the middle at 0.
  float lowest = 4.5f, leftmost = 0.6f;
  for (int i = 0; i < 180; ++i) {
    StepFrames(1);
    lowest = std::min(lowest, crate->transform()->position().y);
    leftmost = std::min(leftmost, crate->transform()->position().x);
  }
  EXPECT_LT(leftmost, -0.2f) << "drawn across the middle to the other side";
  EXPECT_GT(lowest, 2.5f) << "in three seconds the crate never drops out of the zone";
  EXPECT_NEAR(zone->transform()->position().y, 4, 0.05f) << "the zone does not fall";
}

}  // namespace
}  // namespace content
