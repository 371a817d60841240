/*
 * Puts boxes and triggers into a physics world, advances it by fixed steps and checks which
 * contact callbacks reach the scripts, in what order and with what data. The scripts write named
 * entries to one log shared by all objects and keep their own counts and copies for closer checks.
 * Each test builds its objects and attaches listeners before stepping, since an enter is reported
 * once per contact and a late listener would miss it. Ignored pairs, layer rules and destroyed or
 * disabled colliders are then changed between steps, and the events of the following steps show
 * the effect.
 */
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/object/Templates.h"
#include "engine/physics/HingeJoint2D.h"

using namespace engine;
using engine::testing::PhysicsTest;

namespace {
// One log for all listeners, so its order is the order of delivery across objects, which counters
// kept per object could not show.
std::vector<std::string> gLog;

// Collision stays are only counted, while trigger stays are logged. A test that reads the log must
// set the label before stepping, because it is put into the entry when the event arrives.
class Listener : public Behaviour {
 public:
  std::string label;
  std::vector<Collision2D> enters;
  int stays = 0, exits = 0;
  void OnCollisionEnter2D(const Collision2D& c) override {
    // Stored by value so that tests can look at it after the callback has returned. The collider
    // and body pointers in it are still plain pointers, good only while those objects live.
    enters.push_back(c);
    gLog.push_back(label + ".enter");
  }
  void OnCollisionStay2D(const Collision2D&) override { ++stays; }
  void OnCollisionExit2D(const Collision2D&) override {
    ++exits;
    gLog.push_back(label + ".exit");
  }
  void OnTriggerEnter2D(Collider2D* other) override { gLog.push_back(label + ".tenter:" + Name(other)); }
  void OnTriggerStay2D(Collider2D* other) override { gLog.push_back(label + ".tstay:" + Name(other)); }
  void OnTriggerExit2D(Collider2D* other) override { gLog.push_back(label + ".texit:" + Name(other)); }
  // The other collider can be null in an exit, when it was destroyed during the overlap; the entry
  // then ends in "null".
  static std::string Name(Collider2D* c) { return c ? c->gameObject()->name : "null"; }
};

struct ContactEventTest : PhysicsTest {
  // GoogleTest constructs the fixture anew for each test, so this keeps entries of an earlier test
  // out of the counts.
  ContactEventTest() { gLog.clear(); }
  // Matches whole entries: "zone.tenter:ball" does not count an entry for another object or
  // another event.
  static int Count(const std::string& entry) { return static_cast<int>(std::count(gLog.begin(), gLog.end(), entry)); }
};
}  // namespace

TEST_F(ContactEventTest, BoxLandsWithAnImpulseAndThenRests) {
  GameObject* floor = Floor();
  GameObject* box = Box("box", {0, 2}, {1, 1});
  auto* heard = box->AddComponent<Listener>();
  auto* floorHeard = floor->AddComponent<Listener>();
  // The box's underside starts at 1.5 and reaches the floor after about 0.55 s, some 28 steps of
  // 0.02 s. The remaining steps give the stays checked below.
  Steps(60);
  ASSERT_EQ(heard->enters.size(), 1u);
  const Collision2D& hit = heard->enters[0];
  // Seen from the listener, collider is the other party and otherCollider is its own.
  EXPECT_EQ(hit.collider, floor->GetComponent<Collider2D>());
  EXPECT_EQ(hit.otherCollider, box->GetComponent<Collider2D>());
  EXPECT_EQ(hit.rigidbody, nullptr) << "the floor has no body";
  EXPECT_EQ(hit.otherRigidbody, box->GetComponent<Rigidbody2D>());
  ASSERT_EQ(hit.contactCount(), 2) << "a face on a face touches at two points";
  float impulse = 0.0f;
  for (const ContactPoint2D& p : hit.contacts) {
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-4f) << "points from the floor towards the box";
    EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
    // The landing impulse is shared between the contact points, so only the sum can be compared
    // with the momentum lost.
    impulse += p.normalImpulse;
  }
  // Falling 1.5 m gives about 5.4 m/s; stopping 1 kg takes about that much impulse.
  EXPECT_GT(impulse, 3.0f);
  // With the floor at rest this is 0 - (-5.4), so about +5.4.
  EXPECT_GT(hit.relativeVelocity.y, 4.0f) << "the floor's velocity minus the falling box's";
  ASSERT_EQ(floorHeard->enters.size(), 1u);
  // The floor gets the same contact from its own side, with normal and relative velocity reversed.
  EXPECT_NEAR(floorHeard->enters[0].contacts[0].normal.y, -1.0f, 1e-4f);
  EXPECT_LT(floorHeard->enters[0].relativeVelocity.y, -4.0f);

  EXPECT_GT(heard->stays, 10);
  EXPECT_EQ(heard->exits, 0);
  EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.02f);
  std::vector<ContactPoint2D> contacts;
  EXPECT_EQ(box->GetComponent<Rigidbody2D>()->GetContacts(contacts), 2);
}

