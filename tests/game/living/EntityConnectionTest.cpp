/*
 * Exercises the graph that links torso, arm and hand, and the effects that travel along it:
 * shocks, knockouts, healing, broken or frozen bones, protection, skin regrowth and corrosion. An
 * effect is started on one node and the tests then read health, joints and flags on the others to
 * see how far it went. Some effects land within the call, while shocks, regrowth and corrosion run
 * over later frames, so those tests step time in measured amounts. Tearing the arm's hinge is the
 * way a link is cut.
 */
#include <gtest/gtest.h>

#include "BodyFixture.h"
#include "engine/object/Time.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Settings.h"

using namespace engine;

namespace game {
namespace {

class EntityConnectionTest : public testing::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    b = SpawnBody({0, 3});
  }
  EntityConnection* torso() const { return b.nodes[0]; }
  EntityConnection* arm() const { return b.nodes[1]; }
  EntityConnection* hand() const { return b.nodes[2]; }
  // Node and motor sit on the same object, with index 0 for the torso, 1 for the arm and 2 for the
  // hand.
  LivingPart* Motor(int i) const { return b.nodes[static_cast<size_t>(i)]->GetComponent<LivingPart>(); }
  // Tears the arm off the torso.
  void TearArm() {
    // The immediate form removes the hinge within the call, so the graph can be asked about the
    // tear without running a frame.
    Object::DestroyImmediate(arm()->GetComponent<HingeJoint2D>());
  }

  Body b;
};

TEST_F(EntityConnectionTest, TheGraphListsLiveLinksAndItsChainIsBreadthFirst) {
  EXPECT_EQ(torso()->ConnectionCount(), 1);
  EXPECT_EQ(arm()->ConnectionCount(), 2);
  EXPECT_EQ(arm()->GetConnection(1), hand());
  // The arm has two links, at 0 and 1, so index 2 is one past the end and gives null instead of
  // failing.
  EXPECT_EQ(arm()->GetConnection(2), nullptr);
  EXPECT_EQ(arm()->GetConnections(torso()), std::vector<EntityConnection*>{hand()});
  // The starting node is left out of its own chain, whether it is passed as the caller or null is
  // passed.
  EXPECT_EQ(torso()->GetConnectionChain(torso()), (std::vector<EntityConnection*>{arm(), hand()}));
  EXPECT_EQ(hand()->GetConnectionChain(nullptr), (std::vector<EntityConnection*>{arm(), torso()}));

  TearArm();
  EXPECT_EQ(torso()->GetConnection(0), nullptr);
  EXPECT_TRUE(torso()->GetConnectionChain(nullptr).empty());
  // The hand's own hinge still holds, so its chain ends at the arm instead of going on to the
  // torso.
  EXPECT_EQ(hand()->GetConnectionChain(nullptr), std::vector<EntityConnection*>{arm()});
}

TEST_F(EntityConnectionTest, ATornLimbIsOutOfReachBothWays) {
  TearArm();
  torso()->ElectricShock(torso(), 2, 10);
  EXPECT_FLOAT_EQ(b.torso()->health, 90);
  EXPECT_FLOAT_EQ(b.arm()->health, 100);
  EXPECT_FLOAT_EQ(b.hand()->health, 100);

  hand()->ElectricShock(hand(), 2, 10);
  EXPECT_FLOAT_EQ(b.hand()->health, 90);
  EXPECT_FLOAT_EQ(b.arm()->health, 90);
  EXPECT_FLOAT_EQ(b.torso()->health, 90) << "the shock stays in the limb";

  torso()->Knockout(torso(), 3);
  EXPECT_TRUE(Motor(0)->isKnockout);
  EXPECT_FALSE(Motor(1)->isKnockout) << "the limb's knockout came only from its own link";

  // Sets a low value that a heal crossing the torn link would raise.
  b.arm()->health = 20;
  torso()->HealPart(torso());
  EXPECT_FLOAT_EQ(b.torso()->health, 100);
  EXPECT_FLOAT_EQ(b.arm()->health, 20);
}

