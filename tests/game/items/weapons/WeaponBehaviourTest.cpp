/*
 * Fires weapons at boards and targets placed along their line and measures damage, hit counts and
 * recoil. The setup switches gravity off and floats one gun at a fixed height; tests add further
 * guns at other heights so their shots do not cross. Damage is read from a board's lost health or
 * from a target's hit callback. Tests that call Shoot directly are not held back by the cooldown,
 * which is checked through Interact.
 */
#include "game/items/weapons/WeaponBehaviour.h"

#include <gtest/gtest.h>

#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/core/DestructionBehaviour.h"
#include "game/core/HitParticle.h"
#include "game/core/LumbagableObject.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;

// An empty marker component, so that copies of the splash prefab can be found and counted.
struct Splash : engine::Behaviour {};

// A gun floating at (0, 20) aiming right, with nothing in its way but what a test puts.
class WeaponBehaviourTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    engine::Physics2D::gravity = {0, 0};
    gun = Gun({0, 20});
  }

  // The barrel is a child of the body, so it follows the scale: at scale 1 it sits 0.35 from the
  // centre, just past the body's edge at 0.3, and at -1 it moves to the left side.
  WeaponBehaviour* Gun(Vec2 at, float scale = 1) {
    PhysicalBehaviour* body = SpawnProp(at, MaterialType::Metal, {0.6f, 0.2f}, "Gun");
    body->transform()->SetLocalScale({scale, scale, 1});
    GameObject* muzzle = GameObject::Create("Barrel", body->transform());
    muzzle->transform()->SetLocalPosition({0.35f, 0, 0});
    auto* w = body->gameObject()->AddComponent<WeaponBehaviour>();
    w->barrel = muzzle->transform();
    w->enableRicochet = false;
    return w;
  }

  // A kinematic board stays where it was put when hit. Its health of 1000 is the figure Taken
  // subtracts from, so the two must change together.
  PhysicalBehaviour* Board(float x, float strength = 2, const std::string& name = "Board") {
    PhysicalBehaviour* p = SpawnProp({x, 20}, MaterialType::Wood, {0.2f, 1}, name);
    p->rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* health = p->gameObject()->AddComponent<DestructionBehaviour>();
    health->destructionHealth = 1000;
    p->destruction = health;
    auto* soft = p->gameObject()->AddComponent<LumbagableObject>();
    soft->strength = strength;
    p->lumbagableBehaviour = soft;
    return p;
  }
  static float Taken(PhysicalBehaviour* p) { return 1000 - p->destruction->destructionHealth; }

  HitParticle* Target(float x) {
    GameObject* go = GameObject::Create("Target");
    go->transform()->SetPosition({x, 20, 0});
    go->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 2});
    return go->AddComponent<HitParticle>();
  }

  WeaponBehaviour* gun = nullptr;
};

TEST_F(WeaponBehaviourTest, ABulletPassesSoftObstaclesWhileItsForceAndReachLast) {
  gun->lumbagoChance = 100;
  // The upper entry is not drawn, so this range gives a fixed 10.
  gun->destructionDamage = {10, 11};
  PhysicalBehaviour* boards[] = {Board(2), Board(4), Board(6), Board(8)};
  StepFrames(1);
  gun->Shoot();
  StepFrames(1);
  for (int i = 0; i < 3; ++i) EXPECT_GT(Taken(boards[i]), 0) << "board " << i;
  EXPECT_EQ(Taken(boards[3]), 0) << "the reach left after the second pass is 30 / 5 - 4 = 2, short of 6";
}

TEST_F(WeaponBehaviourTest, BreakableDamageDividesByTheDistanceUnlessTheRangeIsShort) {
  gun->destructionDamage = {10, 11};
  gun->lumbagoChance = 0;
  gun->rb->SetBodyType(engine::RigidbodyType2D::Kinematic);  // held still against its recoil
  PhysicalBehaviour* close = Board(0.5f);
  close->destruction->hitDamageMultiplier = 3;
  StepFrames(1);
  gun->Shoot();
  StepFrames(1);
  // The divisor is the 0.5 between the two centres, not the small gap between barrel and board: 10
  // / 0.5 x 3 = 60. With the short range set below, the next hit adds an undivided 30, for 90 in
  // total.
  EXPECT_NEAR(Taken(close), 10 / 0.5f * 3, 1e-3f);
  gun->distance = 0.8f;
  gun->Shoot();
  StepFrames(1);
  EXPECT_NEAR(Taken(close), 60 + 10 * 3, 1e-3f);
}