TEST_F(ContactEventTest, PairIgnoredMidContactExitsThenFallsThrough) {
  GameObject* floor = Floor();
  GameObject* box = Box("box", {0, 0.6f}, {1, 1});
  auto* heard = box->AddComponent<Listener>();
  // The underside is 0.1 above the floor, a fall of about 0.14 s, so the box has landed well
  // within these 20 steps.
  Steps(20);
  ASSERT_EQ(heard->enters.size(), 1u);
  Physics2D::IgnoreCollision(box->GetComponent<Collider2D>(), floor->GetComponent<Collider2D>());
  // Asked with the arguments swapped, because an ignored pair has no order.
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(floor->GetComponent<Collider2D>(), box->GetComponent<Collider2D>()));
  Steps(1);
  EXPECT_EQ(heard->exits, 1);
  // In 0.6 s the box falls about 1.8 m from its resting height of 0.5, enough to pass -1.
  Steps(30);
  EXPECT_LT(box->transform()->position().y, -1.0f);
  EXPECT_EQ(heard->enters.size(), 1u);
  EXPECT_EQ(heard->exits, 1);
}

// Ignoring one pair of a floor that holds several boxes parts only that pair, and
// restoring it brings the contact back, even for a box that has not moved since (here one
// that gravity does not pull).
TEST_F(ContactEventTest, IgnoringOnePairOfACrowdedFloorPartsOnlyThatPair) {
  Collider2D* floor = Floor()->GetComponent<Collider2D>();
  std::vector<Listener*> heard;
  for (int i = 0; i < 3; ++i) {
    // The centres are at x -3, 0 and 3 and each box is 1 wide, so the boxes touch the floor but
    // not each other.
    GameObject* box = Box("box" + std::to_string(i), {-3.0f + 3.0f * static_cast<float>(i), 0.5f}, {1, 1});
    heard.push_back(box->AddComponent<Listener>());
  }
  Steps(20);
  Collider2D* middle = heard[1]->GetComponent<Collider2D>();
  // Without gravity the box stays in place while its contact is gone. The new enter must therefore
  // come from restoring the pair, not from a fall.
  middle->attachedRigidbody()->SetGravityScale(0.0f);
  Physics2D::IgnoreCollision(floor, middle);
  Steps(1);
  EXPECT_EQ(heard[1]->exits, 1);
  Physics2D::IgnoreCollision(middle, floor, false);
  Steps(30);
  EXPECT_EQ(heard[1]->enters.size(), 2u) << "the restored pair touches again";
  EXPECT_NEAR(middle->transform()->position().y, 0.5f, 0.02f) << "still on the floor";
  // The outer boxes are the control: a change that dropped all of the floor's contacts would give
  // them exits and second enters.
  for (int i : {0, 2}) {
    EXPECT_EQ(heard[i]->enters.size(), 1u) << i;
    EXPECT_EQ(heard[i]->exits, 0) << i;
    EXPECT_NEAR(heard[i]->transform()->position().y, 0.5f, 0.02f) << i;
  }
}

