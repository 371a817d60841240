#include "PhysicsFixture.h"

using namespace engine;
using engine::testing::PhysicsTest;

namespace {
using StayListenersJoinLaterTest = PhysicsTest;

class StayCounter : public Behaviour {
 public:
  int collisionStays = 0, triggerStays = 0;
  void OnCollisionStay2D(const Collision2D& c) override {
    ++collisionStays;
    EXPECT_GT(c.contactCount(), 0) << "a stay carries its points";
  }
  void OnTriggerStay2D(Collider2D*) override { ++triggerStays; }
};
// Hears enters only: a stay of its pair is nobody's business.
class EnterOnly : public Behaviour {
 public:
  void OnCollisionEnter2D(const Collision2D&) override {}
};
}  // namespace

// Whether a touching pair's stays are delivered is worked out once and kept while no
// object gains or loses a component. A listener that joins a pair already resting, on
// the collider's object or on its body's object above it, hears the very next step; one
// that leaves hears no more.
TEST_F(StayListenersJoinLaterTest, AStayListenerAddedToARestingPairHearsTheNextStep) {
  Floor();
  GameObject* box = Box("box", {0, 0.5f}, {1, 1});
  box->AddComponent<EnterOnly>();
  GameObject* root = GameObject::Create("root");
  root->transform()->SetPosition({4, 0.6f});
  root->AddComponent<Rigidbody2D>();
  GameObject* foot = GameObject::Create("foot", root->transform());
  foot->transform()->SetLocalPosition({0, -0.5f, 0});
  foot->AddComponent<BoxCollider2D>()->SetSize({1, 0.2f});
  GameObject* sensor = Box("sensor", {-4, 0.5f}, {1, 1}, false);
  sensor->GetComponent<Collider2D>()->SetIsTrigger(true);
  GameObject* visitor = Box("visitor", {-4, 0.5f}, {0.5f, 0.5f});
  visitor->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  Steps(20);

  auto* onBox = box->AddComponent<StayCounter>();
  auto* onRoot = root->AddComponent<StayCounter>();
  auto* onSensor = sensor->AddComponent<StayCounter>();
  Steps(1);
  EXPECT_EQ(onBox->collisionStays, 1) << "on the collider's own object";
  EXPECT_EQ(onRoot->collisionStays, 1) << "on the body's object, for a child's collider";
  EXPECT_EQ(onSensor->triggerStays, 1) << "a trigger's stay";

  Object::DestroyImmediate(onBox);
  auto* stillOnRoot = onRoot;
  Steps(2);
  EXPECT_EQ(stillOnRoot->collisionStays, 3) << "the others keep hearing";
  EXPECT_EQ(onSensor->triggerStays, 3);
  auto* again = box->AddComponent<StayCounter>();
  Steps(1);
  EXPECT_EQ(again->collisionStays, 1);
}