TEST_F(EntityConnectionTest, AShockCoolsDownThenHitsAgainAndLaterKnocksOut) {
  // One material object is shared by the three nodes, so comparing pointers is enough to tell when
  // the renderer wears it.
  auto shocked = std::make_shared<Material>(Shader::spriteLit());
  for (auto* node : b.nodes) node->electricMaterial = shocked;
  auto* renderer = arm()->GetComponent<SpriteRenderer>();
  auto normal = renderer->sharedMaterial();

  arm()->ElectricShock(arm(), 4, 10);
  // Kept to compare with the end time after the second and third shock.
  float firstEnd = arm()->shockEndTime;
  EXPECT_FLOAT_EQ(b.arm()->health, 90);
  EXPECT_FLOAT_EQ(b.torso()->health, 90);
  EXPECT_FLOAT_EQ(b.hand()->health, 90);
  EXPECT_EQ(renderer->sharedMaterial(), shocked);
  EXPECT_TRUE(b.body->isAnimating) << "the shock pose";

  // 0.1 s after the first shock, still inside the 0.15 s cooldown. The next step brings it to 0.2
  // s, and the third shock counts.
  engine.StepFrame(0.1);
  arm()->ElectricShock(arm(), 4, 10);
  EXPECT_FLOAT_EQ(b.arm()->health, 90) << "within 0.15 s: no damage";
  EXPECT_FLOAT_EQ(arm()->shockEndTime, firstEnd);

  engine.StepFrame(0.1);
  arm()->ElectricShock(arm(), 4, 10);
  EXPECT_FLOAT_EQ(b.arm()->health, 80);
  EXPECT_NEAR(arm()->shockEndTime, firstEnd + 0.2f, 1e-4f) << "the shock lasts longer";

  // The third shock came 0.2 s after the first, so the 4 s shock now ends at 4.2 s. This step
  // reaches 4.1 s, just short of it, and the next one 4.3 s.
  StepSeconds(3.9);  // before the extended end
  EXPECT_TRUE(arm()->isShocked);
  EXPECT_FALSE(Motor(1)->isKnockout);
  StepSeconds(0.2);
  EXPECT_FALSE(arm()->isShocked);
  EXPECT_EQ(renderer->sharedMaterial(), normal);
  EXPECT_TRUE(Motor(1)->isKnockout) << "knocked out when the shock ends";
  EXPECT_FALSE(b.body->isAnimating);
  // The knockout began at about 4.2 s and lasts 4 s, so it is over by 8.4 s.
  StepSeconds(4.1);
  EXPECT_FALSE(Motor(1)->isKnockout) << "for the shock's own length";
}

TEST_F(EntityConnectionTest, BrokenBonesDangleAndDieButTheTorsoHasNoneToBreak) {
  torso()->BreakBones(torso(), true);
  EXPECT_FALSE(b.torso()->isDead);
  EXPECT_TRUE(b.arm()->isDead);
  EXPECT_TRUE(b.hand()->isDead);
  // The hinge itself stays, and it is the loss of its limits that lets the limb dangle.
  EXPECT_FALSE(arm()->GetComponent<HingeJoint2D>()->useLimits());
  EXPECT_FALSE(hand()->GetComponent<HingeJoint2D>()->useLimits());
}

TEST_F(EntityConnectionTest, FrozenBonesHoldByTheMotorWithAQuarterOfTheForce) {
  // A known starting force, so that the quartering can be read off exactly.
  for (int i = 0; i < 3; ++i) Motor(i)->force = 80;
  torso()->FreezeBones(torso());
  // The arm and hand are reached from both ends, so their force is quartered twice: 80 to 20 to 5.
  hand()->FreezeBones(hand());
  EXPECT_FLOAT_EQ(Motor(0)->force, 80) << "no joint of its own";
  EXPECT_FLOAT_EQ(Motor(1)->force, 5);
  EXPECT_FLOAT_EQ(Motor(2)->force, 5);
  EXPECT_TRUE(arm()->GetComponent<HingeJoint2D>()->useMotor());
}

TEST_F(EntityConnectionTest, InvincibilityGivesOneProtectionByPrecedence) {
  // The first three fields are what is asked for and the last three what the parts must end up
  // with. Immortality comes first and brings fireproofing along, then underwater breathing, then
  // fireproofing, so {false, true, true} gives underwater breathing alone.
  struct Case {
    bool immortal, underwater, fireproof;
    bool isImmortal, isUnderwater, isFireproof;
  } cases[] = {
      {true, true, false, true, false, true},
      {false, true, true, false, true, false},
      {false, false, true, false, false, true},
  };
  for (const Case& c : cases) {
    // A new body for each case, since protection given by an earlier case would still be set.
    Body body = SpawnBody({0, 6});
    auto* hinge = body.nodes[1]->GetComponent<HingeJoint2D>();
    // A finite break force to begin with, so that an infinite one can only come from the immortal
    // case.
    hinge->SetBreakForce(500);
    body.nodes[0]->MakeInvincible(body.nodes[0], c.immortal, c.underwater, c.fireproof);
    for (auto* part : body.parts) {
      EXPECT_EQ(part->isImmortal, c.isImmortal);
      EXPECT_EQ(part->isUnderwaterBreathing, c.isUnderwater);
      EXPECT_EQ(part->isFireproof, c.isFireproof);
    }
    EXPECT_EQ(std::isinf(hinge->breakForce()), c.isImmortal) << "an immortal joint holds";
  }
}