// A destroyed collider's ignored pairs go with it; the pairs of the others stay, and a
// pair ignored and then restored is gone for both sides.
TEST_F(ContactEventTest, ADestroyedColliderTakesOnlyItsOwnIgnoredPairs) {
  Collider2D* a = Box("a", {0, 5}, {1, 1})->GetComponent<Collider2D>();
  Collider2D* b = Box("b", {3, 5}, {1, 1})->GetComponent<Collider2D>();
  Collider2D* c = Box("c", {6, 5}, {1, 1})->GetComponent<Collider2D>();
  Collider2D* d = Box("d", {9, 5}, {1, 1})->GetComponent<Collider2D>();
  // b and c are each paired with a and with each other, so destroying a must remove two pairs and
  // leave b with c. No steps are run; this checks the record of pairs alone.
  Physics2D::IgnoreCollision(a, b);
  Physics2D::IgnoreCollision(c, a);
  Physics2D::IgnoreCollision(b, c);
  Physics2D::IgnoreCollision(b, d);
  Physics2D::IgnoreCollision(d, b, false);
  Object::DestroyImmediate(a->gameObject());
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(c, b));
  EXPECT_FALSE(Physics2D::GetIgnoreCollision(b, d));
  Object::DestroyImmediate(c->gameObject());
  // b has by now lost both partners and had its pair with d restored, yet it must still accept a
  // new pair.
  Physics2D::IgnoreCollision(b, d);
  EXPECT_TRUE(Physics2D::GetIgnoreCollision(d, b));
}

// A copy of an object is a new object: it lands on the floor its original ignores. After
// the settings are reset, nothing is ignored any more.
TEST_F(ContactEventTest, ACopyIgnoresNothingAndAResetForgetsEveryIgnoredPair) {
  Collider2D* floor = Floor()->GetComponent<Collider2D>();
  GameObject* box = Box("box", {0, 3}, {1, 1});
  Physics2D::IgnoreCollision(box->GetComponent<Collider2D>(), floor);
  GameObject* copy = Instantiate(box, Vec3{3, 3, 0}, Quaternion::identity());
  EXPECT_FALSE(Physics2D::GetIgnoreCollision(copy->GetComponent<Collider2D>(), floor));
  // The copy falls 2.5 m in about 0.7 s, or 36 steps, and has time to settle. It is placed 3 to
  // the side so that the two boxes do not meet.
  Steps(60);
  EXPECT_LT(box->transform()->position().y, -1.0f) << "the original falls through";
  EXPECT_NEAR(copy->transform()->position().y, 0.5f, 0.02f) << "the copy lands";

  // Now both boxes ignore the floor, so the reset has two pairs to forget. No step runs in
  // between, so the copy has not begun to sink.
  Physics2D::IgnoreCollision(copy->GetComponent<Collider2D>(), floor);
  Physics2D::ResetSettings();
  EXPECT_FALSE(Physics2D::GetIgnoreCollision(floor, box->GetComponent<Collider2D>()));
  EXPECT_FALSE(Physics2D::GetIgnoreCollision(floor, copy->GetComponent<Collider2D>()));
  Steps(10);
  EXPECT_NEAR(copy->transform()->position().y, 0.5f, 0.02f) << "still on the floor";
}

// Many ignoring colliders come and go over a session; those still there are reset alike.
TEST_F(ContactEventTest, AResetForgetsThePairsOfCollidersThatOutlivedManyOthers) {
  Collider2D* floor = Floor()->GetComponent<Collider2D>();
  GameObject* kept = Box("kept", {0, 3}, {1, 1});
  Physics2D::IgnoreCollision(kept->GetComponent<Collider2D>(), floor);
  for (int i = 0; i < 300; ++i) {
    GameObject* gone = Box("gone", {5, 3}, {1, 1});
    // Each round gives the kept box a second pair and takes it away again with the destroyed
    // partner, while its pair with the floor must last through all 300 rounds.
    Physics2D::IgnoreCollision(gone->GetComponent<Collider2D>(), kept->GetComponent<Collider2D>());
    Object::DestroyImmediate(gone);
  }
  Physics2D::ResetSettings();
  EXPECT_FALSE(Physics2D::GetIgnoreCollision(floor, kept->GetComponent<Collider2D>()));
  Steps(60);
  EXPECT_NEAR(kept->transform()->position().y, 0.5f, 0.02f) << "lands on the floor it no longer ignores";
}

