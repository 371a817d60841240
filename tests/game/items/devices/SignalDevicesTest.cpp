/*
 * Runs a sensor, a hit detector, a repeater, a timer and forward activators in a stepped game
 * world and checks when they give their signal or activate something. The Device helper spawns a
 * block that has its signal source and number parameter in place before the test's own wiring
 * runs. Watch cables the source's output to a listening socket and records the switches with their
 * game time. A test then interacts with the device or hands it a collision, steps time, and reads
 * the recorded switches or the source's isActivated flag. Moments are compared as differences of
 * game time with a tolerance, since they fall on whole frames.
 */
#include <gtest/gtest.h>

#include "engine/object/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/Interactable.h"
#include "game/items/devices/ForwardActivatorBehaviour.h"
#include "game/items/devices/MetalSensor.h"
#include "game/items/devices/PushDetector.h"
#include "game/items/devices/RepeaterBehaviour.h"
#include "game/items/devices/SensorBehaviour.h"
#include "game/items/devices/TimerBehaviour.h"
#include "tests/game/items/devices/LogicFixture.h"

namespace game {
namespace {

using engine::GameObject;

class SignalDevicesTest : public testing::LogicFixture {
 protected:
  // The shared parts are added first and configure runs last, so a test's lambda can fetch
  // ParameterBehaviour and SignalSource with GetComponent. The parameter starts at 1, which the
  // repeater and timer tests use unchanged as one second.
  template <typename T>
  T* Device(const std::function<void(T&)>& configure = {}, engine::Vec2 at = {0, 5}) {
    return SpawnBlock<T>([&](T& device) {
      auto* source = device.gameObject()->template AddComponent<SignalSource>();
      source->physicalBehaviour = device.template GetComponent<PhysicalBehaviour>();
      source->logicComponent = device.template GetComponent<LogicComponentBase>();
      auto* parameter = device.gameObject()->template AddComponent<ParameterBehaviour>();
      parameter->hasFloatParameter = true;
      parameter->_float = 1;
      if (configure) configure(device);
    }, at);
  }

  // Every switch of a device's signal, with its game time.
  std::vector<std::pair<double, bool>>& Watch(engine::Component* device) {
    auto* source = device->GetComponent<SignalSource>();
    // Comes before output() is read, because the cable needs an existing socket to start from.
    source->EnsureOutput();
    LogicSocket* in = MakeHost({6, 8}, "Watcher")->AddSocket({}, LogicSocketType::Bool, SocketDirection::Input);
    Cable(source->output(), in);
    // Drops what an earlier Watch recorded. The caller gets a reference to this same vector, so it
    // keeps filling while the test steps time.
    switches_.clear();
    in->OnValueChanged.Add([this](const LogicValuePtr& v) {
      switches_.push_back({engine::Time::timeAsDouble(), AsNumber(v) != 0});
    });
    return switches_;
  }

