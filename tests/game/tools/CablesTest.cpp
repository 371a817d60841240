/*
 * Checks what a connected cable does to its bodies and what is left once the cable or one of the
 * bodies is gone. The cables are made in code, without the tool. Anything that must be known on
 * connecting, such as break force, conductivity or a helper component, is set between Cable and
 * Attach, because Attach calls Connect at once; Connected does both steps for plain cables.
 * Destruction shows only after stepping, so the tests step a frame or two before they look at
 * references and lists.
 */
#include <cmath>
#include <memory>
#include <string>

#include "CableFixture.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "game/core/ElectricLinks.h"
#include "game/core/ElectricSource.h"
#include "game/core/Interactable.h"
#include "game/core/SignalSource.h"
#include "game/tools/PhaseWireBehaviour.h"
#include "game/tools/Rope.h"

namespace game::testing {
namespace {

using engine::Vec2;
using engine::Vec3;

class CablesTest : public CableFixture {};

// SpawnProp is used instead of Floating so that gravity acts on the body; staying at y = 4 is then
// the joint's work. With no second body, Connected puts the free end 3 units to the right.
TEST_F(CablesTest, AFixedCableWithAFreeEndHoldsItsBodyToTheWorld) {
  PhysicalBehaviour* body = SpawnProp({0, 4});
  WireBehaviour* wire = Connected(WireType::Fixed, body, nullptr);
  auto* joint = body->GetComponent<engine::FixedJoint2D>();
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(joint->connectedBody(), nullptr);
  EXPECT_TRUE(joint->enableCollision());
  EXPECT_EQ(wire->lastConnectedJoint.get(), joint);
  StepSeconds(1);
  EXPECT_NEAR(At(body).y, 4, 0.01) << "it hangs in the air";
}

TEST_F(CablesTest, AFixedCableThatBreaksIsRemoved) {
  PhysicalBehaviour* body = SpawnProp({0, 4});
  // At 50 kg even a gravity of 1 would pull with a force of 50, well over the break force of 10
  // set below.
  body->rb->SetMass(50);
  WireBehaviour* wire = Cable(WireType::Fixed);
  // Has to come before Attach, since the joint gets its break force while connecting.
  wire->breakForce = 10;
  engine::Ref<WireBehaviour> cable = Attach(wire, body, {0, 4}, nullptr, {3, 4});
  EXPECT_FLOAT_EQ(body->GetComponent<engine::FixedJoint2D>()->breakForce(), 10);
  StepSeconds(0.5);
  EXPECT_FALSE(cable) << "its weight broke the joint, and the cable went with it";
  EXPECT_LT(At(body).y, 3.9f);
}

// Attach hands the wire only its first body and parents the second marker under the second one.
// The second body recorded here was therefore filled in by Connect.
TEST_F(CablesTest, AFixedCableBetweenTwoBodiesRecordsTheSecondBody) {
  PhysicalBehaviour* a = Floating({0, 3});
  PhysicalBehaviour* b = Floating({2, 3});
  WireBehaviour* wire = Connected(WireType::Fixed, a, b);
  EXPECT_EQ(wire->secondConnectionBehaviour.get(), b);
  EXPECT_EQ(a->GetComponent<engine::FixedJoint2D>()->connectedBody(), b->rb.get());
}

TEST_F(CablesTest, ARopeHoldsItsBodiesAtMostItsLengthApart) {
  PhysicalBehaviour* a = Floating({0, 3});
  PhysicalBehaviour* b = Floating({3, 3});
  WireBehaviour* wire = Connected(WireType::Rope, a, b);
  ASSERT_TRUE(wire->distanceJoint);
  EXPECT_TRUE(wire->drawRope);
  EXPECT_TRUE(wire->distanceJoint->maxDistanceOnly());
  EXPECT_EQ(a->connectedDistanceJoints.size(), 1u);
  EXPECT_EQ(b->connectedDistanceJoints.size(), 1u);
  EXPECT_EQ(wire->secondConnectionBehaviour.get(), b);

  // The bodies start 3 apart, which becomes the rope's length. The bound of 3.05 leaves a little
  // room for the physics solver.
  b->rb->SetVelocity({10, 0});
  StepSeconds(1);
  EXPECT_LE(Vec2::Distance(At(a), At(b)), 3.05f) << "pulled apart, it stays taut";
  // The taut rope has passed some motion on to `a`. Both bodies are stopped first, so the next
  // check sees only the push inwards.
  a->rb->SetVelocity({});
  b->rb->SetVelocity({});
  StepFrames(1);
  // Half a second at speed 2 closes about 1 of the 3 units, leaving about 2, clearly below the
  // bound of 2.5. A rigid joint would have kept them at 3.
  b->rb->SetVelocity({-2, 0});
  StepSeconds(0.5);
  EXPECT_LT(Vec2::Distance(At(a), At(b)), 2.5f) << "pushed together, it goes slack";
}

TEST_F(CablesTest, TheRopeCurveSagsInTheMiddleAndIsStraightWhenTaut) {
  struct Case {
    std::string name;
    Vec3 b;
    float length;
    bool sags;
  };
  // The curve sags only when the rope is longer than the gap: 5 over a gap of 4 does. An equal,
  // shorter or zero length must give a straight line.
  const Case cases[] = {
      {"slack", {4, 0, 0}, 5, true},
      {"taut", {4, 0, 0}, 4, false},
      {"pulled beyond its length", {6, 0, 0}, 4, false},
      {"no length", {4, 0, 0}, 0, false},
  };
  const Vec3 a{0, 0, 0};
  // Eight segments give nine points, and an even number puts point 4 exactly in the middle.
  const int n = 8;
  const float degree = 2, multiplier = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vec3> points;
    Rope::RopeCurve(a, c.b, c.length, n, degree, multiplier, points);
    ASSERT_EQ(points.size(), static_cast<size_t>(n + 1));
    EXPECT_EQ(points.back(), c.b);
    // Guards the awkward lengths. For a gap of 6 and a length of 4, 1 - 36/16 is negative, and a
    // fractional power of it would be NaN; a length of 0 would divide by zero.
    for (const Vec3& p : points) EXPECT_TRUE(std::isfinite(p.y));
    Vec3 middle = points[n / 2];
    if (!c.sags) {
      for (const Vec3& p : points) EXPECT_FLOAT_EQ(p.y, 0);
      continue;
    }
    // The 16/25 is the squared gap over the squared length, for 4 and 5. That leaves 0.36, and
    // 0.36 to the power 0.65 is about 0.515, so the middle is expected at about -5 * 0.515 * 0.5 =
    // -1.29.
    float g = std::pow(1 - 16.0f / 25.0f, 0.65f);
    EXPECT_NEAR(middle.y, -c.length * g * 0.5f, 1e-4) << "deepest in the middle";
    EXPECT_NEAR(middle.x, 2, 1e-4);
    EXPECT_LT(middle.y, points[1].y);
  }
}

TEST_F(CablesTest, AConnectedRopeDrawsItsCurve) {
  PhysicalBehaviour* a = Floating({0, 3});
  PhysicalBehaviour* b = Floating({3, 3});
  WireBehaviour* wire = Cable(WireType::Rope);
  auto* rope = wire->gameObject()->AddComponent<Rope>();
  rope->verticesCount = 10;
  // Switched off beforehand, so finding it enabled after Attach shows that connecting turned it
  // on.
  rope->SetEnabled(false);
  Attach(wire, a, {0, 3}, b, {3, 3});
  EXPECT_TRUE(rope->enabled());
  EXPECT_EQ(rope->distanceJoint.get(), wire->distanceJoint.get());
  // Cable gave the line two points; the rope replaces them when a frame runs. Ten segments need 11
  // points, so index 10 is the end at `b`.
  StepFrames(1);
  EXPECT_EQ(wire->lr->positionCount(), 11);
  EXPECT_EQ(wire->lr->GetPosition(10), (Vec3{3, 3, 0}));
}

TEST_F(CablesTest, ASpringTextureRepeatsOncePerTwoUnitsOfItsLength) {
  PhysicalBehaviour* a = Floating({0, 3});
  PhysicalBehaviour* b = Floating({5, 3});
  WireBehaviour* wire = Connected(WireType::Spring, a, b);
  ASSERT_TRUE(wire->springJoint);
  // The bodies are 5 apart, and 5 / 2 = 2.5 repeats.
  EXPECT_FLOAT_EQ(wire->lr->textureScale.x, 2.5f);
  EXPECT_FLOAT_EQ(wire->springJoint->frequency(), 3);
  EXPECT_FLOAT_EQ(wire->springJoint->dampingRatio(), 1);
  EXPECT_EQ(b->connectedSpringJoints.size(), 1u);
  EXPECT_FALSE(wire->drawRope);
}

TEST_F(CablesTest, DestroyingABodyAtEitherEndRemovesTheCableAndItsJoints) {
  struct Case {
    std::string name;
    WireType type;
    bool destroyFirst;
  };
  const Case cases[] = {
      {"rope, first end", WireType::Rope, true},
      {"rope, second end", WireType::Rope, false},
      {"spring, first end", WireType::Spring, true},
      {"spring, second end", WireType::Spring, false},
      {"straight, second end", WireType::StraightUnfixed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicalBehaviour* a = Floating({0, 3});
    PhysicalBehaviour* b = Floating({3, 3});
    engine::Ref<WireBehaviour> wire = Connected(c.type, a, b);
    // A cable made in code is not registered by the tool, so it is added by hand; otherwise the
    // check that createdWires is empty would prove nothing.
    actionManager->AddWire(wire.get());
    PhysicalBehaviour* kept = c.destroyFirst ? b : a;
    engine::Object::Destroy((c.destroyFirst ? a : b)->gameObject());
    // Two frames, because the cable goes as a consequence of its body going and may need a frame
    // more than the body.
    StepFrames(2);
    EXPECT_FALSE(wire);
    EXPECT_TRUE(kept->connectedDistanceJoints.empty());
    EXPECT_TRUE(kept->connectedSpringJoints.empty());
    EXPECT_TRUE(kept->connectedWires.empty());
    EXPECT_EQ(kept->GetComponent<engine::Joint2D>(), nullptr);
    EXPECT_TRUE(actionManager->createdWires.empty());
    // The next case places its bodies at the same points, so the survivor is cleared away first.
    engine::Object::Destroy(kept->gameObject());
    StepFrames(1);
  }
}

TEST_F(CablesTest, APhaseCableStopsCollisionsBetweenItsBodiesUntilItGoes) {
  PhysicalBehaviour* a = Floating({0, 3});
  PhysicalBehaviour* b = Floating({3, 3});
  WireBehaviour* wire = Cable(WireType::StraightUnfixed, WireFunction::Phase);
  // The helper must be on the wire and linked before Attach, which connects at once.
  wire->phaseWireBehaviour = wire->gameObject()->AddComponent<PhaseWireBehaviour>();
  Attach(wire, a, {0, 3}, b, {3, 3});
  auto* ca = a->GetComponent<engine::Collider2D>();
  auto* cb = b->GetComponent<engine::Collider2D>();
  EXPECT_TRUE(engine::Physics2D::GetIgnoreCollision(ca, cb));
  ASSERT_EQ(toolsManager->phaseWires.size(), 1u);
  EXPECT_FALSE(wire->gameObject()->activeSelf()) << "phase cables start hidden";

  // The cable is inactive at this point, so this also shows that a hidden one still undoes its
  // collision exception and leaves the list.
  engine::Object::Destroy(wire->gameObject());
  StepFrames(1);
  EXPECT_FALSE(engine::Physics2D::GetIgnoreCollision(ca, cb));
  EXPECT_TRUE(toolsManager->phaseWires.empty());
}

TEST_F(CablesTest, SpecialStraightCablesJoinTheirListAndHideWithTheirKind) {
  struct Case {
    WireFunction function;
    // A reference to the manager's own list, so the size checks below read its current content and
    // not a copy made when the table was built.
    std::vector<engine::Ref<WireBehaviour>>& list;
    std::function<void(bool)> show;
  };
  const Case cases[] = {
      {WireFunction::Signal, toolsManager->unlimitedActivationWires, [&](bool v) { toolsManager->SetUnlimitedWires(v); }},
      {WireFunction::DataWire, toolsManager->dataWires, [&](bool v) { toolsManager->SetDataWire(v); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.function));
    PhysicalBehaviour* a = Floating({0, 3});
    PhysicalBehaviour* b = Floating({3, 3});
    // The first cable is connected while its kind is hidden and the second while it is shown.
    // Showing the kind must also bring back the cable that was made hidden.
    c.show(false);
    engine::Ref<WireBehaviour> hidden = Connected(WireType::StraightUnfixed, a, b, c.function);
    EXPECT_FALSE(hidden->gameObject()->activeSelf());
    c.show(true);
    engine::Ref<WireBehaviour> shown = Connected(WireType::StraightUnfixed, a, b, c.function);
    EXPECT_TRUE(shown->gameObject()->activeSelf());
    EXPECT_TRUE(hidden->gameObject()->activeSelf());
    EXPECT_EQ(c.list.size(), 2u);
    EXPECT_EQ(shown->secondConnectionBehaviour.get(), b);
    engine::Object::Destroy(shown->gameObject());
    engine::Object::Destroy(hidden->gameObject());
    StepFrames(1);
    EXPECT_TRUE(c.list.empty());
  }
}

TEST_F(CablesTest, ABandageWithoutTwoBodiesRemovesItself) {
  PhysicalBehaviour* a = Floating({0, 3});
  // Connected before `b` exists, because its free end lands at (3, 3), exactly where `b` is placed
  // next.
  engine::Ref<WireBehaviour> loose = Connected(WireType::StraightUnfixed, a, nullptr, WireFunction::Bandage);
  PhysicalBehaviour* b = Floating({3, 3});
  engine::Ref<WireBehaviour> joined = Connected(WireType::StraightUnfixed, a, b, WireFunction::Bandage);
  StepFrames(1);
  EXPECT_FALSE(loose);
  EXPECT_TRUE(joined);
}

TEST_F(CablesTest, ACableIsHiddenWhenItsFirstBodysWiresAreOff) {
  PhysicalBehaviour* a = Floating({0, 3});
  PhysicalBehaviour* b = Floating({3, 3});
  // Switched off before the cable exists, so the cable has to take over the body's state while
  // connecting.
  a->SetWiresActive(false);
  WireBehaviour* wire = Connected(WireType::Rope, a, b);
  EXPECT_FALSE(wire->gameObject()->activeSelf());
  EXPECT_TRUE(wire->distanceJoint) << "hidden, it still holds";
}

TEST_F(CablesTest, AConductiveCableLinksItsBodiesWhileItLasts) {
  PhysicalBehaviour* a = Floating({0, 3});
  PhysicalBehaviour* b = Floating({3, 3});
  auto conductive = [&] {
    WireBehaviour* wire = Cable(WireType::Rope);
    wire->isConductive = true;
    return Attach(wire, a, {0, 3}, b, {3, 3});
  };
  // Two cables over the same pair give two entries on each body, one per cable. If the pair were
  // stored only once, removing the first cable would cut a link that the second still provides.
  engine::Ref<WireBehaviour> first = conductive();
  engine::Ref<WireBehaviour> second = conductive();
  EXPECT_TRUE(first->isElectricLinked);
  EXPECT_EQ(ElectricLinks::Of(a).size(), 2u);
  EXPECT_EQ(ElectricLinks::Of(b).size(), 2u);
  engine::Object::Destroy(first->gameObject());
  StepFrames(1);
  ASSERT_EQ(ElectricLinks::Of(a).size(), 1u) << "the other cable still links them";
  EXPECT_EQ(ElectricLinks::Of(a).front().get(), b);
  // Only the body is destroyed here. The second cable has to follow by itself and take its entry
  // off `a`, although `b` is already going.
  engine::Object::Destroy(b->gameObject());
  StepFrames(2);
  EXPECT_FALSE(second);
  EXPECT_TRUE(ElectricLinks::Of(a).empty()) << "taken back even with an end already gone";
}

TEST_F(CablesTest, TheElectricityOverlayShowsAboveATenthOfAVoltWhileTheLineIsShown) {
  globalVars->electricityMaterial = std::make_shared<engine::Material>(nullptr);
  PhysicalBehaviour* a = Floating({0, 3});
  PhysicalBehaviour* b = Floating({3, 3});
  auto* source = a->gameObject()->AddComponent<ElectricSource>();
  // Exactly on the limit, which shows that the comparison is strict: the voltage has to exceed
  // 0.1.
  source->voltage = 0.1f;
  WireBehaviour* wire = Cable(WireType::Rope);
  wire->isConductive = true;
  Attach(wire, a, {0, 3}, b, {3, 3});
  StepFrames(1);
  EXPECT_FALSE(wire->electricLine) << "0.1 V is not enough";

  source->voltage = 15;
  StepFrames(1);
  ASSERT_TRUE(wire->electricLine);
  EXPECT_TRUE(wire->electricLine->enabled());
  EXPECT_EQ(wire->electricLine->gameObject()->name, "Electricity");
  // The overlay copies the cable's point count and sorts one step higher, so it follows the line
  // and is drawn on top of it.
  EXPECT_EQ(wire->electricLine->positionCount(), wire->lr->positionCount());
  EXPECT_EQ(wire->electricLine->sortingOrder, wire->lr->sortingOrder + 1);
  // At 15 V this comes to 12 + 1.2 = 13.2.
  EXPECT_FLOAT_EQ(wire->electricMat->GetFloat("_ElectricitySpeed"), 12 + 15 * 0.08f);
  ASSERT_TRUE(wire->electricSolidTex) << "the cable's material has no picture of its own";

  // Once made, the overlay is disabled and not removed. The line is switched back on before the
  // source goes off, so each check has a single cause.
  wire->lr->SetEnabled(false);
  StepFrames(1);
  EXPECT_FALSE(wire->electricLine->enabled());
  wire->lr->SetEnabled(true);
  source->isEnabled = false;
  StepFrames(1);
  EXPECT_FALSE(wire->electricLine->enabled());
}


TEST_F(CablesTest, ASignalCableFromASwitchedOnSourceSwitchesItsTargetOnAndLightsUp) {
  struct Case {
    std::string name;
    bool sourceOn;
    bool repeatable;
    int interactions;
    bool toggled;
    bool lit;
  };
  // A source that is off when the cable connects sends nothing. One that is on triggers the target
  // once and lights the cable; the target ends up toggled only if canBeToggle is set.
  const Case cases[] = {
      {"source off", false, false, 0, false, false},
      {"source on", true, false, 1, false, true},
      {"source on, repeat-capable target", true, true, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicalBehaviour* a = Floating({0, 3});
    PhysicalBehaviour* b = Floating({3, 3});
    a->gameObject()->AddComponent<SignalSource>()->isActivated = c.sourceOn;
    auto* target = b->gameObject()->AddComponent<Interactable>();
    target->canBeToggle = c.repeatable;
    int interactions = 0;
    // The listener holds this iteration's counter by reference, so the target has to be destroyed,
    // and the frame stepped, before the iteration ends.
    target->onInteract.AddListener([&] { ++interactions; });
    WireBehaviour* wire = Cable(WireType::StraightUnfixed, WireFunction::Signal);
    // Linked to the wire before Attach, because the signal is sent, and the cable lit, during the
    // connection itself; no frame is stepped before the checks.
    auto* light = wire->gameObject()->AddComponent<SignalCableBehaviour>();
    light->lineRenderer = wire->lr;
    wire->signalCableBehaviour = light;
    Attach(wire, a, {0, 3}, b, {3, 3});
    EXPECT_EQ(interactions, c.interactions);
    EXPECT_EQ(target->isToggle(), c.toggled);
    EXPECT_EQ(light->isActivated, c.lit);
    // Only the repeat-capable case leaves its target on. It is switched off before its object is
    // destroyed, so no case ends with a target still toggled.
    if (target->isToggle()) target->TurnToggle();
    engine::Object::Destroy(a->gameObject());
    engine::Object::Destroy(b->gameObject());
    StepFrames(1);
  }
}

}  // namespace
}  // namespace game::testing