TEST_F(ContactEventTest, LayerMatrixFiltersAndRefiltersExistingContacts) {
  GameObject* floor = Floor();
  floor->SetLayer(8);
  GameObject* box = Box("box", {0, 0.6f}, {1, 1});
  auto* heard = box->AddComponent<Listener>();
  Steps(10);
  ASSERT_EQ(heard->enters.size(), 1u);
  Physics2D::IgnoreLayerCollision(0, 8);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 0));
  // Bit n of a layer's mask stands for layer n, so bit 0 of layer 8's mask must be clear.
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(8) & 1, 0);
  Steps(1);
  EXPECT_EQ(heard->exits, 1);
  Physics2D::IgnoreLayerCollision(0, 8, false);
  // The box may have started to fall during the step without contact. Putting it back above the
  // floor at rest makes the second landing like the first.
  box->transform()->SetPosition({0, 0.6f, 0});
  box->GetComponent<Rigidbody2D>()->SetVelocity({});
  Steps(15);
  EXPECT_EQ(heard->enters.size(), 2u);
  // Moving an object to a layer that does not collide ends its contacts on the next step.
  Physics2D::IgnoreLayerCollision(3, 8);
  // The box is still touching the floor when layers 3 and 8 are parted, so this change of layer is
  // what ends the contact.
  box->SetLayer(3);
  Steps(1);
  EXPECT_EQ(heard->exits, 2);
}

TEST_F(ContactEventTest, TriggerSeesEnterStayExitAndExitWhenTheOtherIsDestroyed) {
  GameObject* zone = Box("zone", {0, 0}, {2, 2}, false);
  zone->GetComponent<Collider2D>()->SetIsTrigger(true);
  zone->AddComponent<Listener>()->label = "zone";
  Physics2D::gravity = {0, 0};
  GameObject* ball = Box("ball", {-3, 0}, {0.5f, 0.5f});
  ball->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
  // The ball overlaps while its centre is between -1.25 and 1.25. At 5 units a second, 30 steps
  // bring it from -3 to 0, and 30 more to 3, clear of the zone.
  Steps(30);  // in the zone from about 0.35 s to 0.85 s
  EXPECT_EQ(Count("zone.tenter:ball"), 1);
  EXPECT_GT(Count("zone.tstay:ball"), 0);
  EXPECT_EQ(Count("zone.texit:ball"), 0);
  Steps(30);
  EXPECT_EQ(Count("zone.texit:ball"), 1);
  EXPECT_TRUE(ball->GetComponent<Rigidbody2D>()->velocity().x > 4.9f) << "a trigger does not push";

  // An overlap present when the trigger is made is an enter; destroying the other is an exit.
  gLog.clear();
  GameObject* inside = Box("inside", {5, 0}, {0.5f, 0.5f});
  // A sleeping body must still be found by a trigger created on top of it.
  inside->GetComponent<Rigidbody2D>()->Sleep();
  GameObject* late = Box("late", {5, 0}, {2, 2}, false);
  late->GetComponent<Collider2D>()->SetIsTrigger(true);
  late->AddComponent<Listener>()->label = "late";
  Steps(1);
  EXPECT_EQ(Count("late.tenter:inside"), 1);
  Object::DestroyImmediate(inside);
  Steps(1);
  EXPECT_EQ(Count("late.texit:null"), 1);
}

