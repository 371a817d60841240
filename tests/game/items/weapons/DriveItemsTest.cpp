/*
 * Checks the items that move or steady a body: propeller, thruster, rocket, gyroscope, boat, wheel
 * and stabilizer. Item() gives a body with a number parameter, which the item under test reads as
 * its thrust, angle or speed; WheelTest adds a chassis and a motor wheel on top of that. Tests of
 * pure thrust or turning switch gravity off themselves, while the wheel and stabilizer tests keep
 * it because they depend on weight. Expected values follow from mass, force and time, so a change
 * to the masses changes the numbers too.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ParameterBehaviour.h"
#include "game/items/weapons/DriveItems.h"
#include "game/items/weapons/GyroscopeBehaviour.h"
#include "game/items/weapons/BoatBehaviour.h"
#include "game/items/weapons/PropellerBehaviour.h"
#include "game/items/weapons/ThrusterBehaviour.h"
#include "game/items/weapons/FlyingRocketBehaviour.h"
#include "game/items/weapons/WheelBehaviour.h"
#include "game/items/weapons/WheelStabilizer.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vec2;

class DriveItemsTest : public testing::SandboxFixture {
 protected:
  // A 2 kg box high in the air with a number parameter.
  PhysicalBehaviour* Item(float number, Vec2 at = {0, 50}) {
    PhysicalBehaviour* item = SpawnProp(at, MaterialType::Metal);
    item->rb->SetMass(2);
    auto* p = item->gameObject()->AddComponent<ParameterBehaviour>();
    p->hasFloatParameter = true;
    // Low enough to admit the 0 that some tests pass as a setting.
    p->minValue = -1000;
    p->_float = number;
    return item;
  }
  static ParameterBehaviour* Param(PhysicalBehaviour* item) { return item->GetComponent<ParameterBehaviour>(); }
};

// Thrust ends with the second Interact(), but the screw keeps turning. The speed stays the same
// through the next 4.9 s while isStopping is set, and the flag is cleared by 5.1 s.
TEST_F(DriveItemsTest, APropellerStopsPushingAtOnceButSpinsDownForFiveSeconds) {
  engine::Physics2D::gravity = {0, 0};
  PhysicalBehaviour* item = Item(10);
  auto* prop = item->gameObject()->AddComponent<PropellerBehaviour>();
  prop->parameters = Param(item);
  prop->_rigidbody = item->rb;
  prop->screw = GameObject::Create("Screw", item->transform())->transform();
  prop->Interact();
  StepSeconds(1);
  // 10 N / 2 kg * 1 s = 5 units per second.
  EXPECT_NEAR(item->rb->velocity().y, 5, 0.3f) << "10 N of thrust on 2 kg for a second";
  prop->Interact();
  Vec2 coasting = item->rb->velocity();
  engine::Quaternion before = prop->screw->localRotation();
  StepSeconds(4.9);
  EXPECT_NEAR(item->rb->velocity().y, coasting.y, 1e-3f);
  EXPECT_TRUE(prop->isStopping);
  EXPECT_NE(prop->screw->localRotation(), before);
  StepSeconds(0.2);
  EXPECT_FALSE(prop->isStopping);
}

TEST_F(DriveItemsTest, AThrusterWithoutThrustStillBurnsAndSounds) {
  engine::Physics2D::gravity = {0, 0};
  PhysicalBehaviour* item = Item(0);
  auto* source = item->GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  auto* flame = GameObject::Create("Flame", item->transform())->AddComponent<engine::ParticleSystem>();
  GameObject* zone = GameObject::Create("Push zone", item->transform());
  // The zone starts inactive, so that finding it active later shows the thruster's work.
  zone->SetActive(false);
  auto* thruster = item->gameObject()->AddComponent<ThrusterBehaviour>();
  thruster->parameters = Param(item);
  thruster->particle = flame;
  thruster->pushTrigger = zone;
  // 4410 samples at 44100 Hz last 0.1 s. After half a second a clip played once would have ended,
  // so a source still playing shows that it loops.
  thruster->workSound = engine::AudioClip::Create("hum", 4410, 1, 44100).value();
  thruster->Interact();
  StepSeconds(0.5);
  EXPECT_EQ(item->rb->velocity(), (Vec2{0, 0}));
  EXPECT_TRUE(flame->isPlaying());
  EXPECT_TRUE(zone->activeSelf());
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->loop);
  thruster->Interact();
  EXPECT_FALSE(zone->activeSelf());
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(DriveItemsTest, AFlyingRocketStopsAcceleratingAtItsTopSpeed) {
  engine::Physics2D::gravity = {0, 0};
  PhysicalBehaviour* item = Item(3000);
  // Without drag the speed stays put once the push ends, which the last check needs.
  item->rb->SetDrag(0);
  auto* rocket = item->gameObject()->AddComponent<FlyingRocketBehaviour>();
  rocket->parameterBehaviour = Param(item);
  rocket->maxSpeed = 20;
  // Gives the body a speed before lighting, so that the reset to zero can be seen.
  item->rb->SetVelocity({0, 5});
  rocket->Interact();
  EXPECT_EQ(item->rb->velocity(), (Vec2{0, 0})) << "lighting it stops the body first";
  StepSeconds(2);
  float speed = item->rb->velocity().magnitude();
  EXPECT_GE(speed, 20);
  // One frame adds 3000 / 2 / 60 = 25. The push stops once the speed has reached 20 and nothing
  // trims the excess, so the result may lie anywhere from 20 to about 45.
  EXPECT_LT(speed, 20 + 3000 / 2.0f / 60 + 0.5f) << "at most one frame's push past the limit";
  EXPECT_GT(item->rb->velocity().x, 0);
  StepSeconds(1);
  EXPECT_NEAR(item->rb->velocity().magnitude(), speed, 1e-3f) << "not slowed down";
}

TEST_F(DriveItemsTest, AGyroscopeHoldsItsAngleMirroredForMirroredBodies) {
  engine::Physics2D::gravity = {0, 0};
  for (float scaleX : {1.0f, -1.0f}) {
    // The sign also moves the second item to x = -5, away from the first.
    PhysicalBehaviour* item = Item(30, {scaleX * 5, 50});
    item->transform()->SetLocalScale({scaleX, 1, 1});
    auto* gyro = item->gameObject()->AddComponent<GyroscopeBehaviour>();
    gyro->parameterBehaviour = Param(item);
    StepSeconds(4);
    // A setting of 30 is held as 30 for a normal body and as -30 for a mirrored one.
    EXPECT_NEAR(WrapAngle(item->rb->rotation()), 30 * scaleX, 1) << "scale " << scaleX;
  }
  PhysicalBehaviour* light = Item(0, {20, 50});
  PhysicalBehaviour* heavy = Item(0, {30, 50});
  light->rb->SetMass(1.5f);
  heavy->rb->SetMass(3);
  auto* a = light->gameObject()->AddComponent<GyroscopeBehaviour>();
  auto* b = heavy->gameObject()->AddComponent<GyroscopeBehaviour>();
  // The factor grows with the square of the mass: 3 kg is twice 1.5 kg, so it is four times as
  // large.
  EXPECT_FLOAT_EQ(b->MassFactor(), 4 * a->MassFactor());
}

TEST_F(DriveItemsTest, ABoatLevelsAndLocksInWaterAndIsFreedOutOfIt) {
  engine::Physics2D::gravity = {0, 0};
  PhysicalBehaviour* hull = SpawnProp({0, 50}, MaterialType::Wood, {4, 1}, "Hull");
  hull->rb->SetMass(50);
  hull->transform()->SetLocalEulerAngles({0, 0, 20});
  hull->rb->SetAngularDrag(3);
  auto* boat = hull->gameObject()->AddComponent<BoatBehaviour>();
  // There is no water here; the flag alone tells the boat that it floats.
  hull->isSumberged = true;
  StepSeconds(5);
  EXPECT_TRUE(boat->isFreezed);
  EXPECT_TRUE(hull->rb->freezeRotation());
  // Rotation is frozen close to level and not necessarily at exactly 0: of the 20 degrees at the
  // start, at most 0.15 may remain.
  EXPECT_LE(std::fabs(WrapAngle(hull->rb->rotation())), 0.15f);
  hull->isSumberged = false;
  StepFrames(1);
  EXPECT_FALSE(boat->isFreezed);
  EXPECT_FALSE(hull->rb->freezeRotation());
}

// A chassis on one motor wheel resting on the floor.
class WheelTest : public DriveItemsTest {
 protected:
  // The parts must line up before the joint is connected: the chassis centre at 1.5 with an anchor
  // of -1 gives 0.5, which is the wheel's centre and also its radius, so the wheel just touches
  // the floor. The joint belongs to the chassis, but the behaviour that drives it sits on the
  // wheel.
  void SetUp() override {
    DriveItemsTest::SetUp();
    chassis = SpawnProp({0, 1.5f}, MaterialType::Metal, {2, 0.5f}, "Chassis");
    chassis->rb->SetMass(4);
    GameObject* wheelObject = GameObject::Create("Wheel");
    wheelObject->transform()->SetPosition({0, 0.5f, 0});
    auto* wheelBody = wheelObject->AddComponent<Rigidbody2D>();
    wheelObject->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
    joint = chassis->gameObject()->AddComponent<engine::WheelJoint2D>();
    joint->SetAnchor({0, -1});
    joint->SetConnectedBody(wheelBody);
    auto* p = wheelObject->AddComponent<ParameterBehaviour>();
    p->hasFloatParameter = true;
    p->_float = 300;
    wheel = wheelObject->AddComponent<WheelBehaviour>();
    wheel->wheelJoint = joint;
    wheel->parameterBehaviour = p;
    // With the setting of 300 this makes the ramp 300 / 100 = 3 s long, up as well as down.
    wheel->acceleration = 100;
  }
  PhysicalBehaviour* chassis = nullptr;
  engine::WheelJoint2D* joint = nullptr;
  WheelBehaviour* wheel = nullptr;
};

// The ramp is caught just before and just after its 3 s, at 2.98 and 3.03. The motor gets the
// negative of currentForce. At zero the motor stays on as a brake until SetBrakes(false) releases
// it.
TEST_F(WheelTest, TheMotorRampsUpToItsParameterAndCoastsDownToZero) {
  wheel->Interact();
  StepSeconds(2.98);
  EXPECT_LT(wheel->currentForce, 300);
  StepSeconds(0.05);
  EXPECT_NEAR(wheel->currentForce, 300, 2);
  EXPECT_NEAR(joint->motor().motorSpeed, -wheel->currentForce, 1e-3f);
  wheel->Interact();
  StepSeconds(3.1);
  EXPECT_EQ(wheel->currentForce, 0);
  EXPECT_TRUE(joint->useMotor()) << "brakes hold the stopped wheel";
  wheel->SetBrakes(false);
  EXPECT_FALSE(joint->useMotor());
}

TEST_F(WheelTest, ReversedAndMirroredWheelsTurnTheOtherWay) {
  // Reverse() has to update the motor without another SetSpeed(), so it needs a force to work
  // from.
  wheel->currentForce = 100;
  wheel->SetSpeed(100);
  EXPECT_EQ(joint->motor().motorSpeed, -100);
  wheel->Reverse();
  EXPECT_EQ(joint->motor().motorSpeed, 100);
  // Back to normal first, so that the next sign change is due to the mirrored scale alone.
  wheel->Reverse();
  wheel->transform()->SetLocalScale({-1, 1, 1});
  wheel->SetSpeed(100);
  EXPECT_EQ(joint->motor().motorSpeed, 100);
  // A negative speed is held at 0 and does not turn the wheel backwards.
  wheel->SetSpeed(-5);
  EXPECT_EQ(wheel->currentForce, 0);
}

// The cargo weighs a hundred times the chassis, enough to reach for the limit. Stiffness goes with
// the square of the frequency, so a limit of the square root of 5, about 2.24 times the base,
// means at most five times the stiffness.
TEST_F(WheelTest, LoadStiffensTheSuspensionWithinItsLimit) {
  StepSeconds(1);
  float base = wheel->_baseFrequency;
  EXPECT_NEAR(joint->suspension().frequency, base, 0.3f * base) << "its own weight is a load of one";
  PhysicalBehaviour* cargo = SpawnProp({0, 2.5f}, MaterialType::Metal, {1.5f, 1}, "Cargo");
  cargo->rb->SetMass(400);
  StepSeconds(3);
  EXPECT_GT(joint->suspension().frequency, 1.8f * base);
  EXPECT_LE(joint->suspension().frequency, std::sqrt(5.0f) * base + 1e-3f);
}

TEST_F(DriveItemsTest, AStabilizerDampsBouncesOnlyOnTheGround) {
  PhysicalBehaviour* grounded = SpawnProp({0, 0.5f});
  PhysicalBehaviour* flying = SpawnProp({5, 30});
  // Lets the lower box settle on the floor. The other falls little more than a unit from height 30
  // and stays well clear of it.
  StepSeconds(0.5);
  for (PhysicalBehaviour* p : {grounded, flying}) p->gameObject()->AddComponent<WheelStabilizer>();
  // Both speeds are overwritten to start the comparison equal. One step of gravity leaves 1 -
  // 0.196 = 0.804; the box in the air must have that, and the one on the ground at least 0.05
  // less.
  grounded->rb->SetVelocity({0, 1});
  flying->rb->SetVelocity({0, 1});
  engine.StepFrame(0.02);
  EXPECT_LT(grounded->rb->velocity().y, 1 - 9.81f * 0.02f - 0.05f);
  EXPECT_NEAR(flying->rb->velocity().y, 1 - 9.81f * 0.02f, 1e-3f);
}

}  // namespace
}  // namespace game
