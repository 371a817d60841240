/*
 * Checks two small usable items through the same interaction the player has. The gift box must
 * wear a matching box and lid and give out one new object when opened. The heal spray must switch
 * its healing zone on at once and off again shortly after.
 */
#include <gtest/gtest.h>

#include "content/catalogue/SmallDevices.h"
#include "game/core/ActionManager.h"
#include "game/core/Interactable.h"
#include "game/items/devices/GiftBehaviour.h"
#include "game/items/devices/HealSprayBehaviour.h"
#include "game/items/devices/HealTrigger.h"
#include "tests/content/catalogue/CatalogueFixture.h"

namespace content {
namespace {

using engine::GameObject;

class SmallDevicesContentTest : public testing::CatalogueFixture {};

TEST_F(SmallDevicesContentTest, TheGiftBoxWearsOneWrappingAndThrowsOutAProp) {
  GameObject* box = Spawn(kGiftBoxId, {0, 0.5f, 0}, game::ItemCategory::Prop);
  ASSERT_NE(box, nullptr);
  auto* gift = box->GetComponent<game::GiftBehaviour>();
  // The wrapping is looked up only after a frame has run, by which time the sprite must be one of
  // the box's choices.
  StepFrames(1);
  auto wrapping = std::find(gift->randomSprites.begin(), gift->randomSprites.end(), gift->spriteRenderer->sprite);
  ASSERT_NE(wrapping, gift->randomSprites.end());
  // Box and lid sprites are paired by index: a box wearing entry 2 must have lid entry 2. The
  // assertion above keeps an unknown sprite from giving an index past the end.
  EXPECT_EQ(gift->lid->sprite, gift->randomLidSprites[static_cast<size_t>(wrapping - gift->randomSprites.begin())]);
  size_t before = actionManager->createdObjects.size();
  box->GetComponent<game::Interactable>()->Interact();
  // Exactly one object is added, which is why `back()` below is the prop from the box.
  ASSERT_EQ(actionManager->createdObjects.size(), before + 1);
  EXPECT_NE(actionManager->createdObjects.back()->GetComponent<game::PhysicalBehaviour>(), nullptr);
}

TEST_F(SmallDevicesContentTest, TheHealSprayOpensItsHealingZoneForAMoment) {
  GameObject* can = Spawn(kHealSprayId, {0, 0.5f, 0}, game::ItemCategory::Medicine);
  ASSERT_NE(can, nullptr);
  auto* spray = can->GetComponent<game::HealSprayBehaviour>();
  EXPECT_NE(spray->healTrigger->GetComponent<game::HealTrigger>(), nullptr);
  StepFrames(1);
  can->GetComponent<game::Interactable>()->Interact();
  EXPECT_TRUE(spray->healTrigger->activeSelf());
  // The zone is open right after the press and must have closed within a tenth of a second.
  StepSeconds(0.1);
  EXPECT_FALSE(spray->healTrigger->activeSelf());
}

}  // namespace
}  // namespace content