TEST_F(WeaponBehaviourTest, DamageDrawsUpToButNotIncludingTheSecondEntry) {
  HitParticle* target = Target(3);
  std::vector<int> seen;
  target->onHit.Add([&](int32_t d) { seen.push_back(d); });
  StepFrames(1);
  gun->damage = {20, 20};
  gun->Shoot();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], 20);
  gun->damage = {10, 20};
  // No frame runs between these shots, so recoil cannot carry the gun off its line.
  for (int i = 0; i < 200; ++i) gun->Shoot();
  // The first entry is the 20 from the fixed range and is skipped, or the maximum would be wrong.
  // With ten possible values, 200 draws all but surely include both ends.
  int lo = *std::min_element(seen.begin() + 1, seen.end()), hi = *std::max_element(seen.begin() + 1, seen.end());
  EXPECT_EQ(lo, 10);
  EXPECT_EQ(hi, 19);
}

TEST_F(WeaponBehaviourTest, RandomAmmunitionFiresAboutOneShotInFive) {
  HitParticle* target = Target(3);
  int hits = 0;
  target->onHit.Add([&](int32_t) { ++hits; });
  gun->ammoType = AmmoType::Random;
  StepFrames(1);
  // One in five means about 200 hits with a spread of roughly 13, so the bounds lie about four
  // spreads away on either side.
  for (int i = 0; i < 1000; ++i) gun->Shoot();
  EXPECT_GT(hits, 150);
  EXPECT_LT(hits, 250);
}

TEST_F(WeaponBehaviourTest, AGasShotIntoAWallSplashesOnceWithoutRecoil) {
  GameObject* splash = engine::Templates::CreateRoot("Gas splash");
  splash->AddComponent<Splash>();
  globalVars->gasSplashPrefab = splash;
  gun->ammoType = AmmoType::Gas;
  // Three bullets must still leave a single splash.
  gun->bulletsCount = 3;
  Target(3);
  StepFrames(1);
  gun->Shoot();
  StepFrames(1);
  EXPECT_EQ(engine::FindObjectsOfType<Splash>().size(), 1u);
  EXPECT_EQ(gun->rb->velocity(), (Vec2{0, 0})) << "no recoil";

  WeaponBehaviour* open = Gun({0, 40});
  open->ammoType = AmmoType::Gas;
  StepFrames(1);
  open->Shoot();
  StepFrames(1);
  EXPECT_LT(open->rb->velocity().x, 0) << "into empty space it recoils like any shot";
}

TEST_F(WeaponBehaviourTest, RecoilFollowsTheRoundedScale) {
  WeaponBehaviour* small = Gun({0, 30}, 0.4f);
  WeaponBehaviour* big = Gun({0, 40}, 2);
  WeaponBehaviour* mirrored = Gun({0, 50}, -1);
  // Equal masses make the velocities comparable. The scales 0.4, 2, -1 and 1 round to 0, 2, -1 and
  // 1, which gives no kick, a double kick, a reversed kick and a plain one.
  for (WeaponBehaviour* w : {small, big, mirrored, gun}) w->rb->SetMass(10);
  StepFrames(1);
  for (WeaponBehaviour* w : {small, big, mirrored, gun}) w->Shoot();
  StepFrames(1);
  EXPECT_EQ(small->rb->velocity(), (Vec2{0, 0}));
  EXPECT_NEAR(big->rb->velocity().x, 2 * gun->rb->velocity().x, 1e-2f);
  EXPECT_GT(mirrored->rb->velocity().x, 0) << "a mirrored gun kicks the other way";
}

TEST_F(WeaponBehaviourTest, ActivationsInsideTheCooldownFireNothing) {
  HitParticle* target = Target(3);
  int hits = 0;
  target->onHit.Add([&](int32_t) { ++hits; });
  StepFrames(1);
  gun->Interact();
  gun->Interact();
  EXPECT_EQ(hits, 1);
  StepSeconds(0.15);
  gun->Interact();
  EXPECT_EQ(hits, 2);
}

}  // namespace
}  // namespace game
