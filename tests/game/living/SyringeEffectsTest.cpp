/*
 * Tests what each kind of syringe does to a body once its effect is copied onto a part. HandOver
 * stands in for the needle: it copies a component from an inactive holder to a living part, where
 * the copy starts working. Effects that act on being enabled run before their fields are copied
 * and so use their defaults, while delayed ones see the copied settings. The last tests break a
 * syringe with a shot, which spreads its effect to the nearby parts.
 */
#include <gtest/gtest.h>

#include "BodyFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/core/Utility.h"
#include "game/items/weapons/BombBehaviour.h"
#include "game/living/AdrenalineSyringe.h"
#include "game/living/DestructibleSyringe.h"
#include "game/living/JuiceSyringe.h"
#include "game/living/NitroglycerineSyringe.h"
#include "game/living/PoisonSyringe.h"
#include "game/living/SeparatingSyringe.h"
#include "game/living/SharpBehaviour.h"
#include "game/living/VirusSyringe.h"

namespace game {
namespace {

using engine::GameObject;

// A body whose parts can take needles, and an inactive holder for the effect templates
// a syringe item would carry.
class SyringeEffectsTest : public testing::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    engine::Physics2D::gravity = {0, 0};
    body = SpawnBody({0, 10}, [](GameObject& root) {
      for (const char* name : {"Torso", "Arm", "Hand"})
        root.transform()->Find(name)->gameObject()->AddComponent<SharpConnector>();
    });
    holder = GameObject::Create("Templates");
    // Components on an inactive object do not start, so the templates can be filled in without
    // acting themselves.
    holder->SetActive(false);
  }

  template <typename T>
  T* Template() {
    return holder->AddComponent<T>();
  }
  static engine::Component* HandOver(engine::Component* effect, LivingBehaviour* part) {
    // The copy is added to the part first and takes the template's fields afterwards, which is the
    // order the tests below depend on.
    return Utility::CopyComponent(effect, part->gameObject());
  }

  Body body;
  GameObject* holder = nullptr;
};

TEST_F(SyringeEffectsTest, ImmediateEffectsUseTheirOwnDefaultsNotTheHandedOverValues) {
  auto* adrenaline = Template<AdrenalineSyringe>();
  adrenaline->damageDivider = 4.0f;
  auto* given = static_cast<AdrenalineSyringe*>(HandOver(adrenaline, body.arm()));
  // Only the arm received the effect, yet every part of the body gets the divider, and it is the
  // default 1.5 and not the 4 set on the template.
  for (LivingBehaviour* part : body.parts) EXPECT_FLOAT_EQ(part->damageDivider, 1.5f);
  EXPECT_FLOAT_EQ(given->damageDivider, 4.0f) << "the fields are copied after the enable step";

  auto* juice = Template<JuiceSyringe>();
  juice->juiceRestoreValue = 10.0f;
  body.blood->SetBlood(1000.0f, false);
  HandOver(juice, body.hand());
  // The default adds 500 to 1000; the template's 10 would have given 1010. Starting from 4800 the
  // same 500 would pass the maximum, so the sum is capped.
  EXPECT_FLOAT_EQ(body.blood->BloodAmount(), 1500.0f);
  body.blood->SetBlood(4800.0f, false);
  HandOver(juice, body.hand());
  EXPECT_FLOAT_EQ(body.blood->BloodAmount(), body.blood->MaxBlood()) << "never above the maximum";
}

TEST_F(SyringeEffectsTest, EffectsOnTheSyringeItemItselfStayIdle) {
  GameObject* item = GameObject::Create("Syringe");
  item->AddComponent<AdrenalineSyringe>();
  item->AddComponent<JuiceSyringe>();
  item->AddComponent<PoisonSyringe>();
  item->AddComponent<SeparatingSyringe>();
  item->AddComponent<VirusSyringe>();
  item->AddComponent<NitroglycerineSyringe>();
  // Three seconds is longer than any delay the other tests here wait for, so late effects would
  // have shown up.
  StepSeconds(3);
  for (LivingBehaviour* part : body.parts) EXPECT_FLOAT_EQ(part->health, 100.0f);
}

TEST_F(SyringeEffectsTest, KnockoutVirusActsAfterASecondWithTheCopiedSettings) {
  auto* virus = Template<VirusSyringe>();
  virus->virusType = VirusSyringe::VirusType::Knockout;
  // This virus acts after a delay, by which time the copied type and duration are in place, unlike
  // with the immediate effects.
  virus->knockoutTime = {5, 5};
  HandOver(virus, body.torso());
  auto* torso = body.torso()->GetComponent<LivingPart>();
  StepSeconds(0.9);
  EXPECT_FALSE(torso->isKnockout);
  StepSeconds(0.3);
  EXPECT_TRUE(torso->isKnockout);
}

