/*
 * Opens gift boxes and presses a heal spray in the sandbox, checking what one press does and what
 * a repeated press must not do. MakeGift builds a box with a lid and, if asked, one present, and
 * the tests compare the action manager's list of created objects before and after. The spray test
 * takes a change of nextUseTime as the sign that a press was accepted.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/ActionManager.h"
#include "game/items/devices/GiftBehaviour.h"
#include "game/items/devices/HealSprayBehaviour.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;

class SmallDevicesTest : public testing::SandboxFixture {
 protected:
  GiftBehaviour* MakeGift(bool withPresent) {
    PhysicalBehaviour* box = SpawnProp({0, 0.5f}, MaterialType::Wood, {1, 1}, "Gift");
    auto* gift = box->gameObject()->AddComponent<GiftBehaviour>();
    gift->collider = box->GetComponent<engine::Collider2D>();
    GameObject* lid = GameObject::Create("Lid", box->transform());
    gift->lid = lid->AddComponent<engine::SpriteRenderer>();
    gift->lidCollider = lid->AddComponent<engine::BoxCollider2D>();
    if (withPresent) {
      // The present is made as a template and merely listed in gifts; nothing shows up in
      // createdObjects until the box is opened.
      GameObject* present = engine::Templates::CreateRoot("Present");
      present->AddComponent<engine::BoxCollider2D>()->SetSize({0.3f, 0.3f});
      present->AddComponent<engine::Rigidbody2D>()->SetMass(2);
      present->AddComponent<PhysicalBehaviour>();
      gift->gifts.push_back(present);
    }
    return gift;
  }
  size_t Created() const { return actionManager->createdObjects.size(); }
};

TEST_F(SmallDevicesTest, AGiftBoxOpensOnceAndThrowsOneSpinningPresentUpAndToItsLeft) {
  GiftBehaviour* gift = MakeGift(true);
  size_t before = Created();
  gift->Interact();
  EXPECT_TRUE(gift->isActivated);
  EXPECT_FALSE(gift->lid->gameObject()->activeSelf());
  EXPECT_FALSE(gift->lidCollider->enabled());
  ASSERT_EQ(Created(), before + 1);
  GameObject* present = actionManager->createdObjects.back().get();
  ASSERT_NE(present, nullptr);
  auto* rb = present->GetComponent<engine::Rigidbody2D>();
  EXPECT_FLOAT_EQ(rb->angularVelocity(), 300);
  // Without the ignored pair the present would collide with the box it is thrown out of.
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(present->GetComponent<engine::Collider2D>(), gift->collider.get()));
  // The spin can be read right after Interact, but the throw shows in the velocity only once
  // physics has stepped.
  StepFrames(2);  // one physics step
  EXPECT_GT(rb->velocity().y, 0);
  EXPECT_LT(rb->velocity().x, 0) << "thrown to the box's left";

  gift->Interact();
  EXPECT_EQ(Created(), before + 1) << "an opened box gives nothing more";
}

TEST_F(SmallDevicesTest, AnEmptyGiftBoxOpensButThrowsNothing) {
  GiftBehaviour* gift = MakeGift(false);
  size_t before = Created();
  gift->Interact();
  EXPECT_TRUE(gift->isActivated);
  EXPECT_FALSE(gift->lid->gameObject()->activeSelf());
  EXPECT_EQ(Created(), before);
}

TEST_F(SmallDevicesTest, TheHealSpraySpraysAtMostOnceAPeriodAndItsZoneIsOnBriefly) {
  PhysicalBehaviour* can = SpawnProp({0, 0.5f}, MaterialType::Metal, {0.3f, 0.8f}, "Heal spray");
  auto* spray = can->gameObject()->AddComponent<HealSprayBehaviour>();
  spray->healTrigger = GameObject::Create("Zone", can->transform());
  spray->healTrigger->SetActive(false);
  // The component finds its audio source itself, so it gets a frame before the check.
  StepFrames(1);
  EXPECT_TRUE(spray->audioSource);

  spray->Interact();
  EXPECT_TRUE(spray->healTrigger->activeSelf());
  StepFrames(4);
  EXPECT_FALSE(spray->healTrigger->activeSelf());

  StepSeconds(0.2);
  int sprays = 0;
  // Twenty presses 0.05 s apart cover one second. Between 9 and 10 of them may count, which fits a
  // period of about 0.1 s with room for one lost to frame rounding.
  for (int i = 0; i < 20; ++i) {
    float last = spray->nextUseTime;
    spray->Interact();
    sprays += spray->nextUseTime != last;
    StepFrames(3);  // 20 presses a second
  }
  EXPECT_LE(sprays, 10);
  EXPECT_GE(sprays, 9);
}

}  // namespace
}  // namespace game