TEST_F(ContactEventTest, EventsArriveInOrderTriggersFirstThenCollisionsEnterStayExit) {
  GameObject* floor = Floor();
  floor->AddComponent<Listener>()->label = "floor";
  GameObject* zone = Box("zone", {3, 0.5f}, {1, 1}, false);
  zone->GetComponent<Collider2D>()->SetIsTrigger(true);
  zone->AddComponent<Listener>()->label = "zone";
  GameObject* a = Box("a", {0, 0.51f}, {1, 1});
  GameObject* b = Box("b", {3, 0.51f}, {1, 1});
  a->AddComponent<Listener>()->label = "a";
  b->AddComponent<Listener>()->label = "b";
  Steps(1);
  // b is in the zone and on the floor, a on the floor: trigger enters come first.
  ASSERT_GE(gLog.size(), 4u);
  std::vector<std::string> firstTwo(gLog.begin(), gLog.begin() + 2);
  // Sorted because the test does not fix which side of a trigger pair hears first, only that both
  // come before the collision events.
  std::sort(firstTwo.begin(), firstTwo.end());
  EXPECT_EQ(firstTwo, (std::vector<std::string>{"b.tenter:zone", "zone.tenter:b"}));
  EXPECT_EQ(Count("a.enter"), 1);
  // The floor hears one enter for each box resting on it.
  EXPECT_EQ(Count("floor.enter"), 2);
}

TEST_F(ContactEventTest, ExitsWhenAColliderIsDisabledAndEnterWhenEnabledAgain) {
  Floor();
  GameObject* box = Box("box", {0, 0.5f}, {1, 1});
  auto* heard = box->AddComponent<Listener>();
  // Keeps the box at floor height while its collider is off, so that enabling it finds the two
  // touching again.
  box->GetComponent<Rigidbody2D>()->SetGravityScale(0.0f);
  Steps(2);
  ASSERT_EQ(heard->enters.size(), 1u);
  box->GetComponent<Collider2D>()->SetEnabled(false);
  Steps(1);
  EXPECT_EQ(heard->exits, 1);
  box->GetComponent<Collider2D>()->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(heard->enters.size(), 2u);
}

TEST_F(ContactEventTest, ChildColliderEventsReachTheBodyObjectToo) {
  Floor();
  GameObject* root = GameObject::Create("root");
  root->transform()->SetPosition({0, 2});
  // The body is on the root and the shape on the child, so one contact has to be reported to two
  // objects.
  root->AddComponent<Rigidbody2D>();
  auto* rootHeard = root->AddComponent<Listener>();
  GameObject* child = GameObject::Create("foot", root->transform());
  child->transform()->SetLocalPosition({0, -0.5f, 0});
  child->AddComponent<BoxCollider2D>()->SetSize({1, 0.2f});
  auto* childHeard = child->AddComponent<Listener>();
  EXPECT_EQ(child->GetComponent<Collider2D>()->attachedRigidbody(), root->GetComponent<Rigidbody2D>());
  Steps(60);
  EXPECT_EQ(rootHeard->enters.size(), 1u);
  EXPECT_EQ(childHeard->enters.size(), 1u);
  // The shape is 0.2 high, so its centre rests at 0.1, with the root 0.5 above it.
  EXPECT_NEAR(child->transform()->position().y, 0.1f, 0.03f) << "the child's shape carries the body";
}

// World changes made from inside callbacks happen outside Box2D's step: no assertion.
TEST_F(ContactEventTest, JointsAndBodiesMadeAndDestroyedInsideCallbacks) {
  class Builder : public Behaviour {
   public:
    void OnCollisionEnter2D(const Collision2D& c) override {
      GameObject* extra = PhysicsTest::Box("extra", {0, 5}, {0.5f, 0.5f});
      auto* hinge = extra->AddComponent<HingeJoint2D>();
      hinge->SetConnectedBody(gameObject()->GetComponent<Rigidbody2D>());
      // Read inside the callback, so the joint has to exist at once and not only after the step.
      made = hinge->joint() != nullptr;
      // Destroys the very object whose contact is being reported, while its event is still being
      // handled.
      if (c.gameObject) Object::DestroyImmediate(c.gameObject);
    }
    bool made = false;
  };
  Box("floor", {0, -0.5f}, {4, 1}, false);
  GameObject* box = Box("box", {0, 1}, {1, 1});
  auto* b = box->AddComponent<Builder>();
  Steps(30);
  EXPECT_TRUE(b->made);
  EXPECT_EQ(GameObject::Find("floor"), nullptr);
  // Steps on with the new hinge in place and the floor gone, so anything left over from the
  // destroyed contact would show here.
  Steps(10);
}