TEST_F(EntityConnectionTest, HealingRevivesAlongTheBodyAndStopsWhereTheParentIsGone) {
  // Takes every part from 100 to 30.
  for (auto* part : b.parts) part->Damage(70, false, false, false, 1);
  b.blood->_blood = 10;
  b.hand()->Kill();
  torso()->HealPart(torso());
  for (auto* part : b.parts) EXPECT_FLOAT_EQ(part->health, 100);
  EXPECT_FALSE(b.hand()->isDead);
  EXPECT_FLOAT_EQ(b.blood->BloodAmount(), b.blood->MaxBlood()) << "the main part brings the blood back";

  // A switched-off torso counts as missing for the arm, though the object still exists.
  b.torso()->gameObject()->SetActive(false);
  b.hand()->Damage(70, false, false, false, 1);
  b.arm()->childParts.clear();  // so the hand shows where the heal stops
  arm()->HealPart(arm());
  EXPECT_TRUE(b.arm()->isDead) << "its parent is gone";
  EXPECT_FLOAT_EQ(b.hand()->health, 30) << "the heal stops there";
}

TEST_F(EntityConnectionTest, SkinGrowsBackPixelByPixelThenPassesOn) {
  Settings::isGoreEnabled = true;
  auto* torsoWounds = b.torso()->woundBehaviour.get();
  auto* handWounds = b.hand()->woundBehaviour.get();
  // Gore is switched on both in the settings and on the two wound components before anything is
  // painted.
  torsoWounds->isGoreEnabled = handWounds->isGoreEnabled = true;
  // The torso's centre falls on pixel (8, 8) of its 16 x 16 picture, and this small wound covers
  // three pixels around it.
  torsoWounds->CreateWound({0, 3}, {1, 0}, WoundType::Painting, false, nullptr, 0.2f, 0.55f, 1);
  handWounds->CreateWound({3, 3}, {1, 0}, WoundType::Painting, false, nullptr, 0.2f, 0.55f, 1);
  ASSERT_EQ(torsoWounds->paintedPixels.size(), 3u);
  b.hand()->Damage(50, false, false, false, 1);

  // Frames a little longer than one pixel's wait: one pixel per frame.
  auto frames = [this](int n) {
    for (int i = 0; i < n; ++i) engine.StepFrame(0.06);
  };
  torso()->RegenerateSkin(torso(), true);
  frames(1);
  EXPECT_EQ(torsoWounds->woundedTexture->GetPixel(7, 8), kSkin) << "the first pixel is back";
  EXPECT_NE(torsoWounds->woundedTexture->GetPixel(8, 8), kSkin);
  // One frame plus these two make three, one for each painted pixel of the torso.
  frames(2);
  EXPECT_TRUE(torsoWounds->paintedPixels.empty());
  EXPECT_FALSE(torso()->isRegenerating);
  EXPECT_TRUE(hand()->isRegenerating) << "the arm had nothing to restore and passed on at once";
  EXPECT_FALSE(arm()->isRegenerating);
  EXPECT_EQ(handWounds->paintedPixels.size(), 3u);
  frames(3);
  EXPECT_TRUE(handWounds->paintedPixels.empty());
  EXPECT_FLOAT_EQ(b.hand()->health, 100) << "healed on the way";
}

TEST_F(EntityConnectionTest, CorrosionEatsThePartAndReachesTheNextAtItsFourteenthStep) {
  Settings::isGoreEnabled = true;
  for (auto* part : b.parts) part->woundBehaviour->isGoreEnabled = true;
  // One corrosion step per frame.
  auto step = [this](int n) {
    for (int i = 0; i < n; ++i) engine.StepFrame(0.1001);
  };
  torso()->CorrodeSkin({0, 3, 0}, torso());
  EXPECT_TRUE(torso()->isCorroding);
  // At about 0.1 s a step, 14 steps come to 1.4 s and the next one passes the 1.5 s mark.
  step(14);
  EXPECT_FALSE(arm()->isCorroding);
  step(1);
  EXPECT_TRUE(arm()->isCorroding) << "1.5 s after the torso";
  EXPECT_FALSE(b.torso()->isDead);
  // This is the torso's twentieth step, about 2 s in, where its corrosion is complete.
  step(5);
  EXPECT_FALSE(torso()->isCorroding);
  EXPECT_TRUE(b.torso()->isDead);
  EXPECT_TRUE(b.torso()->woundBehaviour->isBoneOpened);
  EXPECT_EQ(b.torso()->woundBehaviour->woundedTexture->GetPixel(8, 8).a, 0.0f) << "eaten through";

  Body other = SpawnBody({0, 8});
  // The part is inactive when corrosion is asked for, so the flag is set but the stepping does not
  // run. Switching it on again does not start it either.
  other.nodes[1]->gameObject()->SetActive(false);
  other.nodes[1]->CorrodeSkin({1.5f, 8, 0}, nullptr);
  other.nodes[1]->gameObject()->SetActive(true);
  // Longer than the 2 s a full run took above, so a corrosion that ran would have finished by now.
  StepSeconds(2.5);
  EXPECT_TRUE(other.nodes[1]->isCorroding) << "marked, never run";
  EXPECT_FALSE(other.nodes[2]->isCorroding);
  EXPECT_FALSE(other.parts[1]->isDead);
}

}  // namespace
}  // namespace game
