/*
 * Links a battery to the torso of a three-part body and follows the voltage through arm and hand,
 * then cuts the arm's hinge and checks that the current no longer reaches it. Voltages are read
 * from the conductor on each part after a short stretch of simulated time.
 */
#include <gtest/gtest.h>

#include "BodyFixture.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "game/core/ElectricConductor.h"
#include "game/core/ElectricLinks.h"
#include "game/core/ElectricSource.h"

using namespace engine;

namespace game {
namespace {

class BodyElectricityTest : public testing::BodyFixture {
 protected:
  // Links are kept in static state, so they are cleared before the scene is taken down.
  void TearDown() override {
    ElectricLinks::ResetStatics();
    BodyFixture::TearDown();
  }
  // A part without a conductor reads as zero volts.
  static float Volts(Component* part) {
    auto* conductor = part->GetComponent<ElectricConductor>();
    return conductor ? conductor->currentVoltage() : 0.0f;
  }
};

TEST_F(BodyElectricityTest, VoltageRunsAlongTheBodysJointsUntilALimbIsTorn) {
  globalVars->electricityMaterial = std::make_shared<Material>(Shader::spriteUnlit());
  Body b = SpawnBody({0, 6});
  PhysicalBehaviour* battery = SpawnProp({6, 6}, MaterialType::Other, {1, 1}, "Battery");
  battery->rb->SetGravityScale(0);
  // The battery is inactive while the source is added, so isIsolated is already set when it
  // becomes active.
  battery->gameObject()->SetActive(false);
  battery->gameObject()->AddComponent<ElectricSource>()->isIsolated = true;
  battery->gameObject()->SetActive(true);
  auto* torso = b.torso()->GetComponent<PhysicalBehaviour>();
  ElectricLinks::Link(battery, torso);
  for (LivingBehaviour* part : b.parts) ElectricConductor::FromPhysical(part->GetComponent<PhysicalBehaviour>());
  StepSeconds(0.1);

  // Each step keeps 85 percent of the voltage: 15 becomes 12.75 at the torso, about 10.84 at the
  // arm and about 9.21 at the hand.
  EXPECT_FLOAT_EQ(Volts(b.torso()), 15 * 0.85f);
  EXPECT_FLOAT_EQ(Volts(b.arm()), 15 * 0.85f * 0.85f);
  EXPECT_FLOAT_EQ(Volts(b.hand()), 15 * 0.85f * 0.85f * 0.85f);
  EXPECT_LT(b.hand()->health, 100) << "9.2 V is above the shock threshold";
  EXPECT_FALSE(b.torso()->GetComponent<ElectricConductor>()->overlay) << "body parts show no overlay";

  // The hinge sits on the child part, so removing the arm's hinge separates it from the torso.
  Object::DestroyImmediate(b.arm()->GetComponent<HingeJoint2D>());
  StepSeconds(0.1);
  EXPECT_GT(Volts(b.torso()), 0);
  EXPECT_EQ(Volts(b.arm()), 0) << "a torn limb is out of reach";
}

}  // namespace
}  // namespace game
