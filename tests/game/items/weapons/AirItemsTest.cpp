/*
 * Checks the air forces on wings, the braking of umbrellas and the opening and closing of a
 * parachute by running real physics steps and reading the bodies' velocities. The wing tests run
 * without gravity and compare the velocity change of one step with force / mass x time, while the
 * umbrella and parachute tests switch gravity on for their falls. The parachute works through an
 * umbrella on its carrier, whose intensity and enabled state it controls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/object/Templates.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/items/weapons/ParachuteBehaviour.h"
#include "game/items/weapons/UmbrellaBehaviour.h"
#include "game/items/weapons/WingBehavior.h"
#include "game/items/weapons/AirfoilBehaviour.h"
#include "game/tools/DragTool.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Rigidbody2D;
using engine::Vec2;

// Both the length of a stepped frame and the time factor in the expected velocity changes, so the
// two stay in agreement.
constexpr float kStep = 0.02f;

// Tags the blast template, so that the copies spawned from it can be counted by type.
struct Marker : engine::Behaviour {};
constexpr float kRad = 3.14159265358979f / 180.0f;

// Bodies float high above the floor; gravity is off unless a test needs it.
class AirItemsTest : public testing::SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    engine::Physics2D::gravity = {0, 0};
  }

  // Every body starts at the same point, so a test that uses two has to move one away before
  // stepping. A scaleX of -1 mirrors the body.
  Rigidbody2D* Body(const std::string& name, float angle = 0, float scaleX = 1) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({0, 50, 0});
    go->transform()->SetLocalEulerAngles({0, 0, angle});
    go->transform()->SetLocalScale({scaleX, 1, 1});
    auto* rb = go->AddComponent<Rigidbody2D>();
    go->AddComponent<engine::BoxCollider2D>()->SetSize({1, 0.1f});
    // The "/ 2" in the expected values below is this mass; change them together.
    rb->SetMass(2);
    rb->SetAngularDrag(0);
    return rb;
  }

  // Both levelling values are zeroed so that they add nothing to the forces being measured.
  WingBehavior* Wing(Rigidbody2D* rb) {
    auto* w = rb->gameObject()->AddComponent<WingBehavior>();
    w->levelHold = 0;
    w->autoLevel = 0;
    return w;
  }

  // One physics step; the change of velocity it made.
  Vec2 Push(Rigidbody2D* rb, Vec2 velocity, float angle = 0) {
    // Rotation, velocity and spin are all set anew, so several pushes of one body do not affect
    // each other. The position is not reset, and the body drifts a little.
    rb->SetRotation(angle);
    rb->SetVelocity(velocity);
    rb->SetAngularVelocity(0);
    engine.StepFrame(kStep);
    return rb->velocity() - velocity;
  }
};

TEST_F(AirItemsTest, AWingsForcesFollowItsAngleOfAttack) {
  Rigidbody2D* rb = Body("Wing");
  WingBehavior* w = Wing(rb);
  float area = w->chordLength * w->span;
  EXPECT_EQ(Push(rb, {0.4f, 0}), (Vec2{0, 0})) << "too slow for any air force";

  Vec2 edgeOn = Push(rb, {10, 0});
  EXPECT_NEAR(w->lastAttackAngle, 0, 1e-3f);
  EXPECT_NEAR(edgeOn.y, 0, 1e-4f) << "edge-on: drag only";
  // Drag is coefficient x 0.5 x speed squared x area, here with 10 squared = 100. A coefficient
  // and an area of 1 would give 50 / 2 x 0.02 = 0.5 of speed lost in the step.
  EXPECT_NEAR(edgeOn.x, -w->baseDrag * 0.5f * 100 * area / 2 * kStep, 1e-4f);

  Vec2 flat = Push(rb, {0, -10});  // falling flat: 90 degrees
  EXPECT_NEAR(w->lastAttackAngle, 90, 1e-3f);
  EXPECT_NEAR(flat.x, 0, 1e-3f) << "no lift at 90 degrees";
  // Positive because drag works against the fall; at 90 degrees the stall drag counts in full on
  // top of the base drag.
  EXPECT_NEAR(flat.y, (w->baseDrag + w->stallDrag) * 0.5f * 100 * area / 2 * kStep, 1e-3f);

  // The root of 50 on each axis gives 50 + 50 = 100, the same squared speed as in the cases above.
  float c45 = std::sqrt(50.0f);
  Vec2 d{c45 / 10, -c45 / 10};
  Vec2 peak = Push(rb, {c45, -c45});
  EXPECT_NEAR(w->lastAttackAngle, 45, 1e-2f);
  // The flight direction turned a quarter to the left: (0.71, -0.71) becomes (0.71, 0.71).
  // Projecting onto it removes the drag and leaves the lift.
  Vec2 liftDir{-d.y, d.x};
  EXPECT_NEAR(Vec2::Dot(peak, liftDir), w->liftCoefficient * 0.5f * 100 * area / 2 * kStep, 1e-3f);
}

TEST_F(AirItemsTest, AboveTheAeroSpeedLiftStaysWhileDragGrows) {
  Rigidbody2D* rb = Body("Wing");
  WingBehavior* w = Wing(rb);
  w->maxAeroSpeed = 10;
  // Returns lift and drag as a pair. The direction is the same at both speeds, so the angle of
  // attack stays equal and speed is the one thing that differs.
  auto measure = [&](float speed) {
    Vec2 d = Vec2{1, -1}.normalized();
    Vec2 dv = Push(rb, d * speed);
    return std::pair{Vec2::Dot(dv, Vec2{-d.y, d.x}), -Vec2::Dot(dv, d)};
  };
  auto [lift10, drag10] = measure(10);
  auto [lift20, drag20] = measure(20);
  EXPECT_NEAR(lift20, lift10, 1e-3f);
  // Drag keeps following the real speed, and (20 / 10) squared is 4, while lift is held at its
  // value for speed 10.
  EXPECT_NEAR(drag20, 4 * drag10, 1e-3f);
}

TEST_F(AirItemsTest, AMirroredWingLiftsTowardItsOwnUpSideToo) {
  Rigidbody2D* plain = Body("Wing", 10);
  Wing(plain);
  // The opposite angle and a negative x scale make an exact mirror image, which then flies left
  // instead of right.
  Rigidbody2D* mirrored = Body("Mirrored wing", -10, -1);
  mirrored->transform()->SetPosition({20, 50, 0});
  Wing(mirrored);
  plain->SetVelocity({10, 0});
  mirrored->SetVelocity({-10, 0});
  engine.StepFrame(kStep);
  EXPECT_GT(plain->velocity().y, 0.01f);
  EXPECT_NEAR(mirrored->velocity().y, plain->velocity().y, 1e-4f);
  EXPECT_NEAR(mirrored->velocity().x, -plain->velocity().x, 1e-4f);
}

TEST_F(AirItemsTest, AWingHeldByThePlayerFeelsNoAir) {
  Rigidbody2D* rb = Body("Wing");
  Wing(rb);
  // The dragged object is static state, so it is cleared below. The check between is an EXPECT,
  // which lets the test go on to that line even when it fails.
  DragTool::draggedObject = rb->gameObject();
  EXPECT_EQ(Push(rb, {10, -10}), (Vec2{0, 0}));
  DragTool::draggedObject = nullptr;
}

TEST_F(AirItemsTest, TheFuelTankBurstsOnceOnAHardHit) {
  Rigidbody2D* rb = Body("Wing");
  WingBehavior* w = Wing(rb);
  GameObject* blast = engine::Templates::CreateRoot("Tank blast");
  blast->AddComponent<Marker>();
  w->explosionPrefab = blast;
  engine::Collision2D soft, hard;
  soft.contacts.push_back({});
  // An impulse of 30 must leave the tank whole and 31 must burst it, which pins the limit between
  // the two.
  soft.contacts[0].normalImpulse = 30;
  hard.contacts = soft.contacts;
  hard.contacts[0].normalImpulse = 31;
  w->OnCollisionEnter2D(soft);
  EXPECT_FALSE(w->isRuptured);
  w->OnCollisionEnter2D(hard);
  w->OnCollisionEnter2D(hard);
  EXPECT_TRUE(w->isRuptured);
  EXPECT_EQ(engine::FindObjectsOfType<Marker>().size(), 1u);
}

TEST_F(AirItemsTest, AnOpenUmbrellaCapsTheFallAndAClosedOneDoesNot) {
  engine::Physics2D::gravity = {0, -9.81f};
  Rigidbody2D* open = Body("Umbrella");
  auto* u = open->gameObject()->AddComponent<UmbrellaBehaviour>();
  u->Interact();
  ASSERT_TRUE(u->isEnabled);
  EXPECT_EQ(open->drag(), u->openedDrag);
  Rigidbody2D* closed = Body("Closed umbrella");
  closed->transform()->SetPosition({20, 50, 0});
  auto* shut = closed->gameObject()->AddComponent<UmbrellaBehaviour>();
  shut->Interact();
  // Opened and closed again, so that the drag checked next was set by closing and is not just the
  // starting value.
  shut->Interact();
  EXPECT_EQ(closed->drag(), shut->closedDrag);
  open->SetVelocity({3, -20});
  StepSeconds(1);
  EXPECT_GE(open->velocity().y, -u->maxDescentSpeed - 0.25f);
  EXPECT_LT(std::fabs(open->velocity().x), 3);
  // A free fall from rest reaches about 9.8 in one second, so passing 9 means hardly any braking.
  EXPECT_LT(closed->velocity().y, -9);

  u->SetIntensity(0.5f);
  EXPECT_EQ(u->_intensity, 0.5f);
  EXPECT_NEAR(open->drag(), 0.25f, 1e-6f);
  open->SetVelocity({0, -20});
  // Kept short: in 0.05 s a drag of 0.25 takes only about 1% off a speed of 20, so a binding cap
  // would show clearly.
  StepSeconds(0.05);
  EXPECT_LT(open->velocity().y, -u->maxDescentSpeed - 1) << "below full intensity the cap does not bind";
}

TEST_F(AirItemsTest, AParachuteOpensOnAFastFallAndFoldsAwayOnceSlowed) {
  engine::Physics2D::gravity = {0, -9.81f};
  Rigidbody2D* carrier = Body("Parachutist");
  GameObject* canopy = GameObject::Create("Canopy");
  canopy->transform()->SetParent(carrier->transform(), false);
  canopy->transform()->SetLocalScale({2, 1, 1});
  auto* brake = carrier->gameObject()->AddComponent<UmbrellaBehaviour>();
  GameObject* holder = GameObject::Create("Pack");
  holder->transform()->SetParent(carrier->transform(), false);
  // The holder stays inactive until the references are set, so the parachute first becomes active
  // with its canopy, umbrella and body in place. Becoming active is also what hides the canopy and
  // switches the brake off.
  holder->SetActive(false);
  auto* p = holder->AddComponent<ParachuteBehaviour>();
  p->parachuteObject = canopy;
  p->umbrella = brake;
  p->rb = carrier;
  holder->SetActive(true);
  EXPECT_FALSE(canopy->activeSelf());
  EXPECT_FALSE(brake->isEnabled);

  carrier->SetVelocity({0, -7.9f});
  StepFrames(1);
  EXPECT_FALSE(p->_isOpen);
  carrier->SetVelocity({0, -9});
  StepFrames(1);
  ASSERT_TRUE(p->_isOpen);
  EXPECT_TRUE(canopy->activeSelf());
  StepSeconds(0.5);
  EXPECT_EQ(brake->_intensity, 1);
  // The canopy unfolds to the scale it was given above, 2, and not to a plain 1.
  EXPECT_NEAR(canopy->transform()->localScale().x, 2, 1e-4f);

  // Resting: slow from the start, but the parachute stays open for its close delay.
  carrier->SetBodyType(engine::RigidbodyType2D::Kinematic);
  // A kinematic body is not moved by gravity, so the speed stays at 0 and the carrier counts as
  // slowed throughout.
  carrier->SetVelocity({0, 0});
  // About 0.5 s have passed since opening, so this ends near 0.9 s, still within the one-second
  // hold; the 0.7 s after it go well past.
  StepSeconds(0.4);
  EXPECT_TRUE(p->_isOpen) << "held open for a second after opening";
  StepSeconds(0.7);
  EXPECT_FALSE(p->_isOpen);
  EXPECT_EQ(brake->_intensity, 0);
  // Closing first takes the intensity to 0; the canopy and the brake are switched off after the
  // folding has had time to finish.
  StepSeconds(0.5);
  EXPECT_FALSE(canopy->activeSelf());
  EXPECT_FALSE(brake->isEnabled);
}

}  // namespace
}  // namespace game
