/*
 * Exercises the fighting mode of a humanoid body: switching it on and off, telling friend from
 * enemy, choosing and dropping targets, turning limbs and showing emotes. SpawnFighter attaches
 * the mode to a body template before it is copied, and tests then work on the copy. Target choice
 * is tested both by calling UpdateTarget directly and by letting frames run with the mode on. Team
 * membership also decides which colliders ignore each other, so several tests read the physics
 * ignore state. Bodies are weightless and stay where they are placed, which lets the tests reason
 * in plain distances.
 */
#include <gtest/gtest.h>

#include "BodyFixture.h"
#include "engine/object/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/Thing.h"
#include "game/items/weapons/WeaponBehaviour.h"
#include "game/living/BerserkModBehaviour.h"
#include "game/living/ClothBehaviour.h"
#include "game/living/HandBehaviour.h"

namespace game::testing {
namespace {

using Teams = BerserkModBehaviour::BerserkTeams;

class BerserkModTest : public BodyFixture {
 protected:
  // Pairs a spawned body with the mode found on that same copy.
  struct Fighter {
    Body b;
    BerserkModBehaviour* mode = nullptr;
  };

  // The time scale is global, so it is put back to normal before the next test runs.
  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    BodyFixture::TearDown();
  }

  // A body whose main part carries its fighting mode; the arm and the hand serve as arm pair 0.
  Fighter SpawnFighter(engine::Vec2 at, Teams team = Teams::None) {
    Fighter f;
    // The callback runs on the template, so the mode and its links are in place before the body is
    // copied.
    f.b = SpawnBody(at, [](engine::GameObject& root) {
      auto* body = root.GetComponent<HumanoidBehaviour>();
      auto* mode = body->mainLivingBehaviour->gameObject()->AddComponent<BerserkModBehaviour>();
      mode->humanoidBehaviour = body;
      mode->arms[0] = body->bodyPartsBeh[1];
      mode->arms[1] = body->bodyPartsBeh[2];
      body->berserkModBehaviour = mode;
    });
    // Read from the copy, since the mode created in the callback belongs to the template.
    f.mode = f.b.body->berserkModBehaviour.get();
    f.mode->SetTeam(team);
    return f;
  }

