/*
 * Checks that a Rigidbody2D, its object's transform and the physics world agree with one another,
 * both after a step and right after a direct write. The usual path is to make an object with the
 * fixture's Box, set up its body, run Steps at 0.02 s each, then compare the result with a
 * hand-worked number or a Physics2D query. Checks made with no Steps before them matter as much:
 * they require a change to take effect at once. Gravity is a setting shared by all bodies, so
 * tests that need undisturbed motion zero it before stepping.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/object/Templates.h"

using namespace engine;
using engine::testing::PhysicsTest;

namespace {
using RigidbodyTest = PhysicsTest;
}

TEST_F(RigidbodyTest, FallsUnderGravityAndWritesItsTransform) {
  GameObject* go = Box("box", {0, 10}, {1, 1});
  auto* rb = go->GetComponent<Rigidbody2D>();
  Steps(50);  // one second
  // Free fall over 1 s: about g/2; the semi-implicit integrator lands slightly past it.
  float fallen = 10.0f - go->transform()->position().y;
  // Velocity is updated before position, so 50 steps fall 9.81 * 0.02^2 * (1 + 2 + ... + 50) =
  // 9.81 * 0.0004 * 1275, about 5.00, which the margin of 0.15 still admits.
  EXPECT_NEAR(fallen, 4.9f, 0.15f);
  EXPECT_FLOAT_EQ(rb->position().y, go->transform()->position().y);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
}

TEST_F(RigidbodyTest, BodyTypesAndSimulatedSwitch) {
  GameObject* k = Box("kinematic", {0, 5}, {1, 1});
  auto* kb = k->GetComponent<Rigidbody2D>();
  kb->SetBodyType(RigidbodyType2D::Kinematic);
  kb->SetVelocity({1, 0});
  GameObject* s = Box("static", {3, 5}, {1, 1});
  s->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  GameObject* off = Box("off", {6, 5}, {1, 1});
  off->GetComponent<Rigidbody2D>()->SetSimulated(false);
  Steps(50);
  EXPECT_NEAR(k->transform()->position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(k->transform()->position().y, 5.0f, 1e-5f) << "no gravity on kinematic bodies";
  EXPECT_EQ(s->transform()->position(), Vec3(3, 5, 0));
  EXPECT_EQ(off->transform()->position(), Vec3(6, 5, 0));
  EXPECT_EQ(Physics2D::OverlapPoint({6, 5}), nullptr) << "a body out of the simulation is not found";
}

TEST_F(RigidbodyTest, TransformWritesMoveTheBodyAtOnceAndKeepTheTurnCount) {
  GameObject* go = Box("box", {0, 0}, {1, 1});
  auto* rb = go->GetComponent<Rigidbody2D>();
  rb->SetAngularVelocity(360.0f);
  // The box must spin in place, and angular drag would eat into the turn, so both are zeroed
  // before stepping.
  Physics2D::gravity = {0, 0};
  rb->SetAngularDrag(0.0f);
  Steps(75);  // 1.5 turns
  // 75 steps are 1.5 s, and 1.5 * 360 = 540 degrees; the transform reports the same angle less one
  // full turn, 180.
  EXPECT_NEAR(rb->rotation(), 540.0f, 0.5f) << "the body angle is not wrapped";
  EXPECT_NEAR(go->transform()->eulerAngles().z, 180.0f, 0.5f);

  go->transform()->SetPosition({4, 2, 0});
  EXPECT_EQ(rb->position(), Vec2(4, 2));
  // No step runs between the write and this query, so the collider has to move with the transform
  // immediately.
  EXPECT_EQ(Physics2D::OverlapPoint({4, 2}), go->GetComponent<Collider2D>());
  go->transform()->SetEulerAngles({0, 0, 190});
  // The angles that look like 190 are 190, 550, 910 and so on; the body stood at 540, so 550 is
  // the closest and the turns already made are kept.
  EXPECT_NEAR(rb->rotation(), 550.0f, 0.01f) << "a transform angle lands on the nearest turn";
}

// A long box on a mirrored holder, turned by physics: its picture (the transform's map) turns
// the way its body does, and its collider stays on the picture.
TEST_F(RigidbodyTest, ABodyUnderAMirroredParentIsDrawnTurningItsWay) {
  Physics2D::gravity = {0, 0};
  GameObject* holder = GameObject::Create("holder");
  holder->transform()->SetLocalScale({-1, 1, 0});
  GameObject* bar = Box("bar", {0, 0}, {4, 0.2f});
  bar->transform()->SetParent(holder->transform(), false);
  bar->transform()->SetLocalEulerAngles({0, 0, 20});
  auto* rb = bar->GetComponent<Rigidbody2D>();
  rb->SetAngularDrag(0.0f);
  // The bar reaches 2 units from its centre, so a point at 1.8 is near the tip yet inside the
  // collider. It is worked out anew on each call and follows the bar as it turns.
  auto drawnTip = [&] { return Vec2(bar->transform()->TransformPoint({1.8f, 0, 0})); };
  EXPECT_EQ(Physics2D::OverlapPoint(drawnTip()), bar->GetComponent<Collider2D>()) << "drawn where it collides";
  // Read after the reparenting and the local turn, since either may change the body's angle; only
  // the difference from here is compared.
  float start = rb->rotation();
  rb->SetAngularVelocity(90.0f);
  Steps(25);  // a quarter turn the body's way
  // 25 steps are 0.5 s, and 0.5 * 90 = 45 degrees.
  EXPECT_NEAR(rb->rotation() - start, 45.0f, 0.5f);
  // The holder flips x, so the bar's local -x is the axis drawn along the body's angle: with a
  // local turn of 20 it points at -20 degrees in the world.
  Vec2 axis = Vec2(bar->transform()->TransformVector({-1, 0, 0})).normalized();
  float drawn = std::atan2(axis.y, axis.x) * Mathf::Rad2Deg;
  // atan2 stays within -180 to 180 while the body's angle does not wrap, so the two are compared
  // through DeltaAngle.
  EXPECT_NEAR(Mathf::DeltaAngle(drawn, rb->rotation()), 0.0f, 0.5f) << "the picture turned with the body";
  EXPECT_EQ(Physics2D::OverlapPoint(drawnTip()), bar->GetComponent<Collider2D>()) << "and its collider with it";

  bar->transform()->SetParent(nullptr, true);
  Vec2 freed = Vec2(bar->transform()->TransformVector({-1, 0, 0})).normalized();
  EXPECT_NEAR(Vec2::Dot(freed, axis), 1.0f, 1e-4f) << "taken off the holder, it is drawn as it was";
  // The z angle equals the body's while local -x still points along it, which can hold only if the
  // flip has passed from the holder into the bar's own transform.
  EXPECT_NEAR(Mathf::DeltaAngle(bar->transform()->eulerAngles().z, rb->rotation()), 0.0f, 0.5f);
}

TEST_F(RigidbodyTest, MassSetOrDerivedScalesInertia) {
  GameObject* go = Box("box", {0, 0}, {2, 1});
  auto* rb = go->GetComponent<Rigidbody2D>();
  EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
  // A 2x1 box of mass 1 about its centre: m (w^2 + h^2) / 12.
  EXPECT_NEAR(rb->inertia(), 5.0f / 12.0f, 1e-4f);
  rb->SetMass(3.0f);
  // Inertia grows in proportion to mass: 3 * 5/12 = 15/12.
  EXPECT_NEAR(rb->inertia(), 15.0f / 12.0f, 1e-4f);
  rb->SetUseAutoMass(true);
  go->GetComponent<Collider2D>()->SetDensity(2.0f);
  // Density 2 times area 2 * 1 gives 4, replacing the mass of 3 set by hand.
  EXPECT_NEAR(rb->mass(), 4.0f, 1e-4f) << "density times area";
  go->GetComponent<BoxCollider2D>()->SetOffset({1, 0});
  EXPECT_NEAR(rb->centerOfMass().x, 1.0f, 1e-4f);
  // The body sits at the origin unturned, so its local and world centres of mass coincide.
  EXPECT_NEAR(rb->worldCenterOfMass().x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, ForcesImpulsesAndTorque) {
  Physics2D::gravity = {0, 0};
  GameObject* go = Box("box", {0, 0}, {1, 1});
  auto* rb = go->GetComponent<Rigidbody2D>();
  rb->SetMass(2.0f);
  rb->AddForce({4, 0}, ForceMode2D::Impulse);
  // An impulse changes velocity without waiting for a step: 4 / 2 = 2.
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
  rb->AddForce({100, 0});  // for one step: dv = F/m dt
  Steps(1);
  // 100 / 2 * 0.02 = 1, added to the 2 already there.
  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-4f);
  rb->AddTorque(1.0f, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->angularVelocity(), 1.0f / rb->inertia() * Mathf::Rad2Deg, 1e-3f);
  Vec2 pv = rb->GetPointVelocity(rb->worldCenterOfMass() + Vec2{0, 1});
  // At an arm of (0, 1) a spin of w radians per second adds -w to the x velocity, hence the
  // conversion from degrees.
  EXPECT_NEAR(pv.x, rb->velocity().x - rb->angularVelocity() * Mathf::Deg2Rad, 1e-4f);
  // The earlier torque left a positive spin, which would satisfy the last check by itself, so it
  // is cleared first.
  rb->SetVelocity({});
  rb->SetAngularVelocity(0);
  rb->AddForceAtPosition({0, 1}, rb->worldCenterOfMass() + Vec2{1, 0}, ForceMode2D::Impulse);
  EXPECT_GT(rb->angularVelocity(), 0.0f) << "a push off centre turns the body";
}

TEST_F(RigidbodyTest, MoveRotationAndMovePositionLandOnTheTargetInOneStep) {
  GameObject* k = Box("kinematic", {0, 0}, {1, 1});
  auto* kb = k->GetComponent<Rigidbody2D>();
  kb->SetBodyType(RigidbodyType2D::Kinematic);
  kb->MovePosition({1, 1.5f});
  kb->MoveRotation(45);
  Steps(1);
  EXPECT_NEAR(kb->position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(kb->position().y, 1.5f, 1e-4f);
  EXPECT_NEAR(kb->rotation(), 45.0f, 1e-3f);
  // Going about 1.8 units in 0.02 s takes some 90 units per second; left on the body, that would
  // carry it far past the target on the next step.
  EXPECT_EQ(kb->velocity(), Vec2{}) << "the move's velocity lasts one step";

  GameObject* d = Box("dynamic", {5, 5}, {1, 1});
  auto* db = d->GetComponent<Rigidbody2D>();
  db->SetDrag(1.0f);
  db->MovePosition({6, 5});
  Steps(1);
  EXPECT_NEAR(db->position().x, 6.0f, 1e-3f);
  // Uncorrected, gravity would lower y by 9.81 * 0.02^2 = 0.0039 in this step and a drag of 1
  // would cost x about 0.02, both beyond the margin.
  EXPECT_NEAR(db->position().y, 5.0f, 1e-3f) << "gravity and drag are allowed for";
}

TEST_F(RigidbodyTest, FreezeRotationSleepAndContinuousFlags) {
  Floor();
  GameObject* go = Box("box", {0, 0.6f}, {1, 1});
  auto* rb = go->GetComponent<Rigidbody2D>();
  rb->SetFreezeRotation(true);
  rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
  rb->AddTorque(50.0f, ForceMode2D::Impulse);
  // With rotation frozen, even a large angular impulse must leave no spin behind.
  EXPECT_FLOAT_EQ(rb->angularVelocity(), 0.0f);
  Steps(100);
  EXPECT_TRUE(rb->IsSleeping()) << "a body at rest falls asleep";
  rb->WakeUp();
  EXPECT_TRUE(rb->IsAwake());
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
}

TEST_F(RigidbodyTest, BadValuesAreRefusedWithAWarningAndTheWorldRuns) {
  GameObject* go = Box("box", {0, 5}, {1, 1});
  auto* rb = go->GetComponent<Rigidbody2D>();
  LogCapture log;
  float nan = std::nanf("");
  rb->SetMass(-1.0f);
  rb->SetMass(nan);
  rb->SetVelocity({nan, 0});
  rb->SetPosition({0, nan});
  rb->AddForce({nan, nan});
  rb->SetGravityScale(nan);
  go->transform()->SetPosition({nan, 0, 0});
  Physics2D::gravity = {nan, 0};  // kept off the world
  EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
  EXPECT_GE(log.Count(LogLevel::Warning), 5u);
  Steps(10);
  EXPECT_TRUE(rb->position().IsFinite());
  EXPECT_TRUE(go->transform()->position().IsFinite());
  // Still falling after ten steps shows that the refused gravity and gravity scale left working
  // values in place.
  EXPECT_LT(rb->position().y, 5.0f);
}

TEST_F(RigidbodyTest, ResetLeavesAnEmptyWorld) {
  Floor();
  Box("a", {0, 1}, {1, 1});
  Steps(5);
  Runtime::Get().Reset();
  EXPECT_EQ(Physics2D::OverlapBoxAll({0, 0}, {100, 100}, 0).size(), 0u);
  GameObject* b = Box("b", {0, 3}, {1, 1});
  Steps(5);
  // Five steps fall only about 0.06, but that is enough to show that the world steps again after
  // the reset.
  EXPECT_LT(b->transform()->position().y, 3.0f);
}

TEST_F(RigidbodyTest, InstantiatedCopiesGetBodiesOfTheirOwn) {
  Templates::Register("crate", [](GameObject& root) {
    root.AddComponent<Rigidbody2D>()->SetMass(4.0f);
    root.AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
  });
  GameObject* a = Instantiate("crate", Vec3{0, 5, 0}, Quaternion::identity());
  GameObject* b = Instantiate("crate", Vec3{3, 5, 0}, Quaternion::identity());
  auto* ra = a->GetComponent<Rigidbody2D>();
  // Checked first, because a null body would make the comparison below pass without proving
  // anything.
  ASSERT_NE(ra->body(), nullptr);
  EXPECT_NE(ra->body(), b->GetComponent<Rigidbody2D>()->body());
  EXPECT_FLOAT_EQ(ra->mass(), 4.0f);
  EXPECT_NEAR(a->GetComponent<BoxCollider2D>()->bounds().size().x, 0.5f, 0.03f);
  Steps(10);
  EXPECT_LT(a->transform()->position().y, 5.0f);
  EXPECT_NEAR(b->transform()->position().x, 3.0f, 1e-4f);
}
