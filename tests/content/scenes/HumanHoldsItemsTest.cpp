#include <gtest/gtest.h>

#include <algorithm>

#include "HumanPlayFixture.h"
#include "content/catalogue/Airstrikes.h"
#include "content/catalogue/Blades.h"
#include "content/catalogue/Explosives.h"
#include "content/catalogue/Firearms.h"
#include "content/catalogue/Grenades.h"
#include "content/catalogue/Launchers.h"
#include "content/catalogue/Medicine.h"
#include "content/catalogue/RopeWeapons.h"
#include "engine/base/Log.h"
#include "engine/object/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Thing.h"
#include "game/items/weapons/WeaponBehaviour.h"
#include "game/living/HandBehaviour.h"
#include "game/living/HumanoidController.h"
#include "game/living/LivingPart.h"
#include "game/living/SharpBehaviour.h"

namespace content::testing {
namespace {

using engine::Vec2;

// A catalogue human under player control, with catalogue items put at its hands' grips and
// taken and used through the control panel's buttons (arm 0 is the front arm).
class HumanHoldsItemsTest : public HumanPlayFixture {
 protected:
  void SetUp() override {
    HumanPlayFixture::SetUp();
    LoadSandboxWithHuman();
    ChooseFromMenu(At(body->transform()), "Control");
    ASSERT_TRUE(game::HumanoidController::isControlling);
    front = Part(body, "LowerArmFront")->thisHandBehaviour.get();
    back = Part(body, "LowerArmBack")->thisHandBehaviour.get();
  }
  float GripGap(game::HandBehaviour* hand, game::PhysicalBehaviour* item) {
    engine::Vec3 d = hand->grabZone->position() - item->GetComponent<game::Thing>()->GrabPosition();
    return Vec2{d.x, d.y}.magnitude();
  }

  game::HandBehaviour* front = nullptr;
  game::HandBehaviour* back = nullptr;
};

TEST_F(HumanHoldsItemsTest, TheHandsHoldAPistolAndAKnifeAtTheirGripsAndUseFiresThePistol) {
  game::PhysicalBehaviour* pistol = PutInto(front, kPistolId);
  Press(ButtonCaptioned("Grab", 0));
  ASSERT_EQ(front->grabbed.get(), pistol->transform());
  auto* gun = pistol->GetComponent<game::WeaponBehaviour>();
  EXPECT_EQ(gun->grabbingHand.get(), front);
  engine.StepSeconds(1);
  EXPECT_TRUE(front->joint) << "held by a joint";
  EXPECT_LT(GripGap(front, pistol), 0.05f) << "the grip stays in the hand";

  // The back hand takes the knife while the human stands still: the pistol in the front
  // hand is a candidate for it too, and after the shot's stagger the two may lie equally near.
  game::PhysicalBehaviour* knife = PutInto(back, kKnifeId);
  Press(ButtonCaptioned("Grab", 1));
  ASSERT_EQ(back->grabbed.get(), knife->transform()) << "took " << (back->grabbed ? back->grabbed->gameObject()->name : std::string("nothing"));
  auto* blade = knife->GetComponent<game::SharpBehaviour>();
  EXPECT_EQ(back->grabbedSharp.get(), blade);
  EXPECT_EQ(blade->connectedHumanoid.get(), body) << "the blade spares its holder";
  engine.StepSeconds(1);
  // The knife settles near its grip point, a little over 5 cm off at most, depending on
  // the hand's pose as it closed.
  EXPECT_LT(GripGap(back, knife), 0.06f);
  EXPECT_EQ(front->grabbed.get(), pistol->transform()) << "each hand keeps its own item";

  EXPECT_FALSE(gun->shootParticle->isPlaying());
  Press(ButtonCaptioned("Use", 0));
  EXPECT_TRUE(gun->isCooldown) << "the shot was fired";
  EXPECT_TRUE(gun->shootParticle->isPlaying()) << "with its muzzle flash";
  engine.StepSeconds(gun->shellLifetime + 0.5f);  // the spent case fades, the sparks die away
  EXPECT_EQ(front->grabbed.get(), pistol->transform()) << "the pistol stays in the hand that fired it";
  EXPECT_EQ(back->grabbed.get(), knife->transform()) << "and the knife in the other";

  Press(ButtonCaptioned("Grab", 1));
  EXPECT_FALSE(back->grabbed);
  EXPECT_FALSE(blade->connectedHumanoid) << "the link goes with the drop";
}

TEST_F(HumanHoldsItemsTest, EveryHoldableCatalogueItemCanBeTakenByAHand) {
  for (int32_t id : {kShotgunId, kRifleId, kSwordId, kFlashbangId, kImpactGrenadeId, kHealingSyringeId, kBrickId,
                     kCrossbowId, kStunBatonId, kAirstrikeSignalId}) {
    game::PhysicalBehaviour* item = PutInto(front, id);
    ASSERT_NE(item, nullptr);
    Press(ButtonCaptioned("Grab", 0));
    EXPECT_EQ(front->grabbed.get(), item->transform()) << "item " << id;
    Press(ButtonCaptioned("Grab", 0));
    EXPECT_FALSE(front->grabbed) << "item " << id;
    engine::Object::Destroy(item->gameObject());
    engine.StepFrame();
  }
}

// The item goes in the very frame the hand closes on it: the hand ends empty, says why, and
// the next grab works.
TEST_F(HumanHoldsItemsTest, AGrabOfAnItemThatIsDestroyedLeavesTheHandEmptyWithALogLine) {
  game::PhysicalBehaviour* knife = PutInto(front, kKnifeId);
  engine::LogCapture log;
  PressAt(Centre(ButtonCaptioned("Grab", 0)->GetComponent<engine::RectTransform>()));
  engine::Object::Destroy(knife->gameObject());
  ReleaseMouse();
  engine.StepFrames(3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the item is gone"));
  EXPECT_FALSE(front->grabbed);
  EXPECT_FALSE(front->grabbedThing);
  EXPECT_FALSE(ButtonCaptioned("Use", 0)->interactable());

  front->GrabDirectly(nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot hold an item that no longer exists"));

  game::PhysicalBehaviour* pistol = PutInto(front, kPistolId);
  Press(ButtonCaptioned("Grab", 0));
  EXPECT_EQ(front->grabbed.get(), pistol->transform());
  EXPECT_TRUE(ButtonCaptioned("Use", 0)->interactable());
}

}  // namespace
}  // namespace content::testing