// The first half second is a wait, and then the other parts get the bomb one after another about
// 0.05 seconds apart. The arm has it by 0.57 and the hand by 0.62, and the steps stop between
// these moments to show the order.
TEST_F(SyringeEffectsTest, NitroglycerineArmsEveryOtherPartInTurn) {
  GameObject* bomb = GameObject::Create("Bomb");
  bomb->SetActive(false);
  auto* nitro = Template<NitroglycerineSyringe>();
  nitro->bombProperties = bomb->AddComponent<BombBehaviour>();
  HandOver(nitro, body.torso());
  StepSeconds(0.52);
  for (LivingBehaviour* part : body.parts) EXPECT_NE(part->hitParticle.get(), bomb);
  StepSeconds(0.05);
  // The bomb object becomes the part's hit effect, the same field that SpawnHitParticle in
  // LivingBehaviour spawns from.
  EXPECT_EQ(body.arm()->hitParticle.get(), bomb);
  EXPECT_NE(body.hand()->hitParticle.get(), bomb);
  StepSeconds(0.05);
  EXPECT_EQ(body.hand()->hitParticle.get(), bomb);
  EXPECT_NE(body.torso()->hitParticle.get(), bomb) << "the receiving part itself is left out";
}

TEST_F(SyringeEffectsTest, PoisonHurtsTheWholeBodyOnlyWhenThereIsOne) {
  // This part has both living components but no humanoid above it, so the poison finds no body to
  // spread through and leaves even its own part unhurt.
  GameObject* loose = GameObject::Create("Loose");
  auto* lone = loose->AddComponent<LivingBehaviour>();
  loose->AddComponent<LivingPart>();
  float before = lone->health;
  HandOver(Template<PoisonSyringe>(), lone);
  // The dose goes into the hand, at the end of the chain, and still has to reach the torso and the
  // arm.
  HandOver(Template<PoisonSyringe>(), body.hand());
  StepSeconds(2.2);
  EXPECT_FLOAT_EQ(lone->health, before) << "a part of no body";
  for (LivingBehaviour* part : body.parts) EXPECT_LT(part->health, 100.0f);
}

TEST_F(SyringeEffectsTest, SeparatingLoosensThePartsJointAfterHalfASecond) {
  HandOver(Template<SeparatingSyringe>(), body.hand());
  auto* joint = body.hand()->GetComponent<LivingPart>()->connectedJoint.get();
  ASSERT_NE(joint, nullptr);
  StepSeconds(0.3);
  ASSERT_TRUE(body.hand()->GetComponent<LivingPart>()->connectedJoint);
  EXPECT_GT(joint->breakForce(), 0.0f);
  StepSeconds(0.3);
  // The joint is read again through the part because it may be gone by now, which would leave the
  // earlier pointer dangling. Both outcomes count as loosened: no joint, or one with a break force
  // of 0.
  auto& left = body.hand()->GetComponent<LivingPart>()->connectedJoint;
  if (left) EXPECT_EQ(left->breakForce(), 0.0f);
}

class BreakableSyringeTest : public SyringeEffectsTest {
 protected:
  DestructibleSyringe* MakeSyringe(engine::Component* effect) {
    GameObject* go = GameObject::Create("Breakable");
    go->transform()->SetPosition({2, 10, 0});
    go->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 0.5f});
    auto* needle = go->AddComponent<SharpBehaviour>();
    needle->sharpType = SharpType::Syringe;
    // A null effect stays null through the cast, which gives the syringe without content used by
    // the last test.
    needle->syringeBehaviour = dynamic_cast<engine::Behaviour*>(effect);
    return go->AddComponent<DestructibleSyringe>();
  }
};

TEST_F(BreakableSyringeTest, AShotShattersItIntoNearbyPartsAndPassesOn) {
  DestructibleSyringe* syringe = MakeSyringe(Template<AdrenalineSyringe>());
  engine::Ref<GameObject> item = syringe->gameObject();
  // False means the shot is not stopped and flies on. The result is the same for an empty syringe,
  // so it does not tell whether the item broke.
  EXPECT_FALSE(syringe->TakeDamage({2, 10}, 0.1f));
  for (LivingBehaviour* part : body.parts) {
    EXPECT_NE(part->GetComponent<AdrenalineSyringe>(), nullptr);
    // Three parts each got a copy that sets the whole body, and the divider still reads 1.5, so
    // the doses do not multiply.
    EXPECT_FLOAT_EQ(part->damageDivider, 1.5f);
  }
  // The item is only removed once a frame has run, so the reference is checked after the step.
  StepFrames(1);
  EXPECT_FALSE(item) << "no item is left behind";
}

TEST_F(BreakableSyringeTest, WithoutAnEffectItStaysWhole) {
  DestructibleSyringe* syringe = MakeSyringe(nullptr);
  engine::Ref<GameObject> item = syringe->gameObject();
  EXPECT_FALSE(syringe->TakeDamage({2, 10}, 0.1f));
  StepFrames(1);
  EXPECT_TRUE(item);
  for (LivingBehaviour* part : body.parts) EXPECT_EQ(part->GetComponent<AdrenalineSyringe>(), nullptr);
}

}  // namespace
}  // namespace game