  std::vector<std::pair<double, bool>> switches_;
};

// Leads the sensor through metal, metal, wood, nothing, metal and out of reach, and reads the
// source after each change. With the parameter at 10, a body at x = 3 is found and one at x = 30
// is not.
TEST_F(SignalDevicesTest, AMetalSensorJudgesEachNewBodyUnderItsBeamAndGoesOffOnNothing) {
  SensorBehaviour* sensor = Device<SensorBehaviour>([](SensorBehaviour& s) {
    s.parameterBehaviour = s.GetComponent<ParameterBehaviour>();
    s.parameterBehaviour->_float = 10;
    s.signalSource = s.GetComponent<SignalSource>();
    auto* ray = GameObject::Create("Ray", s.transform());
    ray->transform()->SetLocalPosition({0.6f, 0, 0});
    s.rayPoint = ray->transform();
    auto* variant = s.gameObject()->AddComponent<MetalSensor>();
    variant->sensorBehaviour = &s;
    // The sensor finds the body and the variant judges it; the event is the link between them. The
    // method is bound by its name as a string, so renaming ValidateTarget breaks this without a
    // compile error.
    s.onNewTarget.AddPersistent(variant, "ValidateTarget");
  });
  sensor->Interact();
  SignalSource* source = sensor->signalSource.get();
  auto place = [&](MaterialType material) {
    PhysicalBehaviour* prop = SpawnProp({3, 5}, material, {1, 1}, "Target");
    // A static body ignores gravity, so the target stays in the beam while time is stepped.
    prop->rb->SetBodyType(engine::RigidbodyType2D::Static);
    StepSeconds(0.2);
    return prop;
  };
  PhysicalBehaviour* metal = place(MaterialType::Metal);
  EXPECT_TRUE(source->isActivated);
  // The test steps no time between removing one target and placing the next, so the sensor passes
  // from body to body and does not get a spell of empty beam in between.
  engine::Object::Destroy(metal->gameObject());
  PhysicalBehaviour* otherMetal = place(MaterialType::Metal);
  EXPECT_TRUE(source->isActivated) << "metal to metal stays on";
  engine::Object::Destroy(otherMetal->gameObject());
  PhysicalBehaviour* wood = place(MaterialType::Wood);
  EXPECT_FALSE(source->isActivated) << "metal to wood goes off";
  engine::Object::Destroy(wood->gameObject());
  StepSeconds(0.2);
  EXPECT_FALSE(source->isActivated);

  PhysicalBehaviour* again = place(MaterialType::Metal);
  EXPECT_TRUE(source->isActivated);
  // Here the target still exists but has left the beam, unlike the destroyed ones above.
  again->transform()->SetPosition({30, 5, 0});
  StepSeconds(0.2);
  EXPECT_FALSE(source->isActivated) << "off all bodies";
}

TEST_F(SignalDevicesTest, TheDetectorPulsesOnHardHitsOnlyOnceInItsCooldown) {
  PushDetector* detector = Device<PushDetector>([](PushDetector& d) {
    d.parameterBehaviour = d.GetComponent<ParameterBehaviour>();
    d.parameterBehaviour->_float = 5;
    d.signalSource = d.GetComponent<SignalSource>();
    d.checkCollider = d.gameObject()->AddComponent<engine::BoxCollider2D>();
  });
  auto& switches = Watch(detector);
  // Builds the collision by hand and calls the handler directly, so the impulse is an exact number
  // and not the outcome of a simulated impact. With the parameter at 5, an impulse of 2 is too
  // weak and 9 is enough.
  auto hit = [&](float impulse) {
    engine::Collision2D collision;
    collision.otherCollider = detector->checkCollider.get();
    engine::ContactPoint2D point;
    point.normalImpulse = impulse;
    collision.contacts.push_back(point);
    detector->OnCollisionEnter2D(collision);
  };
  hit(2);
  StepSeconds(0.3);
  EXPECT_TRUE(switches.empty()) << "too soft";
  // Counted from this hit, the next comes at 0.3 s and is swallowed, and the last at 0.9 s and
  // counts again.
  hit(9);
  StepSeconds(0.3);
  hit(9);
  StepSeconds(0.6);
  hit(9);
  StepSeconds(0.3);
  int pulses = 0;
  // A pulse records a switch on and a switch off; adding the bool counts just the switches on.
  for (auto& [at, on] : switches) pulses += on;
  EXPECT_EQ(pulses, 2) << "0.3 s apart is one pulse, 0.6 s later another";
}

TEST_F(SignalDevicesTest, ARepeaterPulsesForATickEveryPeriodAndASwitchOffEndsTheLastPulse) {
  RepeaterBehaviour* repeater = Device<RepeaterBehaviour>([](RepeaterBehaviour& r) {
    r.parameterBehaviour = r.GetComponent<ParameterBehaviour>();
    r.signalSource = r.GetComponent<SignalSource>();
  });
  auto& switches = Watch(repeater);
  double start = engine::Time::timeAsDouble();
  repeater->Interact();
  // With a period of 1 s the pulses start at about 1, 2 and 3 s. Switching off at 3.1 s falls
  // inside the third, which must still last its 0.3 s.
  StepSeconds(3.1);
  repeater->Interact();
  // Runs on to 4.6 s, past the moment of a fourth pulse, so exactly six switches also proves that
  // none came after the switch-off.
  StepSeconds(1.5);
  ASSERT_EQ(switches.size(), 6u);
  for (size_t i = 0; i < 6; i += 2) {
    EXPECT_TRUE(switches[i].second);
    // The index steps by two and i / 2 is an integer division, so i = 0, 2, 4 expects 1, 2 and 3 s
    // after the start.
    EXPECT_NEAR(switches[i].first - start, 1.0 + i / 2, 0.05);
    EXPECT_FALSE(switches[i + 1].second);
    EXPECT_NEAR(switches[i + 1].first - switches[i].first, 0.3, 0.05);
  }
}

TEST_F(SignalDevicesTest, ATimerIgnoresActivationWhileCountingAndPulsesOnceAtTheEnd) {
  TimerBehaviour* timer = Device<TimerBehaviour>([](TimerBehaviour& t) {
    t.parameterBehaviour = t.GetComponent<ParameterBehaviour>();
    t.signalSource = t.GetComponent<SignalSource>();
    auto* bar = GameObject::Create("Bar", t.transform());
    bar->AddComponent<engine::SpriteRenderer>();
    t.sliderObject = bar;
  });
  auto& switches = Watch(timer);
  double start = engine::Time::timeAsDouble();
  timer->Interact();
  StepSeconds(0.5);
  EXPECT_NEAR(timer->sliderObject->transform()->localScale().x, 0.5f, 0.05f);
  // Activated again halfway. Had this restarted the count, the pulse would come at 1.5 s and the
  // list would still be empty at 1.1 s, when it is checked.
  timer->Interact();
  StepSeconds(0.6);
  ASSERT_FALSE(switches.empty());
  EXPECT_TRUE(switches[0].second);
  EXPECT_NEAR(switches[0].first - start, 1.0, 0.05) << "the second activation changed nothing";
  StepSeconds(0.6);
  EXPECT_EQ(timer->sliderObject->transform()->localScale().x, 0) << "faded and hidden again";
  // The bar is hidden by its zero width, while its alpha is back at 1, so the next count starts
  // with an opaque bar.
  EXPECT_EQ(timer->sliderObject->GetComponent<engine::SpriteRenderer>()->color.a, 1);
}

TEST_F(SignalDevicesTest, AnActivatorActivatesTheItemInItsBeamButNeverAnotherActivator) {
  // Both activators get a collider and an Interactable, so the second one has what a target needs
  // and is passed over for being an activator.
  auto make = [&](engine::Vec2 at) {
    return SpawnBlock<ForwardActivatorBehaviour>([](ForwardActivatorBehaviour& a) {
      auto* parameter = a.gameObject()->AddComponent<ParameterBehaviour>();
      parameter->hasFloatParameter = true;
      parameter->_float = 5;
      a.parameterBehaviour = parameter;
      auto* ray = GameObject::Create("Ray", a.transform());
      ray->transform()->SetLocalPosition({0.6f, 0, 0});
      a.rayPoint = ray->transform();
      a.gameObject()->AddComponent<engine::BoxCollider2D>();
      a.gameObject()->AddComponent<Interactable>();
    }, at);
  };
  ForwardActivatorBehaviour* first = make({0, 5});
  ForwardActivatorBehaviour* second = make({2.5f, 5});
  int secondActivated = 0;
  second->GetComponent<Interactable>()->onInteract.AddListener([&] { ++secondActivated; });
  StepFrames(2);
  first->Interact();
  EXPECT_EQ(secondActivated, 0);

  engine::Object::Destroy(second->gameObject());
  // The lamp takes the exact place of the second activator. Its single activation shows that the
  // beam does reach that spot, so the zero above was a refusal and not a miss.
  PhysicalBehaviour* lamp = SpawnProp({2.5f, 5}, MaterialType::Metal, {1, 1}, "Lamp");
  lamp->rb->SetBodyType(engine::RigidbodyType2D::Static);
  int lampActivated = 0;
  lamp->gameObject()->AddComponent<Interactable>()->onInteract.AddListener([&] { ++lampActivated; });
  StepFrames(2);
  first->Interact();
  EXPECT_EQ(lampActivated, 1);
}

}  // namespace
}  // namespace game