  // Index 0 is the torso, 1 the arm and 2 the hand, in the order the fixture adds them.
  static engine::Collider2D* Col(const Body& b, int i) { return b.body->bodyParts[static_cast<size_t>(i)].get(); }
  static bool Ignores(engine::Collider2D* a, engine::Collider2D* b) {
    return engine::Physics2D::GetIgnoreCollision(a, b);
  }
};

TEST_F(BerserkModTest, GoBerserkTogglesALiveBodyAndNotADeadOne) {
  Fighter f = SpawnFighter({0, 5});
  f.mode->GoBerserk();
  EXPECT_TRUE(f.mode->isBerserkModeActivated);
  f.mode->GoBerserk();
  EXPECT_FALSE(f.mode->isBerserkModeActivated);

  f.b.torso()->isDead = true;
  f.mode->GoBerserk();
  EXPECT_FALSE(f.mode->isBerserkModeActivated);
}

TEST_F(BerserkModTest, TheMainPartsDeathSwitchesTheModeOff) {
  Fighter f = SpawnFighter({0, 5});
  f.mode->GoBerserk();
  f.b.torso()->isDead = true;
  // Setting the flag alone does not end the mode; the next frame notices the death.
  StepFrames(1);
  EXPECT_FALSE(f.mode->isBerserkModeActivated);
}

TEST_F(BerserkModTest, EnemiesByTeam) {
  struct Case {
    Teams own;
    Teams other;
    bool otherHasMode;
    bool enemy;
  };
  // Only a shared real team makes two bodies friends. None is hostile even to another None, and a
  // body with no mode counts as an enemy.
  const Case cases[] = {
      {Teams::None, Teams::None, true, true},  {Teams::Red, Teams::Blue, true, true},
      {Teams::Red, Teams::None, true, true},   {Teams::Red, Teams::None, false, true},
      {Teams::Red, Teams::Red, true, false},   {Teams::None, Teams::Red, true, true},
  };
  Fighter a = SpawnFighter({0, 5});
  Fighter b = SpawnFighter({10, 5});
  Body plain = SpawnBody({20, 5});
  for (const Case& c : cases) {
    a.mode->SetTeam(c.own);
    b.mode->SetTeam(c.other);
    EXPECT_EQ(a.mode->IsEnemy(c.otherHasMode ? b.b.body : plain.body), c.enemy)
        << static_cast<int>(c.own) << " vs " << static_cast<int>(c.other) << " mode " << c.otherHasMode;
  }
}

TEST_F(BerserkModTest, TeammatesStopTouchingAndChangingTeamSwapsWhoIsIgnored) {
  Fighter red = SpawnFighter({0, 5}, Teams::Red);
  Fighter other = SpawnFighter({10, 5}, Teams::Red);
  Fighter blue = SpawnFighter({20, 5}, Teams::Blue);
  PhysicalBehaviour* held = SpawnProp({30, 5});
  auto* heldCol = held->GetComponent<engine::Collider2D>();
  // A newly held item of `other` is added to its list and passed to its teammates.
  other.b.body->grabbedWeaponColliders.push_back(heldCol);
  // SetTeammatesCollision handles an item picked up after the teams were set, while the list above
  // lets a later SetTeam find that item again.
  other.mode->SetTeammatesCollision(heldCol, true);
  EXPECT_TRUE(Ignores(Col(red.b, 0), heldCol));

  red.mode->SetTeam(Teams::Red);  // same team again: nothing changes
  other.mode->SetTeam(Teams::Red);
  EXPECT_TRUE(Ignores(Col(red.b, 0), Col(other.b, 2)));
  EXPECT_FALSE(Ignores(Col(red.b, 0), Col(blue.b, 0)));

  // The change has to undo the old ignores and set the new ones: red collides again with the body
  // and its held item, and blue stops colliding with both.
  other.mode->SetTeam(Teams::Blue);
  EXPECT_FALSE(Ignores(Col(red.b, 0), Col(other.b, 2)));
  EXPECT_FALSE(Ignores(Col(red.b, 1), heldCol));
  EXPECT_TRUE(Ignores(Col(blue.b, 0), Col(other.b, 1)));
  EXPECT_TRUE(Ignores(Col(blue.b, 2), heldCol));
}

TEST_F(BerserkModTest, OwnerAndTeamOfPartsHeldItemsAndWornClothes) {
  Fighter f = SpawnFighter({0, 5}, Teams::Green);
  auto* hand = f.b.hand()->gameObject()->AddComponent<HandBehaviour>();
  hand->hB = f.b.body;

  PhysicalBehaviour* gun = SpawnProp({5, 5});
  auto* weapon = gun->gameObject()->AddComponent<WeaponBehaviour>();
  // The barrel is a child with no weapon component of its own, so finding its owner means looking
  // further up the hierarchy.
  auto* barrel = engine::GameObject::Create("Barrel", gun->transform());
  PhysicalBehaviour* thingProp = SpawnProp({7, 5});
  auto* thing = thingProp->gameObject()->AddComponent<Thing>();
  PhysicalBehaviour* clothProp = SpawnProp({9, 5});
  auto* cloth = clothProp->gameObject()->AddComponent<ClothBehaviour>();
  PhysicalBehaviour* loose = SpawnProp({11, 5});

  // Before the links below are made, only the body's own part has an owner. A null transform gives
  // no owner, and a loose prop has team None.
  EXPECT_EQ(BerserkModBehaviour::GetOwner(f.b.arm()->transform()), f.b.body);
  EXPECT_EQ(BerserkModBehaviour::GetTeam(f.b.arm()->transform()), Teams::Green);
  EXPECT_EQ(BerserkModBehaviour::GetOwner(barrel->transform()), nullptr);
  EXPECT_EQ(BerserkModBehaviour::GetOwner(thingProp->transform()), nullptr);
  EXPECT_EQ(BerserkModBehaviour::GetOwner(clothProp->transform()), nullptr);
  EXPECT_EQ(BerserkModBehaviour::GetTeam(loose->transform()), Teams::None);
  EXPECT_EQ(BerserkModBehaviour::GetOwner(nullptr), nullptr);

  // Three routes lead to the same body: a weapon through its grabbing hand, a thing through its
  // list of hands, and clothing through the part that wears it.
  weapon->grabbingHand = hand;
  thing->hands.push_back(hand);
  cloth->isWeared = true;
  cloth->wearedPhysicalBehaviour = f.b.torso()->GetComponent<PhysicalBehaviour>();
  EXPECT_EQ(BerserkModBehaviour::GetOwner(barrel->transform()), f.b.body);
  EXPECT_EQ(BerserkModBehaviour::GetOwner(thingProp->transform()), f.b.body);
  EXPECT_EQ(BerserkModBehaviour::GetTeam(clothProp->transform()), Teams::Green);
}

// A body here has two parts besides the torso. Losing the arm alone is not defeat, but losing the
// hand as well is, even with the torso alive. A null target counts as defeated.
TEST_F(BerserkModTest, DefeatedWhenMainIsDeadOrEveryOtherPartIs) {
  Body b = SpawnBody({0, 5});
  EXPECT_TRUE(BerserkModBehaviour::IsDefeated(nullptr));
  EXPECT_FALSE(BerserkModBehaviour::IsDefeated(b.torso()));
  b.arm()->isDead = true;
  EXPECT_FALSE(BerserkModBehaviour::IsDefeated(b.torso()));
  b.hand()->isDead = true;
  EXPECT_TRUE(BerserkModBehaviour::IsDefeated(b.torso()));
}

TEST_F(BerserkModTest, NearerEnemyTakesOverOnlyWhenClearlyNearer) {
  struct Case {
    float targetX;
    float candidateX;
    bool replaced;
  };
  // 4 < 0.6 x 8; 7 is not below 0.6 x 10; a target beyond 1.5 x the patrol radius gives way to anyone.
  const Case cases[] = {{-8, 4, true}, {-10, 7, false}, {-16, 9, true}};
  for (const Case& c : cases) {
    Fighter f = SpawnFighter({0, 5});
    Body first = SpawnBody({c.targetX, 5});
    Body second = SpawnBody({c.candidateX, 5});
    // The first body is made the target beforehand, so UpdateTarget has to weigh the second
    // against it instead of simply taking the nearest.
    f.mode->SetTarget(first.torso());
    f.mode->UpdateTarget();
    EXPECT_EQ(f.mode->Target(), c.replaced ? second.torso() : first.torso())
        << c.targetX << " " << c.candidateX << " " << f.mode->DistanceTo(first.torso()) << " "
        << f.mode->DistanceTo(second.torso());
    // Bodies left from one case would be candidates in the next, so all three are removed at once.
    for (Body* body : {&first, &second}) engine::Object::DestroyImmediate(body->body->gameObject());
    engine::Object::DestroyImmediate(f.b.body->gameObject());
  }
}

TEST_F(BerserkModTest, SearchPicksNearestEnemyAndDropsDefeatedTargetAtOnce) {
  Fighter f = SpawnFighter({0, 5}, Teams::Red);
  // The teammate is about 4.2 away, nearer than the enemies at 6 and 7, so it would be picked if
  // teams were not considered.
  Fighter mate = SpawnFighter({-3, 8}, Teams::Red);
  Body near = SpawnBody({-6, 5});
  Body far = SpawnBody({7, 5});
  f.mode->GoBerserk();
  StepFrames(1);
  ASSERT_EQ(f.mode->Target(), near.torso());

  // Six faces give indices 0 to 5, and the victory face expected below is the last of them. A
  // chance of 1 takes the luck out of it.
  auto* faces = AddFaces(f.b, 6);
  f.mode->victoryEmoteChance = 1;
  near.torso()->isDead = true;
  // One call both drops the dead target and takes the next enemy, with no frame between.
  f.mode->UpdateTarget();
  EXPECT_EQ(f.mode->Target(), far.torso());
  EXPECT_EQ(faces->currentEmoteID, 5);
  StepSeconds(3.1);
  EXPECT_EQ(faces->currentEmoteID, -1);
}

TEST_F(BerserkModTest, IgnoredEnemyIsSkippedUntilItsTimeIsOver) {
  Fighter f = SpawnFighter({0, 5});
  Body enemy = SpawnBody({4, 5});
  f.mode->SetTarget(enemy.torso());
  // Giving up clears the target and also bars that enemy for a while, so the next search finds
  // nobody although it stands in reach.
  f.mode->GiveUpTarget();
  EXPECT_EQ(f.mode->Target(), nullptr);
  f.mode->UpdateTarget();
  EXPECT_EQ(f.mode->Target(), nullptr);
  StepSeconds(f.mode->ignoreTargetDuration + 0.1);
  f.mode->UpdateTarget();
  EXPECT_EQ(f.mode->Target(), enemy.torso());
}

TEST_F(BerserkModTest, PausedFighterDecidesNothingAndKnockedOutOneLetsGoOfItsArms) {
  Fighter f = SpawnFighter({0, 5});
  Body enemy = SpawnBody({4, 5});
  f.mode->GoBerserk();
  engine::Time::SetTimeScale(0.0f);
  // With time stopped, frames still run but no target is chosen, even with an enemy four units
  // away.
  StepFrames(2);
  EXPECT_EQ(f.mode->Target(), nullptr);
  engine::Time::SetTimeScale(1.0f);

  auto* arm = f.b.arm()->GetComponent<LivingPart>();
  f.mode->RotateLimb(arm, 90, 1);
  EXPECT_TRUE(arm->isControlled);
  // A knocked out fighter still picks a target, but the arm it was steering is released.
  f.b.body->mainLivingPart->isKnockout = true;
  StepFrames(1);
  EXPECT_EQ(f.mode->Target(), enemy.torso());
  EXPECT_FALSE(arm->isControlled);
}

TEST_F(BerserkModTest, ArmsHitWithPlainStrengthWhileTheModeRuns) {
  Fighter f = SpawnFighter({0, 5});
  auto* armObject = f.b.arm()->GetComponent<PhysicalBehaviour>();
  armObject->physicalDamageMultiplier = 3;
  f.mode->GoBerserk();
  StepFrames(1);
  EXPECT_FLOAT_EQ(armObject->physicalDamageMultiplier, 1);
  // Switching off restores the arm's own multiplier immediately, without waiting for a frame.
  f.mode->GoBerserk();
  EXPECT_FLOAT_EQ(armObject->physicalDamageMultiplier, 3);
}

TEST_F(BerserkModTest, LimbAngleAndRotationTakeTheShortWay) {
  // Angles are measured from straight down, so a limb pointing along positive x is at 90 degrees.
  EXPECT_NEAR(BerserkModBehaviour::LimbAngle(0, -1), 0, 1e-4);
  EXPECT_NEAR(BerserkModBehaviour::LimbAngle(1, 0), 90, 1e-4);
  Fighter f = SpawnFighter({0, 5});
  // A free part, so no hinge limit holds it back.
  auto* free = engine::GameObject::Create("Free");
  free->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
  auto* arm = free->AddComponent<LivingPart>();
  arm->rb = free->GetComponent<engine::Rigidbody2D>();
  arm->rb->SetRotation(170);
  // From 170 to -170 the short way is 20 degrees across the half turn, and a strength of 0.5
  // covers 10 of them, ending at 180. The long way round would end near 0.
  f.mode->RotateLimb(arm, -170, 0.5f);
  StepFrames(1);
  // Adding 360 before the remainder makes 180 and -180 read the same.
  EXPECT_NEAR(std::fmod(arm->rb->rotation() + 360.0f, 360.0f), 180, 1.0);
}

TEST_F(BerserkModTest, EmoteRespectsTheFacesCooldown) {
  Fighter f = SpawnFighter({0, 5});
  Body victim = SpawnBody({4, 5});
  auto* face = AddFaces(victim, 8);
  f.mode->hitReactionEmoteIDs = {2};
  f.mode->hitReactionEmoteChance = 1;
  // Equal ends turn the random ranges into fixed times: the face shows for 0.5 s and the cooldown
  // is 2 s.
  f.mode->emoteDuration = {0.5f, 0.5f};
  f.mode->emoteCooldown = {2, 2};
  f.mode->PlayHitEmotes(victim.body);
  EXPECT_EQ(face->currentEmoteID, 2);
  StepSeconds(0.6);
  EXPECT_EQ(face->currentEmoteID, -1);
  // At 0.6 s the face has gone but the cooldown still runs, so this call shows nothing.
  f.mode->PlayHitEmotes(victim.body);
  EXPECT_EQ(face->currentEmoteID, -1);
  StepSeconds(2);
  // The ordinary reaction is still certain to play, so getting face 4 shows that low health takes
  // precedence over it.
  victim.torso()->health = 10;
  f.mode->lowHealthEmoteIDs = {4};
  f.mode->lowHealthEmoteChance = 1;
  f.mode->PlayHitEmotes(victim.body);
  EXPECT_EQ(face->currentEmoteID, 4);
}

}  // namespace
}  // namespace game::testing
