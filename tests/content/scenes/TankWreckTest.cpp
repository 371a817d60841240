/*
 * Checks what becomes of the turret and its smoke once a burnt-out tank has thrown the turret off.
 * The helper breaks tanks until one does so and hands it back at that very frame. Each test then
 * keeps Refs to the parts and steps time in stages, comparing positions between them. The later
 * stages start from where the earlier ones left things, so the waits depend on each other.
 */
#include <gtest/gtest.h>

#include "HumanPlayFixture.h"
#include "content/catalogue/Vehicles.h"
#include "game/core/DestructionBehaviour.h"
#include "game/items/weapons/TankBehaviour.h"

namespace content {
namespace {

using engine::Ref;
using engine::Vec2;

// The sandbox's tank burnt out: the turret it throws off is a piece of its own.
class TankWreckTest : public testing::HumanPlayFixture {
 protected:
  // A tank at `x` whose hull has broken, at the frame its burn-out throws the turret off.
  // One burn-out in twenty leaves the turret on; then the next tank is tried.
  game::TankBehaviour* ThrowingItsTurret(float x) {
    // With one miss in twenty, eight misses in a row come about once in 25 billion runs, so a null
    // return in practice means the throw itself no longer works.
    for (int attempt = 0; attempt < 8; ++attempt) {
      game::PhysicalBehaviour* hull = SpawnAt(kTankId, {x, 0});
      if (!hull) return nullptr;
      engine.StepSeconds(1);
      auto* tank = hull->GetComponent<game::TankBehaviour>();
      hull->GetComponent<game::DestructionBehaviour>()->Damage(10000, false);
      for (int frame = 0; frame < 200; ++frame) {
        engine.StepFrame();
        // The sparks object turning active marks the throw. Returning on that frame lets the
        // caller read the torn ring's place before the turret has flown.
        if (tank->turretSparksParticle && tank->turretSparksParticle->activeSelf()) return tank;
      }
      engine::Object::Destroy(hull->gameObject());
      engine.StepFrame();
    }
    return nullptr;
  }
  // The point is in the turret's own space, so it turns with the turret as it tumbles.
  static Vec2 Ring(const engine::Transform* turret) { return turret->TransformPoint(Vec2{0, -0.15f}); }
};

TEST_F(TankWreckTest, TheThrownTurretStaysWhereItLiesWhenTheWreckIsFlippedAndRemoved) {
  LoadSandbox();
  game::TankBehaviour* tank = ThrowingItsTurret(-3);
  ASSERT_NE(tank, nullptr) << "a burn-out threw the turret off";
  // Refs, because the test goes on asking about both after the wreck is deleted, and a Ref to a
  // destroyed object reads false.
  Ref<game::PhysicalBehaviour> hull = tank->physicalBehaviour;
  Ref<engine::Transform> turret = tank->turretRigidbody->transform();
  engine.StepSeconds(5);
  // Where the player has laid it, away from the wreck.
  turret->SetPosition({3, 0, 0});
  engine.StepSeconds(2);
  Vec2 lying = At(turret.get());
  ASSERT_GT(lying.x - At(hull->transform()).x, 3) << "the turret lies apart from the wreck";

  ChooseFromMenu(At(hull->transform()), "Flip");
  engine.StepSeconds(1);
  EXPECT_LT(hull->transform()->localScale().x, 0) << "the wreck is flipped";
  EXPECT_NEAR(At(turret.get()).x, lying.x, 0.2f) << "the turret did not flip round the wreck";

  ChooseFromMenu(At(hull->transform()), "Delete");
  engine.StepSeconds(1);
  EXPECT_FALSE(hull) << "the wreck is removed";
  ASSERT_TRUE(turret) << "the turret stays in the world";
  EXPECT_NEAR(At(turret.get()).x, lying.x, 0.2f);
}

TEST_F(TankWreckTest, SmokeFromTheTornRingTrailsTheTurretAMomentThenHangsWhereItWas) {
  LoadSandbox();
  game::TankBehaviour* tank = ThrowingItsTurret(-3);
  ASSERT_NE(tank, nullptr) << "a burn-out threw the turret off";
  Ref<engine::GameObject> smoke = tank->turretSparksParticle;
  Ref<engine::Transform> turret = tank->turretRigidbody->transform();
  Vec2 torn = At(smoke->transform());

  engine.StepSeconds(0.5);
  ASSERT_TRUE(smoke);
  EXPECT_GT((At(smoke->transform()) - torn).magnitude(), 2) << "the smoke went up with the turret";
  EXPECT_LT((At(smoke->transform()) - Ring(turret.get())).magnitude(), 0.05f) << "out of its ring";

  // By now 1.2 s have passed since the throw and the smoke must have let go. The next 1.6 s
  // compare it with its own place, not with the ring.
  engine.StepSeconds(0.7);
  ASSERT_TRUE(smoke);
  Vec2 hanging = At(smoke->transform()), flying = At(turret.get());
  engine.StepSeconds(1.6);
  ASSERT_TRUE(smoke);
  EXPECT_LT((At(smoke->transform()) - hanging).magnitude(), 1e-3f) << "the smoke stays where it was";
  EXPECT_GT((At(turret.get()) - flying).magnitude(), 1) << "while the turret flies on";

  engine.StepSeconds(3);
  EXPECT_FALSE(smoke) << "the smoke is spent and gone";
}

}  // namespace
}  // namespace content
