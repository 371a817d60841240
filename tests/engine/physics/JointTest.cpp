/*
 * Builds small scenes around the engine's 2D joints, runs them for a set number of steps, and
 * compares poses, angles, speeds and break reports with values worked out beforehand. Joints are
 * added first and configured through their setters afterwards, so the tests also cover changes to
 * a joint that already exists. A step lasts 0.02 s, so 50 of them make one second; angles are in
 * degrees, and clockwise is negative. Breaks are heard by behaviours on the joint's own object:
 * BreakListener counts them there, while BreakLog adds names to the shared g_breaks list, which
 * must point at a live vector before a joint can break.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/object/Templates.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/SliderJoint2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/physics/TargetJoint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelJoint2D.h"

using namespace engine;
using engine::testing::PhysicsTest;

namespace {
using JointTest = PhysicsTest;

// Sits on the same object as the joint. It keeps the last joint only for comparing pointers,
// because a broken joint is destroyed and must not be used through it.
class BreakListener : public Behaviour {
 public:
  int breaks = 0;
  Joint2D* last = nullptr;
  void OnJointBreak2D(Joint2D* j) override {
    ++breaks;
    last = j;
  }
};

// A bar pinned to the world at its left end, so gravity swings it down.
HingeJoint2D* PinnedBar(GameObject*& bar) {
  bar = PhysicsTest::Box("bar", {1, 0}, {2, 0.2f});
  auto* hinge = bar->AddComponent<HingeJoint2D>();
  // The bar is 2 long and centred on (1, 0), so the local point (-1, 0) is its left end and lies
  // at the world origin. Tests measure the pin's drift from there.
  hinge->SetAnchor({-1, 0});
  return hinge;
}
}  // namespace

TEST_F(JointTest, HingeToTheWorldKeepsTheAnchorAndMeasuresAngleAndSpeed) {
  GameObject* bar;
  HingeJoint2D* hinge = PinnedBar(bar);
  ASSERT_NE(hinge->joint(), nullptr);
  EXPECT_EQ(hinge->connectedAnchor(), Vec2(0, 0)) << "auto-configured to the anchor's world point";
  // A uniform bar of length 2 pinned at one end starts to turn at about 3g/4, or 7.4 rad/s². In
  // 0.2 s that makes 8 to 9 degrees, clear of the 5 asked for below.
  Steps(10);
  Vec2 pin = bar->transform()->TransformPoint(Vec2{-1, 0});
  EXPECT_NEAR(pin.magnitude(), 0.0f, 0.01f);
  EXPECT_LT(hinge->jointAngle(), -5.0f) << "swinging clockwise under gravity";
  EXPECT_LT(hinge->jointSpeed(), 0.0f);
  EXPECT_GT(hinge->reactionForce().magnitude(), 0.0f);
}

// A scene left for another empties the world, and the next body starts a fresh one: what
// is built then must pin to the new world's ground and touch the new world's floor.
TEST_F(JointTest, AWorldEmptiedAndFilledAgainPinsAndTouches) {
  GameObject* first = Floor();
  GameObject* box = Box("box", {0, 1}, {1, 1});
  Steps(5);
  // With the floor gone as well, no body or collider of this scene is left, which is what empties
  // the world before the new floor is made.
  Object::DestroyImmediate(box);
  Object::DestroyImmediate(first);
  Box("new floor", {6, -0.5f}, {4, 1}, false);  // clear of the bar's swing
  GameObject* bar;
  HingeJoint2D* hinge = PinnedBar(bar);
  GameObject* faller = Box("faller", {6, 2}, {1, 1});
  // Two seconds are ample for the faller to drop 1.5 and settle. The new floor's top is at y = 0,
  // so a box of height 1 rests with its centre at 0.5.
  Steps(100);
  ASSERT_NE(hinge->joint(), nullptr);
  EXPECT_NEAR(bar->transform()->TransformPoint(Vec2{-1, 0}).magnitude(), 0.0f, 0.01f) << "still on its pin";
  EXPECT_NEAR(faller->transform()->position().y, 0.5f, 0.05f) << "resting on the new floor";
}

TEST_F(JointTest, HingeLimitsGivenBackwardsStillHold) {
  GameObject* bar;
  HingeJoint2D* hinge = PinnedBar(bar);
  // The larger angle comes first. Gravity turns the bar towards negative angles, so it must stop
  // at -30 even though that value stands in the upper limit's place.
  hinge->SetLimits({20.0f, -30.0f});
  hinge->SetUseLimits(true);
  Steps(100);
  EXPECT_GT(hinge->jointAngle(), -31.0f);
  EXPECT_NEAR(hinge->jointAngle(), -30.0f, 1.5f) << "rests on the lower limit";
}

TEST_F(JointTest, HingeMotorTurnsAtItsSpeed) {
  // Without gravity the motor has no weight to lift, so the speed stays even and one second at 90
  // degrees a second gives an angle of 90.
  Physics2D::gravity = {0, 0};
  GameObject* bar;
  HingeJoint2D* hinge = PinnedBar(bar);
  hinge->SetMotor({90.0f, 1000.0f});
  hinge->SetUseMotor(true);
  Steps(50);
  EXPECT_NEAR(hinge->jointSpeed(), 90.0f, 0.5f);
  EXPECT_NEAR(hinge->jointAngle(), 90.0f, 3.0f);
}

TEST_F(JointTest, FixedJointBreaksUnderLoadAndReportsOnce) {
  GameObject* anchor = Box("anchor", {0, 5}, {1, 1});
  // Box is left to add a Rigidbody2D, which is then made static: a box made with dynamic false
  // would have no body for the weld to connect to.
  anchor->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  GameObject* load = Box("load", {0, 4}, {1, 1});
  auto* heard = load->AddComponent<BreakListener>();
  auto* weld = load->AddComponent<FixedJoint2D>();
  weld->SetConnectedBody(anchor->GetComponent<Rigidbody2D>());
  weld->SetBreakForce(50.0f);
  Steps(10);
  EXPECT_EQ(heard->breaks, 0) << "1 kg weighs about 10 N";
  EXPECT_NEAR(load->transform()->position().y, 4.0f, 0.01f);
  // Ten times the mass brings the weight to about 98 N, past the limit of 50 N, with the joint
  // itself left untouched.
  load->GetComponent<Rigidbody2D>()->SetMass(10.0f);
  Steps(2);
  EXPECT_EQ(heard->breaks, 1);
  EXPECT_EQ(heard->last, weld);
  // These steps show that the break is not reported again, and 0.4 s of free fall drops the load
  // by about 0.8, from 4 to below 3.5.
  Steps(20);
  EXPECT_EQ(heard->breaks, 1);
  EXPECT_EQ(load->GetComponent<FixedJoint2D>(), nullptr) << "the broken joint is destroyed";
  EXPECT_LT(load->transform()->position().y, 3.5f) << "falls free";
}

namespace {
// A 10 kg load welded under a static anchor: its weight of about 100 N breaks any limit
// below that.
std::vector<std::string>* g_breaks = nullptr;
class BreakLog : public Behaviour {
 public:
  // Records the name rather than a pointer, so the entry can still be compared once the joint or
  // its object is gone.
  void OnJointBreak2D(Joint2D*) override { g_breaks->push_back(gameObject()->name); }
};

// Returns the weld with no limit set, so it holds until a test gives it one. Pairs hung in one
// world need different x values, more than 1 apart, to keep clear of each other.
FixedJoint2D* HangLoad(const std::string& name, float x) {
  GameObject* anchor = PhysicsTest::Box(name + " anchor", {x, 5}, {1, 1});
  anchor->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  GameObject* load = PhysicsTest::Box(name, {x, 4}, {1, 1});
  load->GetComponent<Rigidbody2D>()->SetMass(10.0f);
  load->AddComponent<BreakLog>();
  auto* weld = load->AddComponent<FixedJoint2D>();
  weld->SetConnectedBody(anchor->GetComponent<Rigidbody2D>());
  return weld;
}
}  // namespace

// However a joint comes to have a limit after it was made, the check after the step sees it.
TEST(JointBreakLimits, AJointThatGainsALimitLaterStillBreaks) {
  struct Case {
    std::string name;
    // Gives the load's unbreakable joint a limit it is over; returns the object to watch.
    std::function<std::string(FixedJoint2D* weld, std::function<void(int)> steps)> change;
  };
  const Case cases[] = {
      {"a force limit set after some steps",
       [](FixedJoint2D* weld, auto steps) {
         steps(3);
         weld->SetBreakForce(50.0f);
         return weld->gameObject()->name;
       }},
      {"a torque limit set after some steps",
       [](FixedJoint2D* weld, auto steps) {
         steps(3);
         // With the force limit infinite, the load's weight cannot break the weld and only torque
         // can.
         weld->SetBreakForce(std::numeric_limits<float>::infinity());
         weld->SetBreakTorque(0.0f);
         // The load hangs straight below its anchor and hardly twists the weld by itself; this
         // impulse supplies the torque that goes over the limit of 0.
         weld->attachedRigidbody()->AddTorque(100.0f, ForceMode2D::Impulse);
         return weld->gameObject()->name;
       }},
      {"limited, unlimited over some steps, then limited again",
       [](FixedJoint2D* weld, auto steps) {
         // 500 N is well above the load's 98 N, so the joint is limited but holds. Only the last
         // limit, 50 N, is one the load exceeds.
         weld->SetBreakForce(500.0f);
         steps(2);
         weld->SetBreakForce(std::numeric_limits<float>::infinity());
         steps(2);
         weld->SetBreakForce(50.0f);
         return weld->gameObject()->name;
       }},
      {"a copy of a limited joint's object, loaded once made",
       [](FixedJoint2D* weld, auto steps) {
         GameObject* original = weld->gameObject();
         // At 1 kg the load pulls with about 10 N, so the original survives its limit of 50 N and
         // is copied with its joint whole.
         original->GetComponent<Rigidbody2D>()->SetMass(1.0f);
         weld->SetBreakForce(50.0f);
         steps(2);
         GameObject* copy = Instantiate(original, Vec3{0, 4, 0}, Quaternion::identity());
         copy->name = "copy";
         // Frees the spot under the anchor for the copy and leaves only the copy to be heard. The
         // weld passed in goes with the original, so it must not be used after this.
         Object::DestroyImmediate(original);
         copy->GetComponent<Rigidbody2D>()->SetMass(10.0f);
         return std::string("copy");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets its own engine, so no bodies or joints carry over from the case before.
    TestEngine engine;
    Physics2D::ResetSettings();
    std::vector<std::string> breaks;
    g_breaks = &breaks;
    FixedJoint2D* weld = HangLoad("load", 0);
    auto steps = [&](int n) { engine.StepFrames(n, 0.02); };
    std::string watched = c.change(weld, steps);
    steps(2);
    // Comparing the whole list also catches a second report or one from another object.
    EXPECT_EQ(breaks, std::vector<std::string>{watched});
    g_breaks = nullptr;
  }
  // This is a plain TEST without the fixture's destructor, so it restores the default settings
  // itself.
  Physics2D::ResetSettings();
}

// Joints that break in one step are heard in the order they were made, whatever the order
// their limits were set in.
TEST_F(JointTest, JointsBrokenInOneStepAreHeardInTheOrderMade) {
  std::vector<std::string> breaks;
  g_breaks = &breaks;
  FixedJoint2D* first = HangLoad("first", 0);
  FixedJoint2D* second = HangLoad("second", 3);
  FixedJoint2D* third = HangLoad("third", 6);
  Steps(2);
  // The limits are set third, first, second, which differs from the order of making, so a check
  // that followed the order of the setters would fail here. The single step below makes all three
  // break together.
  third->SetBreakForce(50.0f);
  first->SetBreakForce(50.0f);
  second->SetBreakForce(50.0f);
  Steps(1);
  EXPECT_EQ(breaks, (std::vector<std::string>{"first", "second", "third"}));
  g_breaks = nullptr;
}

TEST_F(JointTest, BreakTorqueBreaksATwistedJoint) {
  Physics2D::gravity = {0, 0};
  GameObject* bar;
  HingeJoint2D* hinge = PinnedBar(bar);
  // A free hinge would simply spin under the torque. The narrow limits stop the bar after one
  // degree, and holding it there loads the joint beyond its torque limit of 5.
  hinge->SetLimits({-1, 1});
  hinge->SetUseLimits(true);
  hinge->SetBreakTorque(5.0f);
  auto* heard = bar->AddComponent<BreakListener>();
  bar->GetComponent<Rigidbody2D>()->AddTorque(100.0f);
  Steps(3);
  EXPECT_EQ(heard->breaks, 1);
}

// Torn by code, even one that no load could break: it lets go at once and is heard as a break.
TEST_F(JointTest, BreakTearsAnUnbreakableJointAndReportsOnce) {
  GameObject* bar;
  HingeJoint2D* hinge = PinnedBar(bar);
  auto* heard = bar->AddComponent<BreakListener>();
  Steps(5);
  hinge->Break();
  // The second call must find the joint object still there and add no second report, so Break
  // cannot destroy the component before it returns.
  hinge->Break();
  float before = bar->transform()->position().y;
  Steps(20);
  EXPECT_EQ(heard->breaks, 1);
  EXPECT_EQ(heard->last, hinge);
  EXPECT_EQ(bar->GetComponent<HingeJoint2D>(), nullptr) << "the torn joint is destroyed";
  EXPECT_LT(bar->transform()->position().y, before - 0.3f) << "falls free";
}

TEST_F(JointTest, SliderMovesAlongItsAngleWithinLimits) {
  GameObject* box = Box("slider", {0, 0}, {1, 1});
  auto* slider = box->AddComponent<SliderJoint2D>();
  // At 90 degrees the slider's axis points straight up, so gravity moves the box along it to the
  // lower limit at -2 while x stays put.
  slider->SetAngle(90.0f);
  slider->SetLimits({-2.0f, 0.0f});
  slider->SetUseLimits(true);
  Steps(60);
  EXPECT_NEAR(box->transform()->position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(box->transform()->position().y, -2.0f, 0.02f);
  EXPECT_NEAR(slider->jointTranslation(), -2.0f, 0.02f);
  slider->SetMotor({1.0f, 1000.0f});
  slider->SetUseMotor(true);
  // Half a second at speed 1 lifts the box from -2 to about -1.5. That is short of the upper limit
  // at 0, where the speed would drop to nothing.
  Steps(25);
  EXPECT_NEAR(slider->jointSpeed(), 1.0f, 0.05f);
}

TEST_F(JointTest, DistanceRopeAndSpringKeepTheirLengths) {
  GameObject* rigid = Box("rigid", {3, 0}, {0.2f, 0.2f});
  rigid->AddComponent<DistanceJoint2D>();  // to the world point under it: distance 0
  GameObject* rope = Box("rope", {0, 0}, {0.2f, 0.2f});
  auto* r = rope->AddComponent<DistanceJoint2D>();
  // The box sits at the origin, so moving the connected anchor has to measure the distance again,
  // as 2.
  r->SetConnectedAnchor({0, 2});
  r->SetMaxDistanceOnly(true);
  EXPECT_NEAR(r->distance(), 2.0f, 1e-4f) << "auto distance measured when made";
  GameObject* spring = Box("spring", {-3, 0}, {0.2f, 0.2f});
  auto* s = spring->AddComponent<SpringJoint2D>();
  s->SetConnectedAnchor({-3, 1});
  s->SetFrequency(2.0f);
  s->SetDampingRatio(1.0f);
  // Three seconds let the critically damped spring come to rest; the check below is for a settled
  // length, not a moving one.
  Steps(150);
  EXPECT_NEAR((rope->transform()->position() - Vec3(0, 2, 0)).magnitude(), 2.0f, 0.02f);
  // A spring hangs below its rest length: k = m (2 pi f)^2, stretch = m g / k.
  float stretch = 9.81f / std::pow(2.0f * Mathf::PI * 2.0f, 2.0f);
  // With a mass of 1 and 2 Hz, k is about 158 and the stretch 0.062, so the box hangs about 1.062
  // below its anchor at y = 1.
  EXPECT_NEAR(1.0f - spring->transform()->position().y, 1.0f + stretch, 0.02f);
  EXPECT_NEAR(rigid->transform()->position().y, 0.0f, 0.01f);
}

TEST_F(JointTest, TargetJointPullsTowardsItsTarget) {
  Physics2D::gravity = {0, 0};
  GameObject* box = Box("dragged", {0, 0}, {1, 1});
  auto* t = box->AddComponent<TargetJoint2D>();
  t->SetTarget({3, 1});
  Steps(100);
  EXPECT_NEAR(box->transform()->position().x, 3.0f, 0.05f);
  EXPECT_NEAR(box->transform()->position().y, 1.0f, 0.05f);
}

TEST_F(JointTest, WheelMotorDrivesTheWheelOnItsSuspension) {
  Physics2D::gravity = {0, 0};
  GameObject* chassis = Box("chassis", {0, 1}, {2, 0.5f});
  // A static chassis takes the motor's reaction without turning, so the whole relative speed shows
  // up in the wheel.
  chassis->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  GameObject* wheel = GameObject::Create("wheel");
  wheel->transform()->SetPosition({0, 0});
  wheel->AddComponent<Rigidbody2D>();
  wheel->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
  auto* w = chassis->AddComponent<WheelJoint2D>();
  // From the chassis at (0, 1) this anchor falls on (0, 0), the wheel's centre. The wheel touches
  // nothing, so it spins in place and its x must not change.
  w->SetAnchor({0, -1});
  w->SetConnectedBody(wheel->GetComponent<Rigidbody2D>());
  w->SetMotor({-180.0f, 1000.0f});
  w->SetUseMotor(true);
  Steps(50);
  EXPECT_NEAR(w->jointSpeed(), -180.0f, 2.0f);
  EXPECT_NEAR(wheel->transform()->position().x, 0.0f, 0.01f);
}

TEST_F(JointTest, JointComesBackWithItsBodyAndConnectsAtRunTime) {
  GameObject* a = Box("a", {0, 0}, {1, 1});
  GameObject* b = Box("b", {2, 0}, {1, 1});
  auto* hinge = a->AddComponent<HingeJoint2D>();
  hinge->SetConnectedBody(b->GetComponent<Rigidbody2D>());
  EXPECT_NE(hinge->joint(), nullptr);
  EXPECT_EQ(hinge->connectedAnchor(), Vec2(-2, 0)) << "measured in b's space";
  auto* rbB = b->GetComponent<Rigidbody2D>();
  // Switching off the connected body takes the Box2D joint away at once, but the component stays
  // and remembers the body, which lets it join the two again later.
  b->SetActive(false);
  EXPECT_EQ(hinge->joint(), nullptr);
  Steps(1);
  b->SetActive(true);
  Steps(1);
  EXPECT_NE(hinge->joint(), nullptr) << "made again once the body is back";
  EXPECT_EQ(hinge->connectedBody(), rbB);
  hinge->SetEnableCollision(true);
  // Asks for the joint afresh instead of keeping an earlier pointer: Box2D takes this flag from
  // the definition a joint is made with, so changing it can mean a new joint.
  EXPECT_TRUE(hinge->joint()->GetCollideConnected());
  Object::DestroyImmediate(hinge);
  Steps(1);
  EXPECT_EQ(a->GetComponent<HingeJoint2D>(), nullptr);
}

TEST_F(JointTest, JointOnAnObjectWithoutBodyAddsOne) {
  GameObject* go = GameObject::Create("bare");
  go->AddComponent<HingeJoint2D>();
  EXPECT_NE(go->GetComponent<Rigidbody2D>(), nullptr);
}
