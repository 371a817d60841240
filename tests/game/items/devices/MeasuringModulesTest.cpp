/*
 * Puts measuring blocks on socket hosts and checks that the text they show and the number they
 * send agree. SpawnBlock wires each block to its host before it wakes, the test places or moves
 * the thing being measured, and a few frames later the reading is taken from the block's output
 * socket. The chosen inputs sit on the edges: rounding ties, the half-turn limit, a speed beyond
 * the dial and a target out of range.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/items/devices/Altimeter.h"
#include "game/items/devices/AngleModule.h"
#include "game/items/devices/DistanceMeterBehaviour.h"
#include "game/items/devices/Speedometer.h"
#include "tests/game/items/devices/LogicFixture.h"

namespace game {
namespace {

class MeasuringModulesTest : public testing::LogicFixture {
 protected:
  static float Value(LogicSocket* socket) { return AsNumber(socket->CurrentValue); }

  engine::Text* Label(engine::Component* owner) {
    return engine::GameObject::Create("Text", owner->transform())->AddComponent<engine::Text>();
  }
};

TEST_F(MeasuringModulesTest, TheAltimeterRoundsHalvesToEvenAboveTheGroundLine) {
  globalVars->groundLevel = 0;
  // Both ties are needed to pin the rule: rounding halves up would turn 2.5 into 3, and cutting
  // off the fraction would turn 3.5 into 3.
  for (auto [y, shown] : {std::pair{2.5f, 2.0f}, {3.5f, 4.0f}}) {
    auto* target = engine::GameObject::Create("Target");
    target->transform()->SetPosition({0, y, 0});
    Altimeter* meter = SpawnBlock<Altimeter>([&](Altimeter& a) { a.target = target->transform(); });
    meter->altitudeText = Label(meter);
    StepFrames(2);
    EXPECT_EQ(Value(meter->output.get()), shown) << y;
    EXPECT_EQ(meter->altitudeText->text, std::to_string(static_cast<int>(shown)) + " m");
    EXPECT_EQ(meter->needleAngle, 0) << "the needle starts still";
  }
}

TEST_F(MeasuringModulesTest, TheAngleModuleSendsItsRotationWithinAHalfTurnEachWay) {
  struct Case {
    float rotation;
    // The range excludes -180 and includes 180, so both half turns send 180. 270 becomes 270 - 360
    // = -90, and 45.5 goes to the even 46.
    int sent;
  } cases[] = {{270, -90}, {180, 180}, {-180, 180}, {45.5f, 46}, {-30, -30}};
  for (const Case& c : cases) EXPECT_EQ(AngleModule::WrapAngle(c.rotation), c.sent) << c.rotation;
  // The target is set on the template, yet the copy is the one turned below, so the copy has to
  // measure its own transform.
  AngleModule* module = SpawnBlock<AngleModule>([](AngleModule& m) { m.target = m.transform(); });
  module->transform()->SetEulerAngles({0, 0, 270});
  StepFrames(2);
  EXPECT_EQ(Value(module->output.get()), -90);
}

TEST_F(MeasuringModulesTest, ASpeedometerPastItsTopSpeedPinsItsNeedle) {
  Speedometer* meter = SpawnBlock<Speedometer>();
  auto* body = engine::GameObject::Create("Fast")->AddComponent<engine::Rigidbody2D>();
  body->SetGravityScale(0);
  // The speed is the length of the vector: the root of 150² + 200² is 250. Gravity is off so that
  // the frame does not change it.
  body->SetVelocity({150, 200});
  meter->target = body;
  meter->speedText = Label(meter);
  meter->needle = engine::GameObject::Create("Needle", meter->transform())->transform();
  StepFrames(1);
  EXPECT_EQ(meter->speedText->text, "250 km/h");
  EXPECT_EQ(Value(meter->output.get()), 250);
  // The needle stops at -135 degrees, which the angle getter reports as 225.
  EXPECT_NEAR(meter->needle->localEulerAngles().z, 360 - 135, 1e-3);
}

TEST_F(MeasuringModulesTest, ARangeFinderShowsTheWholeDistanceOrTooFarWithItsRange) {
  DistanceMeterBehaviour* meter = SpawnBlock<DistanceMeterBehaviour>([](DistanceMeterBehaviour& d) {
    d.logicComponent = d.GetComponent<LogicComponentBase>();
    auto* parameter = d.gameObject()->AddComponent<ParameterBehaviour>();
    parameter->hasFloatParameter = true;
    parameter->_float = 10;
    d.parameterBehaviour = parameter;
    auto* ray = engine::GameObject::Create("Ray", d.transform());
    // The beam starts 0.6 right of the block. The wall added later is centred at 4.5 and 1 wide,
    // so its face is at 4.0 and the distance 3.4 is shown as 3.
    ray->transform()->SetLocalPosition({0.6f, 0, 0});
    d.rayPoint = ray->transform();
    d.distanceText = engine::GameObject::Create("Text", d.transform())->AddComponent<engine::Text>();
    d.lineRenderer = d.gameObject()->AddComponent<engine::LineRenderer>();
  }, {0, 5});
  meter->Interact();
  StepFrames(3);
  EXPECT_EQ(meter->distanceText->text, "Too Far");
  EXPECT_EQ(Value(meter->output.get()), 10);
  PhysicalBehaviour* wall = SpawnProp({4.5f, 5}, MaterialType::Metal, {1, 4}, "Wall");
  // A static wall stays in the beam instead of falling out of it during the frames.
  wall->rb->SetBodyType(engine::RigidbodyType2D::Static);
  StepFrames(3);
  EXPECT_EQ(meter->distanceText->text, "3 m") << "the wall's face is 3.4 from the beam's start";
  EXPECT_EQ(Value(meter->output.get()), 3);
  meter->Interact();
  // The wall is now beyond the range of 10, so a meter still switched on would send 10 again.
  wall->transform()->SetPosition({20, 5, 0});
  StepFrames(3);
  EXPECT_EQ(Value(meter->output.get()), 3) << "off, it keeps the last value sent";
}

}  // namespace
}  // namespace game
