/*
 * Checks four devices by the motion they cause or prevent: a beam that kicks its target, a servo
 * that turns a hinge, a rotation lock and a magnet. Params supplies a device's number and text,
 * Interact fires or switches it, and the frames stepped afterwards let physics turn the result
 * into speeds and angles. Gravity is off, so it adds nothing to the speeds being measured.
 */
#include "game/items/devices/ImpulseGeneratorBehaviour.h"
#include "game/items/devices/MagnetBehaviour.h"
#include "game/items/devices/ServoBehaviour.h"
#include "game/items/devices/StabilizerBehaviour.h"

#include <gtest/gtest.h>

#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "game/core/ParameterBehaviour.h"
#include "game/tools/DragTool.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec2;

class ForceDevicesTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    // Set after the base SetUp, so nothing done there can replace it.
    engine::Physics2D::gravity = {0, 0};
  }
  ParameterBehaviour* Params(PhysicalBehaviour* item, float number, const std::string& text = {}) {
    auto* p = item->gameObject()->AddComponent<ParameterBehaviour>();
    p->hasFloatParameter = true;
    p->minValue = -1000;
    p->_float = number;
    p->_string = text;
    return p;
  }
};

TEST_F(ForceDevicesTest, TheImpulseGeneratorKicksWhatItsBeamMeetsOncePerCooldown) {
  PhysicalBehaviour* generator = SpawnProp({0, 20}, MaterialType::Metal, {0.5f, 0.5f}, "Generator");
  generator->rb->SetBodyType(engine::RigidbodyType2D::Static);
  auto* kicker = generator->gameObject()->AddComponent<ImpulseGeneratorBehaviour>();
  // The text cannot be read as a number, and the kick then works with the factor 300 used in the
  // checks below.
  kicker->parameterBehaviour = Params(generator, 10, "not a number");
  PhysicalBehaviour* near = SpawnProp({2, 20}, MaterialType::Wood, {0.5f, 0.5f}, "Near");
  near->rb->SetMass(100);  // slow enough to stay under the solver's speed limit
  // The beam needs frames to find its target before Interact has something to kick.
  StepFrames(2);
  ASSERT_EQ(kicker->CurrentTarget.get(), near);
  kicker->Interact();
  kicker->Interact();  // inside the cooldown
  StepFrames(1);
  // 300 * 2 / 100 gives a speed of 6. A second kick would make it 12, far outside the tolerance of
  // 1.
  EXPECT_NEAR(near->rb->velocity().x, 300 * 2 / near->rb->mass(), 1) << "300 times the offset of 2, once";

  near->transform()->SetPosition({1, 30, 0});
  near->rb->SetVelocity({0, 0});
  StepFrames(2);
  EXPECT_EQ(kicker->CurrentTarget.get(), nullptr);
  kicker->Interact();  // nothing in the beam still starts the wait
  near->transform()->SetPosition({1, 20, 0});
  StepFrames(1);
  kicker->Interact();
  StepFrames(1);
  EXPECT_EQ(near->rb->velocity().x, 0) << "still cooling down";
  // Past the cooldown now. The offset is 1, so the kick gives 300 * 1 / 100 = 3.
  StepSeconds(0.15);
  kicker->Interact();
  StepFrames(1);
  EXPECT_NEAR(near->rb->velocity().x, 300 * 1 / near->rb->mass(), 1) << "half the kick at half the distance";
}

