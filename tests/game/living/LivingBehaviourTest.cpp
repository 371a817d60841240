/*
 * Drives damage, death, healing, impacts, oxygen, emotes and hit particles on a three-part body in
 * which the torso carries the arm and the arm carries the hand. Most tests set fields on a part,
 * call one of its methods directly and then read health, layers, emotes or the body's shared blood
 * system. Death travels down the parent chain, while revival brings back only the healed part. The
 * oxygen test alone needs simulated time to pass; the rest see their results as soon as the call
 * returns.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "BodyFixture.h"
#include "engine/object/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/Settings.h"
#include "game/items/devices/LiquidSource.h"
#include "game/living/HumanoidEmoteController.h"
#include "game/masking/Mask.h"
#include "game/masking/MaskedSprite.h"

using namespace engine;

namespace game {
namespace {

class LivingBehaviourTest : public testing::BodyFixture {};

TEST_F(LivingBehaviourTest, APartJoinsTheLivingAndKnowsItsFamily) {
  Body b = SpawnBody({0, 3});
  // All three parts register themselves with the manager during the spawn, with no call from the
  // test.
  EXPECT_EQ(actionManager->createdLiving.size(), 3u);
  EXPECT_EQ(b.arm()->parentPart.get(), b.torso());
  EXPECT_EQ(b.hand()->parentPart.get(), b.arm());
  // The torso ends the parent chain, and the null parent goes together with being the main part.
  EXPECT_EQ(b.torso()->parentPart.get(), nullptr);
  EXPECT_TRUE(b.torso()->IsMainPart());
  EXPECT_EQ(b.arm()->Body(), b.body);
  EXPECT_EQ(b.arm()->woundBehaviour.get(), b.arm()->GetComponent<WoundBehaviour>());
}

// The expected health follows 100 - 20 * multiplier / divider. With 3 and 2, the multiplier alone
// takes 60, the divider alone 10 and both together 30. A zombie ignores both factors and loses the
// plain 20, while an immortal part loses nothing.
TEST_F(LivingBehaviourTest, DamageAppliesMultiplierAndDividerUnlessZombie) {
  struct Case {
    const char* name;
    bool immortal, zombie, useMultiplier, useDivider;
    float health;
  } cases[] = {
      {"plain", false, false, false, false, 80},      {"multiplier", false, false, true, false, 40},
      {"divider", false, false, false, true, 90},     {"both", false, false, true, true, 70},
      {"zombie", false, true, true, true, 80},        {"immortal", true, false, true, true, 100},
  };
  for (const Case& c : cases) {
    Body b = SpawnBody({0, 3});
    LivingBehaviour* arm = b.arm();
    arm->damageMultiplier = 3;
    arm->damageDivider = 2;
    arm->isImmortal = c.immortal;
    arm->isZombie = c.zombie;
    // The part's liquid drains by the health really lost, not by the damage passed in. In the
    // multiplier case 60 is taken from 30 units, so the expectation is clamped at 0.
    auto* liquid = arm->gameObject()->AddComponent<LiquidSource>();
    liquid->fluidUnits = 30;
    arm->liquidSource = liquid;
    arm->bleedingMultiplier = 0.5f;
    // The bleeding rate is 20 * 4 * 0.5 = 40 in each case that bleeds, because the raw 20 is used
    // before the multiplier or divider touches it.
    arm->Damage(20, c.useMultiplier, c.useDivider, true, 4);
    EXPECT_FLOAT_EQ(arm->health, c.health) << c.name;
    EXPECT_FLOAT_EQ(liquid->fluidUnits, std::max(0.0f, 30 - (100 - c.health))) << c.name << ": units as taken";
    // An immortal part must not open a bleeding source at all, so the lookup returns null there
    // instead of a source with rate 0.
    auto* source = b.blood->FindSource(arm);
    if (c.immortal) {
      EXPECT_EQ(source, nullptr);
    } else {
      ASSERT_NE(source, nullptr) << c.name;
      EXPECT_FLOAT_EQ(source->rate, 40) << c.name << ": the raw damage sets the bleeding";
    }
  }
}

TEST_F(LivingBehaviourTest, ADeadPartTakesItsChildrenAlongButNotAnImmortalOne) {
  // Dead parts change layer only with this option on.
  // WithoutTheOptionTheLayersStayButRevivalStillMendsThem does not set it and relies on it being
  // off when that test starts.
  Settings::isBrellowsDisableCollisionAfterDeath = true;
  Body b = SpawnBody({0, 3});
  // The immortal hand sits below a mortal arm, so the kill has to pass through the arm and stop at
  // the hand.
  b.hand()->isImmortal = true;
  auto* emotes = AddFaces(b, 5);
  emotes->SetEmote(4);
  ASSERT_EQ(emotes->currentEmoteID, 4);
  int died = 0, armDied = 0;
  b.torso()->onDie.AddListener([&] { ++died; });
  b.arm()->onDie.AddListener([&] { ++armDied; });

  b.torso()->Kill();
  EXPECT_TRUE(b.torso()->isDead);
  EXPECT_TRUE(b.arm()->isDead);
  EXPECT_FALSE(b.hand()->isDead);
  EXPECT_FLOAT_EQ(b.hand()->health, 100);
  EXPECT_EQ(died, 1);
  EXPECT_EQ(armDied, 1);
  EXPECT_EQ(emotes->currentEmoteID, -1) << "death ends the emote";
  // The layer change covers the whole body, so even the hand that is still alive ends up on the
  // dead layer.
  for (auto* part : b.parts) EXPECT_EQ(part->gameObject()->layer(), HumanoidBehaviour::kDeadBodyLayer);

  // Layer 3 is a marker. If the second death below moved the body to the dead layer again, the
  // marker would be overwritten.
  b.torso()->gameObject()->SetLayer(3);  // something else moved it meanwhile
  b.arm()->Heal(30, false);              // brought back on its own
  // The torso is still dead here. Hitting it with 5 runs its death once more, raising its count to
  // 2, and the cascade finds the arm alive after the heal and kills it a second time. Health stays
  // at 0 instead of going to -5.
  b.torso()->Damage(5, false, false, false, 1);
  EXPECT_EQ(died, 2) << "a dead part dies again";
  EXPECT_EQ(armDied, 2) << "and kills its living children again";
  EXPECT_EQ(b.torso()->gameObject()->layer(), 3) << "the layers are not taken again";
  EXPECT_FLOAT_EQ(b.torso()->health, 0);
}

TEST_F(LivingBehaviourTest, HealingRevivesCapsAndGivesBackTheLayers) {
  Settings::isBrellowsDisableCollisionAfterDeath = true;
  Body b = SpawnBody({0, 3});
  // The layer is changed after the spawn and before the kill, so getting 5 back shows that the
  // layer is remembered at the moment of death and not at the start.
  b.arm()->gameObject()->SetLayer(5);
  int alive = 0;
  b.torso()->onAlive.AddListener([&] { ++alive; });
  b.torso()->Kill();
  b.blood->AddBleed(b.arm(), 10);
  // Blood is put far below its maximum so that a refill cannot be missed; the first heal must
  // leave it at 100 and the second must fill it.
  b.blood->_blood = 100;

  // One point is enough to revive, since health goes from 0 to 1. The layers of the whole body
  // return with the torso, but the arm itself stays dead.
  b.torso()->Heal(1, false);
  EXPECT_FALSE(b.torso()->isDead);
  EXPECT_FLOAT_EQ(b.torso()->health, 1);
  EXPECT_EQ(alive, 1);
  EXPECT_EQ(b.arm()->gameObject()->layer(), 5);
  EXPECT_TRUE(b.arm()->isDead) << "children come back on their own";
  EXPECT_FLOAT_EQ(b.blood->BloodAmount(), 100) << "no blood asked";

  // The sum 1 + 500 is capped at 100. The torso is already alive, so this heal must not raise
  // onAlive again, which the count of 1 at the end confirms.
  b.torso()->Heal(500, true);
  EXPECT_FLOAT_EQ(b.torso()->health, 100);
  EXPECT_FLOAT_EQ(b.blood->BloodAmount(), b.blood->MaxBlood());
  EXPECT_EQ(b.blood->FindSource(b.arm()), nullptr) << "full blood clears the bleeding";
  // Reviving a child raises no event on the torso, so the listener's count stays at 1.
  b.arm()->Heal(500, true);
  EXPECT_EQ(alive, 1);
}

TEST_F(LivingBehaviourTest, WithoutTheOptionTheLayersStayButRevivalStillMendsThem) {
  Body b = SpawnBody({0, 3});
  b.torso()->Kill();
  for (auto* part : b.parts) EXPECT_EQ(part->gameObject()->layer(), 0);
  // With the option off, the kill has taken no layers. The arm is put on the dead layer by hand,
  // and revival has to fall back on the layer the part had at its start, which is 0.
  b.arm()->gameObject()->SetLayer(HumanoidBehaviour::kDeadBodyLayer);
  b.torso()->Heal(10, false);
  EXPECT_EQ(b.arm()->gameObject()->layer(), 0) << "back to its starting layer";
}

// Each row reads threshold, damage, break damage and a bleed flag. A row applies once the impulse
// reaches its threshold divided by the striker's multiplier, so with 2 the first row starts at 50
// and the second at 200. Rows add up, and the sum is repeated for each contact point: an impulse
// of 500 with two points costs (10 + 15) * 2 = 50 health.
TEST_F(LivingBehaviourTest, ImpactsRunOncePerContactPointWithThresholdsScaledByTheStriker) {
  struct Case {
    float multiplier;
    float impulse;
    int points;
    float health;
    // Break damage is divided by a value that depends on the striker but is not proportional to
    // its multiplier: 1 gives 1.5, 2 gives 3 and 0.5 gives 0.5. So 9 becomes 6, 3 or 18, and two
    // contact points at multiplier 1 cost 12, leaving 88.
    float destructionHealth;
  } cases[] = {
      {1, 99, 1, 100, 100},   // below every row
      {1, 100, 1, 90, 94},    // the first row: 9 / 1.5
      {1, 500, 2, 50, 88},    // both rows, twice over
      {2, 50, 1, 90, 97},     // thresholds halve; break damage / 3
      {0.5f, 200, 1, 90, 82}  // thresholds double; break damage / 0.5
  };
  for (const Case& c : cases) {
    Body b = SpawnBody({0, 3});
    LivingBehaviour* arm = b.arm();
    arm->physicalDamage = {{100, 10, 9, false}, {400, 15, 0, false}};
    // A bruise threshold far above every impulse in the table keeps bruises out, so only the
    // damage rows are at work.
    arm->bruiseThreshold = 100000;
    auto* destruction = arm->gameObject()->AddComponent<DestructionBehaviour>();
    arm->physicalBehaviour->destruction = destruction;
    PhysicalBehaviour* striker = SpawnProp({8, 3});
    striker->physicalDamageMultiplier = c.multiplier;
    arm->OnCollisionEnter2D(Impact(striker->gameObject(), {1.5f, 3}, c.impulse, c.points));
    EXPECT_FLOAT_EQ(arm->health, c.health) << c.multiplier << " " << c.impulse;
    EXPECT_FLOAT_EQ(destruction->destructionHealth, c.destructionHealth) << c.multiplier << " " << c.impulse;
  }
}

TEST_F(LivingBehaviourTest, AnImmortalPartIgnoresImpacts) {
  Settings::isGoreEnabled = true;
  Body b = SpawnBody({0, 3});
  LivingBehaviour* arm = b.arm();
  arm->isImmortal = true;
  // The row's threshold of 10 lies far below the impulse of 1000, so only immortality can keep the
  // health at 100.
  arm->physicalDamage = {{10, 10, 0, false}};
  arm->OnCollisionEnter2D(Impact(SpawnProp({8, 3})->gameObject(), {1.5f, 3}, 1000));
  EXPECT_FLOAT_EQ(arm->health, 100);
  EXPECT_TRUE(arm->woundBehaviour->paintedPixels.empty()) << "no bruise either";
}

TEST_F(LivingBehaviourTest, HardImpactsBruiseAndBleedOntoMaskedSurfaces) {
  Settings::isGoreEnabled = true;
  auto* decal = Templates::CreateRoot("LivingBehaviourTest.Blood");
  decal->AddComponent<SpriteRenderer>();
  // The decal needs its own MaskedSprite, and the struck wall needs a Mask with a renderer, for
  // the blood to be placed on the wall.
  decal->AddComponent<MaskedSprite>();
  Body b = SpawnBody({0, 3}, [&](GameObject& root) {
    // Child 1 of the root is the arm. The row set here has the low threshold 50 and its bleed flag
    // on, so both impacts below reach it.
    auto* arm = root.transform()->children()[1]->GetComponent<LivingBehaviour>();
    arm->decal = decal;
    arm->physicalDamage = {{50, 1, 0, true}};
    arm->isChangeParticleColor = true;
    arm->changedParticleColor = Color::green();
  });
  PhysicalBehaviour* wall = SpawnProp({8, 3});
  auto* renderer = wall->gameObject()->AddComponent<SpriteRenderer>();
  wall->gameObject()->AddComponent<Mask>()->spriteRenderer = renderer;
  LivingBehaviour* arm = b.arm();

  // An impulse of 250 is enough for a bruise but stays below the critical level, so the texel
  // under the contact keeps full alpha. The same hit leaves one decal as a child of the wall,
  // tinted with the part's particle colour.
  arm->OnCollisionEnter2D(Impact(wall->gameObject(), {1.5f, 3}, 250));
  WoundBehaviour* wounds = arm->woundBehaviour.get();
  EXPECT_FALSE(wounds->paintedPixels.empty()) << "a bruise";
  EXPECT_EQ(wounds->woundedTexture->GetPixel(8, 8).a, 1.0f) << "below the critical threshold the skin holds";
  ASSERT_EQ(wall->transform()->children().size(), 1u);
  EXPECT_EQ(wall->transform()->children()[0]->GetComponent<SpriteRenderer>()->color, Color::green());

  // At 300 the bruise is critical and takes a varying 0.2 to 0.3 off the alpha, so the check
  // accepts a range from 0.7 to 0.8 with a small tolerance.
  arm->OnCollisionEnter2D(Impact(wall->gameObject(), {1.5f, 3}, 300));
  float alpha = wounds->woundedTexture->GetPixel(8, 8).a;
  EXPECT_GE(alpha, 1.0f - 0.3f - 1e-2f) << "a critical bruise thins the skin by 0.2 to 0.3";
  EXPECT_LE(alpha, 1.0f - 0.2f + 1e-2f);
}

// Oxygen falls by 5 each second, so 19 steps leave 100 - 95 = 5 and the twentieth reaches 0, which
// kills the part and its child. Two drains running side by side would have emptied it in half the
// time.
TEST_F(LivingBehaviourTest, OxygenRunsOutInTwentySecondsAndComesBackInSteps) {
  Body b = SpawnBody({0, 3});
  LivingBehaviour* arm = b.arm();
  arm->WasteOxygen(true);
  arm->WasteOxygen(true);  // a second start replaces the first
  StepSeconds(19.5);
  EXPECT_FLOAT_EQ(arm->oxygen, 5);
  EXPECT_FALSE(arm->isDead);
  StepSeconds(0.6);
  EXPECT_FLOAT_EQ(arm->oxygen, 0);
  EXPECT_TRUE(arm->isDead);
  EXPECT_TRUE(b.hand()->isDead);

  LivingBehaviour* torso = b.torso();
  // An uneven start of 52 lets the recovery pass 100 without landing on it.
  torso->oxygen = 52;
  torso->WasteOxygen(true);
  torso->WasteOxygen(true);
  torso->WasteOxygen(false);
  StepSeconds(3);
  EXPECT_FLOAT_EQ(torso->oxygen, 52) << "stopping stops every start";
  // Recovery returns 50 within five seconds, twice the speed of the drain.
  torso->RecoverOxygen(true);
  StepSeconds(5.2);
  EXPECT_FLOAT_EQ(torso->oxygen, 102) << "no clamp: the last step passes 100";

  torso->isUnderwaterBreathing = true;
  torso->WasteOxygen(true);
  // Two seconds would normally cost 10, so an unchanged 102 shows that a part able to breathe
  // under water does not drain.
  StepSeconds(2);
  EXPECT_FLOAT_EQ(torso->oxygen, 102);
}

// The hurt emote starts only below half health: 49 damage leaves 51 and does nothing, and 2 more
// leave 49 and start it. Drowning replaces it at once. Ending the drowning clears the emote
// instead of returning to the hurt one, even though health is still 49.
TEST_F(LivingBehaviourTest, EmotesFollowHurtAndDrowning) {
  Body b = SpawnBody({0, 3});
  LivingBehaviour* torso = b.torso();
  auto* emotes = AddFaces(b, 4);
  torso->hurtEmoteID = 2;
  torso->drowningEmoteID = 3;
  torso->Damage(49, false, false, false, 1);
  EXPECT_EQ(emotes->currentEmoteID, -1) << "51 is not below half";
  torso->Damage(2, false, false, false, 1);
  EXPECT_EQ(emotes->currentEmoteID, 2);
  torso->WasteOxygen(true);
  EXPECT_EQ(emotes->currentEmoteID, 3);
  torso->RecoverOxygen(true);
  EXPECT_EQ(emotes->currentEmoteID, -1);
  // Healing caps at 100 first, so the next 60 damage leaves 40 and crosses half again, which
  // brings the hurt emote back.
  torso->Heal(60, false);
  torso->Damage(60, false, false, false, 1);
  EXPECT_EQ(emotes->currentEmoteID, 2);
  torso->Heal(100, false);
  EXPECT_EQ(emotes->currentEmoteID, -1);
}

TEST_F(LivingBehaviourTest, HitEffectsPickTheWaterVariantAndTakeThePartsColour) {
  auto* hit = Templates::CreateRoot("LivingBehaviourTest.Hit");
  auto* two = hit->AddComponent<ParticleSystem>();
  // The two ends of the gradient have different alphas, which makes it visible that each end keeps
  // its own alpha while taking the new colour.
  two->main.startColor = MinMaxGradient(Color(1, 1, 1, 0.5f), Color(1, 1, 1, 0.8f));
  // Trails are switched on so that their colour is covered too; it ends with the darker tint at
  // full alpha.
  two->trails.enabled = true;
  auto* one = GameObject::Create("Sparks", hit->transform())->AddComponent<ParticleSystem>();
  one->main.startColor = MinMaxGradient(Color(1, 1, 1, 0.4f));
  auto* wet = Templates::CreateRoot("LivingBehaviourTest.WetHit");
  Body b = SpawnBody({0, 3});
  LivingBehaviour* arm = b.arm();
  arm->hitParticle = hit;
  arm->underwaterHitParticle = wet;
  arm->isChangeParticleColor = true;
  arm->changedParticleColor = Color(1, 0.5f, 0, 1);

  arm->SpawnHitParticle({2, 5}, Quaternion::identity());
  // The spawned copy is found by its name with the clone suffix, so the template needs a name that
  // no other object uses.
  auto* copy = GameObject::Find("LivingBehaviourTest.Hit(Clone)");
  ASSERT_NE(copy, nullptr);
  auto* tinted = copy->GetComponent<ParticleSystem>();
  EXPECT_EQ(tinted->main.startColor.colorMin, Color(1, 0.5f, 0, 0.5f));
  // The upper end is the part's colour darkened to 70 percent: (1, 0.5, 0) becomes (0.7, 0.35, 0),
  // with the old alpha of 0.8 kept.
  EXPECT_EQ(tinted->main.startColor.colorMax, Color(0.7f, 0.35f, 0, 0.8f));
  EXPECT_EQ(tinted->trails.colorOverLifetime.colorMax, Color(0.7f, 0.35f, 0, 1));
  auto* single = copy->transform()->children()[0]->GetComponent<ParticleSystem>();
  EXPECT_EQ(single->main.startColor.mode, GradientPickMode::Color);
  // A single colour gets the full tint without darkening. Its alpha comes out as 1 and not the 0.4
  // given above, because it is read from the gradient's minimum, which the one-colour form does
  // not set to 0.4.
  EXPECT_EQ(single->main.startColor.colorMax, Color(1, 0.5f, 0, 1)) << "the old minimum's alpha";
  // The effect is a root object, so it does not move along with the part.
  EXPECT_EQ(copy->transform()->parent(), nullptr);

  // Setting the submerged flag directly is enough to switch templates; no water is needed in the
  // scene.
  arm->physicalBehaviour->isSumberged = true;
  arm->SpawnHitParticle({2, 5}, Quaternion::identity());
  EXPECT_NE(GameObject::Find("LivingBehaviourTest.WetHit(Clone)"), nullptr);
}

}  // namespace
}  // namespace game
