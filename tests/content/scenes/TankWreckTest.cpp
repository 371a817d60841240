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
  // A tank at `x` whose hull has broken and burnt out, its turret thrown off. One burn-out
  // in twenty leaves the turret on; then the next tank is tried.
  game::TankBehaviour* BurntOutTank(float x) {
    for (int attempt = 0; attempt < 8; ++attempt) {
      game::PhysicalBehaviour* hull = SpawnAt(kTankId, {x, 0});
      if (!hull) return nullptr;
      engine.StepSeconds(1);
      auto* tank = hull->GetComponent<game::TankBehaviour>();
      hull->GetComponent<game::DestructionBehaviour>()->Damage(10000, false);
      engine.StepSeconds(5);
      if (!tank->turretJoint) return tank;
      engine::Object::Destroy(hull->gameObject());
      engine.StepFrame();
    }
    return nullptr;
  }
};

TEST_F(TankWreckTest, TheThrownTurretStaysWhereItLiesWhenTheWreckIsFlippedAndRemoved) {
  LoadSandbox();
  game::TankBehaviour* tank = BurntOutTank(-3);
  ASSERT_NE(tank, nullptr) << "a burn-out threw the turret off";
  Ref<game::PhysicalBehaviour> hull = tank->physicalBehaviour;
  Ref<engine::Transform> turret = tank->turretRigidbody->transform();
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

}  // namespace
}  // namespace content