TEST_F(ForceDevicesTest, TheServoTakesTheShortWayAndStopsInsideItsDeadZone) {
  // The plain difference 350 - 10 = 340 is more than half a turn, so 360 is taken off, leaving
  // -20. In the same way -340 becomes 20, while 90 is already the short way.
  EXPECT_NEAR(ServoBehaviour::AngleError(350, 10), -20, 1e-4f);
  EXPECT_NEAR(ServoBehaviour::AngleError(10, 350), 20, 1e-4f);
  EXPECT_NEAR(ServoBehaviour::AngleError(0, -90), 90, 1e-4f);
  PhysicalBehaviour* arm = SpawnProp({0, 20}, MaterialType::Metal, {2, 0.2f}, "Arm");
  auto* hinge = arm->gameObject()->AddComponent<engine::HingeJoint2D>();
  auto* servo = arm->gameObject()->AddComponent<ServoBehaviour>();
  servo->parameterBehaviour = Params(arm, 350);
  servo->Interact();
  StepFrames(2);
  // From 0 the target of 350 is only 10 degrees away backwards, which is why the motor speed is
  // negative.
  EXPECT_EQ(hinge->motor().motorSpeed, -100) << "at most 100 degrees per second";
  StepSeconds(1);
  // Compared through AngleError because -10 and 350 are the same direction, whichever of them the
  // hinge reports.
  EXPECT_NEAR(ServoBehaviour::AngleError(350, hinge->jointAngle()), 0, 1);
  StepSeconds(0.5);
  EXPECT_LE(std::fabs(hinge->motor().motorSpeed), 100);
  servo->Interact();
  StepSeconds(1);
  EXPECT_NEAR(hinge->jointAngle(), 0, 1) << "switched back it returns to 0";
}

TEST_F(ForceDevicesTest, StabilisingAHeldObjectKeepsTheLockAfterRelease) {
  PhysicalBehaviour* item = SpawnProp({0, 20});
  auto* lock = item->gameObject()->AddComponent<StabilizerBehaviour>();
  auto* tool = GameObject::Create("Tools")->AddComponent<DragTool>();
  DragTool::draggedObject = item->gameObject();
  tool->savedFreezeRotation = false;
  lock->Interact();
  EXPECT_TRUE(item->rb->freezeRotation());
  // While the object is held, the tool keeps the value to put back on release. If only the body
  // were locked, letting go would undo the lock.
  EXPECT_TRUE(tool->savedFreezeRotation);
  DragTool::draggedObject = nullptr;
  lock->Interact();
  EXPECT_FALSE(item->rb->freezeRotation());
}

TEST_F(ForceDevicesTest, TheMagnetPullsMetalInItsRadiusHarderWhenClose) {
  PhysicalBehaviour* magnetBody = SpawnProp({0, 30}, MaterialType::Metal, {0.1f, 0.1f}, "Magnet body");
  GameObject* magnetObject = GameObject::Create("Magnet");
  magnetObject->transform()->SetPosition({0, 20, 0});
  auto* magnet = magnetObject->AddComponent<MagnetBehaviour>();
  magnet->parameterBehaviour = Params(magnetBody, 50);
  PhysicalBehaviour* close = SpawnProp({0.05f, 20.3f}, MaterialType::Metal, {0.05f, 0.05f}, "Close");
  PhysicalBehaviour* steel = SpawnProp({2, 20}, MaterialType::Metal, {0.5f, 0.5f}, "Steel");
  // At the same distance as the steel, so only the material can explain why it stays still. The
  // outside piece is metal but too far away.
  PhysicalBehaviour* wood = SpawnProp({-2, 20}, MaterialType::Wood, {0.5f, 0.5f}, "Wood");
  PhysicalBehaviour* outside = SpawnProp({5, 20}, MaterialType::Metal, {0.5f, 0.5f}, "Outside");
  close->transform()->SetPosition({0.05f, 20, 0});
  magnet->Interact();
  engine.StepFrame(0.02);
  // The pull is the strength divided by the distance, 50 / 2 = 25. Over the mass and one step of
  // 0.02 s it becomes a speed towards the magnet at x = 0, hence the minus sign.
  EXPECT_NEAR(steel->rb->velocity().x, -50 / 2.0f / steel->rb->mass() * 0.02f, 1e-3f);
  EXPECT_EQ(wood->rb->velocity(), (Vec2{0, 0}));
  EXPECT_EQ(outside->rb->velocity(), (Vec2{0, 0}));
  // The piece is 0.05 away, but the expected pull is 50 / 0.1 = 500. The factor 0.9 leaves a tenth
  // of slack.
  EXPECT_LT(close->rb->velocity().x, -50 / 0.1f / close->rb->mass() * 0.02f * 0.9f) << "a distance below 0.1 counts as 0.1";
}

}  // namespace
}  // namespace game
