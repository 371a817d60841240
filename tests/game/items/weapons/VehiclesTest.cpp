/*
 * Runs cars, a tank and a layered bus through simulated seconds and checks their state at chosen
 * moments. Car builds a hull held in place with a row of motorised wheels, and the tests toggle it
 * with Interact and read speed, sound or damage state after stepping time. The bus test works on
 * context menu entries instead, invoking one and reading the rebuilt list. Many waits are picked
 * to fall just before or just after an expected change, so altering one can void the check that
 * follows it.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "game/items/weapons/CarBehaviour.h"
#include "game/items/weapons/TankBehaviour.h"
#include "game/items/weapons/TransportLayerSystem.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec2;

class VehiclesTest : public testing::SandboxFixture {
 protected:
  // A 3 x 1 body over `count` wheels on wheel joints, lifted clear of the floor.
  CarBehaviour* Car(int count, float xScale = 1) {
    PhysicalBehaviour* hull = SpawnProp({0, 10}, MaterialType::Metal, {3, 1}, "Car");
    hull->transform()->SetLocalScale({xScale, 1, 1});
    // A kinematic hull is not pushed about by gravity or by its wheels, so only the motor values
    // change.
    hull->rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
    auto* car = hull->gameObject()->AddComponent<CarBehaviour>();
    for (int i = 0; i < count; ++i) {
      GameObject* wheel = GameObject::Create("Wheel", hull->transform());
      // Spreads the wheels evenly from -1.2 to 1.2: four wheels land at -1.2, -0.4, 0.4 and 1.2.
      // The max keeps a single wheel from dividing by zero.
      wheel->transform()->SetLocalPosition({-1.2f + 2.4f * static_cast<float>(i) / std::max(1, count - 1), -0.7f, 0});
      auto* rb = wheel->AddComponent<engine::Rigidbody2D>();
      wheel->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
      auto* joint = hull->gameObject()->AddComponent<engine::WheelJoint2D>();
      joint->SetConnectedBody(rb);
      joint->SetUseMotor(true);
      car->wheels.push_back(joint);
    }
    return car;
  }
  // The last wheel takes the last step of the frame.
  static float MotorSpeed(CarBehaviour* car) { return car->wheels.back()->motor().motorSpeed; }
  // Makes a one-channel clip at 8000 samples a second, so its length equals the argument: 0.1 s
  // gives 800 samples.
  static engine::AudioClip::Ptr Clip(float seconds) {
    return *engine::AudioClip::Create("clip", static_cast<int>(seconds * 8000), 1, 8000);
  }
};

// Each wheel adds 15 to the speed per second, so after one second four wheels reach 60 and two
// reach 30.
TEST_F(VehiclesTest, MotorsRampOncePerWheelAndBrakeHalfAgainAsFast) {
  CarBehaviour* four = Car(4);
  CarBehaviour* two = Car(2, -1);
  GameObject* light = GameObject::Create("Brake light");
  light->SetActive(false);
  four->brakeLight = light;
  four->Interact();
  two->Interact();
  StepSeconds(1);
  EXPECT_NEAR(four->currentSpeed, 60, 1.5f);
  EXPECT_NEAR(two->currentSpeed, 30, 1.5f);
  EXPECT_NEAR(MotorSpeed(four), -four->currentSpeed, 1e-3f);
  EXPECT_NEAR(MotorSpeed(two), two->currentSpeed, 1e-3f) << "a mirrored car turns its motors the other way";
  // At 8.5 s four wheels would be at 510 and are held at 500, while two wheels are only near 255.
  StepSeconds(7.5);
  EXPECT_EQ(four->currentSpeed, 500);
  EXPECT_FALSE(four->isAcceleration);
  EXPECT_LT(two->currentSpeed, 500);
  four->Interact();
  StepSeconds(1);
  EXPECT_NEAR(four->currentSpeed, 500 - 4 * 22.5f, 2) << "1.5 times the ramp, per wheel";
  EXPECT_TRUE(light->activeSelf());
  // Braking takes 90 per second from four wheels, so the remaining 410 or so lasts about 4.56 s.
  // This wait ends just after standstill, while the light is still on.
  StepSeconds(4.6);
  EXPECT_EQ(four->currentSpeed, 0);
  EXPECT_TRUE(light->activeSelf());
  StepSeconds(0.6);
  EXPECT_FALSE(light->activeSelf()) << "off half a second after standstill";
}

TEST_F(VehiclesTest, AQuickSwitchNeverLeavesAnOldIdleShutdownPending) {
  CarBehaviour* car = Car(2);
  car->gameObject()->AddComponent<engine::AudioSource>();
  car->audioSource = car->GetComponent<engine::AudioSource>();
  car->useUpgradedSound = true;
  car->poweredEngineStop = Clip(0.1f);
  car->idleRev = Clip(0.1f);
  car->idleLoop = Clip(1);
  car->workSound = Clip(1);
  car->timeToTurnEngine = 2;
  car->Interact();
  StepSeconds(0.5);
  car->Interact();  // off: idles from 0.6 s, would stop at 2.6 s
  StepSeconds(0.5);
  EXPECT_TRUE(car->isPoweredEngineLoop);
  car->Interact();  // on again: revs from idle
  EXPECT_FALSE(car->isPoweredEngineLoop);
  StepSeconds(0.5);
  car->Interact();  // off at 1.5 s: idles from 1.6 s until 3.6 s
  // The clock now reads 2.8 s, after the first shutdown's 2.6 s but before the second's 3.6 s, so
  // a timer left over from the first would show here.
  StepSeconds(1.3);
  EXPECT_TRUE(car->isPoweredEngineLoop) << "the first shutdown was cancelled";
  StepSeconds(1.0);
  EXPECT_FALSE(car->isPoweredEngineLoop);
}

TEST_F(VehiclesTest, ATankDestroyedAtItsCreationKeepsItsTurretButLosesEngineAndGun) {
  CarBehaviour* car = Car(2);
  auto* tank = car->gameObject()->AddComponent<TankBehaviour>();
  tank->carBehaviour = car;
  tank->physicalBehaviour = car->GetComponent<PhysicalBehaviour>();
  car->gameObject()->AddComponent<engine::AudioSource>();
  tank->tankGun = car->gameObject()->AddComponent<RocketLauncherBehaviour>();
  GameObject* turret = GameObject::Create("Turret");
  turret->transform()->SetPosition({0, 11, 0});
  auto* turretBody = turret->AddComponent<engine::Rigidbody2D>();
  auto* hinge = car->gameObject()->AddComponent<engine::HingeJoint2D>();
  hinge->SetConnectedBody(turretBody);
  tank->turretJoint = hinge;
  tank->turretRigidbody = turretBody;
  car->Interact();
  // The tank is destroyed before a single frame has run since it was built, with its engine just
  // switched on.
  tank->Detonate();
  StepSeconds(1);
  EXPECT_TRUE(tank->turretJoint);
  EXPECT_TRUE(car->isBroken);
  EXPECT_FALSE(car->isEnabled);
  EXPECT_FALSE(tank->tankGun->canShoot);
  car->Interact();
  EXPECT_FALSE(car->isEnabled) << "a broken engine stays off";
}

TEST_F(VehiclesTest, DeckEntriesOfferEveryOtherDeckInReverseOrderWithoutDuplicates) {
  PhysicalBehaviour* bus = SpawnProp({0, 3}, MaterialType::Metal, {3, 2}, "Bus");
  auto* decks = bus->gameObject()->AddComponent<TransportLayerSystem>();
  decks->physicalBehaviours = {bus};
  int raised = -1;
  for (const char* name : {"Lower", "Upper", "Roof"}) {
    TransportLayerSystem::TransportLayer layer;
    layer.layerName = name;
    int index = static_cast<int>(decks->transportLayers.size());
    // The index is captured by value so each listener keeps its own number, while raised is shared
    // and ends up holding the layer last set.
    layer.OnLayerSet.AddListener([&raised, index] { raised = index; });
    decks->transportLayers.push_back(std::move(layer));
  }
  // Counts the buttons the bus already had. The deck entries go in front of them, so texts reads
  // the list only up to that tail.
  size_t own = bus->contextButtons.size();
  StepFrames(1);
  auto texts = [&] {
    std::vector<std::string> out;
    for (size_t i = 0; i + own < bus->contextButtons.size(); ++i) out.push_back(bus->contextButtons[i].buttonText);
    return out;
  };
  EXPECT_EQ(texts(), (std::vector<std::string>{"Set Roof", "Set Upper"}));
  EXPECT_TRUE(bus->contextButtons[0].createBorder);
  EXPECT_FALSE(bus->contextButtons[1].createBorder);
  // Choosing Roof rebuilds the deck entries instead of adding to them: Roof drops out, Lower comes
  // in, and the count stays at two.
  bus->contextButtons[0].onClick.Invoke();
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(decks->currentLayer, 2);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Set Upper", "Set Lower"}));
  EXPECT_EQ(decks->buttonsCount, 2);
}

}  // namespace
}  // namespace game
