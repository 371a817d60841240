#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/ContactCompactor.h"
#include "engine/physics/ContactGrouping.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using engine::testing::PhysicsTest;

namespace {

// Counts what a world tells its listener.
struct Heard : b2ContactListener {
  int begins = 0, ends = 0;
  void BeginContact(b2Contact*) override { ++begins; }
  void EndContact(b2Contact*) override { ++ends; }
};

// A bare world with a history: boxes and balls dropped on a floor, a third of them taken
// away and others dropped in their place, so that contacts were made and freed all along
// and the contact list lies scattered. A small stack far to the side has gone to sleep.
// Built the same way twice, two piles are alike bit for bit.
struct Pile {
  b2World world{{0.0f, -10.0f}};
  Heard heard;
  std::vector<b2Body*> bodies;  // in the order made; taken ones are null
  uintptr_t nextId = 1;

  Pile() {
    world.SetContactListener(&heard);
    Add(b2_staticBody, {0, -0.5f}, {40, 0.5f}, false);
    for (int i = 0; i < 3; ++i) Add(b2_dynamicBody, {30, 0.5f + 1.0f * static_cast<float>(i)}, {0.5f, 0.5f}, false);
    Drop(0);
    Steps(90);
    for (size_t i = 5; i < bodies.size(); i += 3) {
      world.DestroyBody(bodies[i]);
      bodies[i] = nullptr;
    }
    Drop(1);
    Steps(90);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f, 8, 3);
  }
  void Drop(int round) {
    for (int i = 0; i < 240; ++i) {
      b2Vec2 at{-12.0f + 0.9f * static_cast<float>(i % 28) + 0.3f * static_cast<float>(round),
                1.0f + 0.9f * static_cast<float>(i / 28)};
      Add(b2_dynamicBody, at, {0.35f, 0.3f}, i % 4 == 0);
    }
  }
  void Add(b2BodyType type, b2Vec2 at, b2Vec2 half, bool ball) {
    b2BodyDef def;
    def.type = type;
    def.position = at;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y);
    b2CircleShape circle;
    circle.m_radius = half.x;
    b2FixtureDef fd;
    fd.shape = ball ? static_cast<b2Shape*>(&circle) : &box;
    fd.density = 1.0f;
    fd.friction = 0.6f;
    fd.userData.pointer = nextId++;
    body->CreateFixture(&fd);
    bodies.push_back(body);
  }
};

uintptr_t IdOf(b2Fixture* f) { return f->GetUserData().pointer; }

// What one contact holds, with its fixtures named by their ids so that two worlds compare.
struct Held {
  uintptr_t a, b;
  int32 childA, childB;
  bool touching;
  b2Manifold m;
  float friction, restitution;
};
bool operator==(const Held& x, const Held& y) {
  if (x.a != y.a || x.b != y.b || x.childA != y.childA || x.childB != y.childB || x.touching != y.touching ||
      x.friction != y.friction || x.restitution != y.restitution || x.m.pointCount != y.m.pointCount)
    return false;
  // A contact not yet updated has no manifold beyond its empty count.
  if (x.m.pointCount > 0 && (x.m.type != y.m.type || x.m.localNormal != y.m.localNormal || x.m.localPoint != y.m.localPoint))
    return false;
  for (int32 i = 0; i < x.m.pointCount; ++i)
    if (x.m.points[i].normalImpulse != y.m.points[i].normalImpulse ||
        x.m.points[i].tangentImpulse != y.m.points[i].tangentImpulse || x.m.points[i].id.key != y.m.points[i].id.key)
      return false;
  return true;
}
Held HeldBy(b2Contact* c) {
  return {IdOf(c->GetFixtureA()), IdOf(c->GetFixtureB()), c->GetChildIndexA(), c->GetChildIndexB(), c->IsTouching(),
          *c->GetManifold(), c->GetFriction(), c->GetRestitution()};
}

// The world's contact list, then every body's own, in their order.
std::vector<std::vector<Held>> Lists(Pile& pile) {
  std::vector<std::vector<Held>> lists(1);
  for (b2Contact* c = pile.world.GetContactList(); c; c = c->GetNext()) lists[0].push_back(HeldBy(c));
  for (b2Body* body : pile.bodies) {
    lists.emplace_back();
    if (!body) continue;
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) lists.back().push_back(HeldBy(e->contact));
  }
  return lists;
}

void ExpectSameBodies(Pile& x, Pile& y, const char* when) {
  ASSERT_EQ(x.bodies.size(), y.bodies.size());
  for (size_t i = 0; i < x.bodies.size(); ++i) {
    if (!x.bodies[i]) continue;
    const b2Body& a = *x.bodies[i];
    const b2Body& b = *y.bodies[i];
    EXPECT_TRUE(a.GetPosition() == b.GetPosition() && a.GetAngle() == b.GetAngle() &&
                a.GetLinearVelocity() == b.GetLinearVelocity() && a.GetAngularVelocity() == b.GetAngularVelocity())
        << "body " << i << " " << when;
    EXPECT_EQ(a.IsAwake(), b.IsAwake()) << "body " << i << " " << when;
  }
}

// The world's list put back in the order made, then every body's own list as it is.
std::vector<std::vector<Held>> MadeLists(Pile& pile) {
  auto lists = Lists(pile);
  std::vector<b2Contact*> made;
  for (b2Contact* c = pile.world.GetContactList(); c; c = c->GetNext()) made.push_back(c);
  std::stable_sort(made.begin(), made.end(), ContactGrouping::Newer);
  lists[0].clear();
  for (b2Contact* c : made) lists[0].push_back(HeldBy(c));
  return lists;
}

bool ListedAsMade(const b2World& world) {
  for (const b2Contact* c = world.GetContactList(); c && c->GetNext(); c = c->GetNext())
    if (ContactGrouping::Newer(c->GetNext(), c)) return false;
  return true;
}

}  // namespace

// A compacted world has its contacts side by side, holds every contact as it was in every
// list and order, tells its listener nothing, wakes nothing, and steps on bit for bit as
// the same world left alone.
TEST(ContactCompactor, ACompactedWorldStepsOnExactlyAsIfLeftAlone) {
  auto compacted = std::make_unique<Pile>();
  auto alone = std::make_unique<Pile>();
  ASSERT_GT(compacted->world.GetContactCount(), 500);
  ASSERT_GT(ContactCompactor::Scatter(compacted->world), 0.3f) << "the pile's history scattered its contacts";
  ASSERT_FALSE(compacted->bodies[1]->IsAwake()) << "the stack to the side sleeps";
  auto listsBefore = Lists(*compacted);
  Heard heardBefore = compacted->heard;

  ContactCompactor compactor;
  ASSERT_TRUE(compactor.Compact(compacted->world));

  EXPECT_LT(ContactCompactor::Scatter(compacted->world), 0.05f);
  EXPECT_TRUE(Lists(*compacted) == listsBefore) << "every contact, in every list, in the same order";
  EXPECT_EQ(compacted->heard.begins, heardBefore.begins);
  EXPECT_EQ(compacted->heard.ends, heardBefore.ends);
  ExpectSameBodies(*compacted, *alone, "right after");

  compacted->Steps(120);
  alone->Steps(120);
  ExpectSameBodies(*compacted, *alone, "120 steps on");
  EXPECT_EQ(compacted->heard.begins, alone->heard.begins);
  EXPECT_EQ(compacted->heard.ends, alone->heard.ends);
  EXPECT_TRUE(Lists(*compacted) == Lists(*alone));
}

// Grouped, the world lists its contacts proxy by proxy, side by side in memory, while every
// body's list keeps the order made: its steps solve exactly as the world left alone does,
// and its contacts still tell the order they were made in.
TEST(ContactCompactor, AGroupedWorldSolvesExactlyAsIfLeftAlone) {
  auto grouped = std::make_unique<Pile>();
  auto alone = std::make_unique<Pile>();
  // Sweeps against the floor break ties between contacts in the world's list order.
  grouped->world.SetContinuousPhysics(false);
  alone->world.SetContinuousPhysics(false);
  auto listsBefore = Lists(*grouped);

  ContactCompactor compactor;
  ASSERT_TRUE(compactor.Compact(grouped->world, ContactCompactor::Order::ByProxy));

  EXPECT_FALSE(ListedAsMade(grouped->world));
  EXPECT_LT(ContactCompactor::Scatter(grouped->world), 0.05f);
  EXPECT_TRUE(MadeLists(*grouped) == listsBefore) << "the same contacts, each body's in the same order";
  grouped->Steps(120);
  alone->Steps(120);
  ExpectSameBodies(*grouped, *alone, "120 steps on");
  EXPECT_EQ(grouped->heard.begins, alone->heard.begins);
  EXPECT_EQ(grouped->heard.ends, alone->heard.ends);
  EXPECT_TRUE(MadeLists(*grouped) == Lists(*alone)) << "contacts made since lead the list, newest first";

  // Ungrouped, or compacted in the order made, the list is the one left alone holds.
  ContactGrouping::Ungroup(grouped->world);
  EXPECT_TRUE(Lists(*grouped) == Lists(*alone));
  ASSERT_TRUE(compactor.Compact(grouped->world, ContactCompactor::Order::ByProxy));
  ASSERT_TRUE(compactor.Compact(grouped->world));
  EXPECT_TRUE(ListedAsMade(grouped->world));
  EXPECT_TRUE(Lists(*grouped) == Lists(*alone));
}

// A box falls onto the sleeping stack from just above it: its contact with the top box,
// made before the grouping, begins touching in a later step and wakes the stack in the
// middle of the collision pass, which updates the stack's own contacts only where they come
// later in the list. Grouped, the world still solves exactly as the one left alone.
TEST(ContactCompactor, AGroupedWorldWakesASleepingStackAsIfLeftAlone) {
  auto grouped = std::make_unique<Pile>();
  auto alone = std::make_unique<Pile>();
  for (Pile* pile : {grouped.get(), alone.get()}) {
    pile->world.SetContinuousPhysics(false);
    pile->Add(b2_dynamicBody, {30, 3.56f}, {0.5f, 0.5f}, false);
    pile->Steps(1);
  }
  ASSERT_FALSE(grouped->bodies[3]->IsAwake()) << "the stack still sleeps";
  ASSERT_NE(grouped->bodies[3]->GetContactList(), nullptr);
  ASSERT_FALSE(grouped->bodies.back()->GetContactList()->contact->IsTouching()) << "the box has yet to land";

  ContactCompactor compactor;
  ASSERT_TRUE(compactor.Compact(grouped->world, ContactCompactor::Order::ByProxy));
  bool woke = false;
  for (int step = 0; step < 60; ++step) {
    grouped->Steps(1);
    alone->Steps(1);
    woke = woke || alone->bodies[3]->IsAwake();
    ExpectSameBodies(*grouped, *alone, ("step " + std::to_string(step)).c_str());
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_TRUE(woke) << "the box landed and woke the stack";
  EXPECT_EQ(grouped->heard.begins, alone->heard.begins);
}

// A fresh stack, grouped while awake, falls asleep; a kinematic lid whose contact with it
// was made before the grouping comes down on it and wakes it in the middle of a collision
// pass. The engine gathers the sleeping stack's contacts before each step, and the world
// solves exactly as the one left alone.
TEST(ContactCompactor, AStackThatFallsAsleepGroupedWakesAsIfLeftAlone) {
  auto grouped = std::make_unique<Pile>();
  auto alone = std::make_unique<Pile>();
  for (Pile* pile : {grouped.get(), alone.get()}) {
    pile->world.SetContinuousPhysics(false);
    for (int i = 0; i < 3; ++i) pile->Add(b2_dynamicBody, {-30, 0.5f + 1.0f * static_cast<float>(i)}, {0.5f, 0.5f}, false);
    pile->Add(b2_kinematicBody, {-30, 3.65f}, {0.5f, 0.5f}, false);
    pile->bodies.back()->SetLinearVelocity({0, -0.1f});
    pile->Steps(1);
  }
  b2Body* top = grouped->bodies[grouped->bodies.size() - 2];
  ASSERT_TRUE(top->IsAwake());
  ContactCompactor compactor;
  ASSERT_TRUE(compactor.Compact(grouped->world, ContactCompactor::Order::ByProxy));

  std::vector<b2Contact*> room;
  bool slept = false, wokeAgain = false;
  for (int step = 0; step < 150 && !::testing::Test::HasFailure(); ++step) {
    ContactGrouping::GatherSleepers(grouped->world, room);
    grouped->Steps(1);
    alone->Steps(1);
    slept = slept || !top->IsAwake();
    wokeAgain = wokeAgain || (slept && top->IsAwake());
    ExpectSameBodies(*grouped, *alone, ("step " + std::to_string(step)).c_str());
  }
  EXPECT_TRUE(slept && wokeAgain) << "the stack fell asleep and the lid woke it";
  EXPECT_EQ(grouped->heard.begins, alone->heard.begins);
}

// A contact waiting to be filtered again (here: a joint now holds its bodies apart) would
// not be made anew; the world is left as it is until a step has dropped it.
TEST(ContactCompactor, WaitsWhileAContactAwaitsFilteringAgain) {
  Pile pile;
  b2Contact* touching = pile.world.GetContactList();
  while (touching && !(touching->IsTouching() && touching->GetFixtureA()->GetBody()->GetType() == b2_dynamicBody &&
                       touching->GetFixtureB()->GetBody()->GetType() == b2_dynamicBody))
    touching = touching->GetNext();
  ASSERT_NE(touching, nullptr);
  b2DistanceJointDef def;
  def.Initialize(touching->GetFixtureA()->GetBody(), touching->GetFixtureB()->GetBody(),
                 touching->GetFixtureA()->GetBody()->GetPosition(), touching->GetFixtureB()->GetBody()->GetPosition());
  pile.world.CreateJoint(&def);
  auto before = Lists(pile);

  ContactCompactor compactor;
  EXPECT_FALSE(compactor.Compact(pile.world));
  EXPECT_TRUE(Lists(pile) == before);

  pile.Steps(1);
  EXPECT_TRUE(compactor.Compact(pile.world));
}

// The engine's world puts its contacts back together by itself once they have scattered.
TEST_F(PhysicsTest, TheWorldGathersItsScatteredContactsByItself) {
  Floor();
  std::vector<GameObject*> boxes;
  uint32_t pick = 12345;
  for (int round = 0; round < 3; ++round) {  // 90 steps, fewer than between two checks
    for (int i = 0; i < 150; ++i)
      boxes.push_back(Box("box", {-9.0f + 0.6f * static_cast<float>(i % 30) + 0.2f * static_cast<float>(round),
                                  1.0f + 0.6f * static_cast<float>(i / 30)},
                          {0.5f, 0.5f}));
    Steps(30);
    for (GameObject*& box : boxes) {
      pick = pick * 1664525u + 1013904223u;
      if (box && (pick >> 16) % 2 == 0) {
        Object::DestroyImmediate(box);
        box = nullptr;
      }
    }
  }
  b2World& world = PhysicsWorld::Get().world();
  ASSERT_GT(world.GetContactCount(), 256);
  ASSERT_GT(ContactCompactor::Scatter(world), 0.3f);
  Steps(30);  // up to the world's 120th step, when it looks at its contacts
  // Gathered, the list only jumps where one of the allocator's chunks ends and the next
  // begins, which a sanitizer's allocator spaces further apart than a plain one.
  EXPECT_LT(ContactCompactor::Scatter(world), 0.15f);
}

namespace {

void WriteBits(std::string& out, float f) {
  if (f == 0.0f) f = 0.0f;
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  out += std::to_string(u) + ',';
}

// Writes down every event a collider's object hears, with every value bit for bit. Which of
// a pair is its first side follows instance ids, which a process hands out anew: an event
// heard on both sides is written by the side first by name, and a zero's sign (which the
// turn of a side gives) is left out.
class EventLog : public Behaviour {
 public:
  static inline std::string text;
  void OnCollisionEnter2D(const Collision2D& c) override { Write("enter", c); }
  void OnCollisionStay2D(const Collision2D& c) override { Write("stay", c); }
  void OnCollisionExit2D(const Collision2D& c) override { Write("exit", c); }

 private:
  void Write(const char* what, const Collision2D& c) {
    if (c.gameObject && c.gameObject->GetComponent<EventLog>() && c.gameObject->name < gameObject()->name) return;
    text += gameObject()->name + ' ' + what + ' ' + (c.gameObject ? c.gameObject->name : "-") + ' ';
    WriteBits(text, c.relativeVelocity.x);
    WriteBits(text, c.relativeVelocity.y);
    for (const ContactPoint2D& p : c.contacts)
      for (float f : {p.point.x, p.point.y, p.normal.x, p.normal.y, p.normalImpulse, p.tangentImpulse, p.separation})
        WriteBits(text, f);
    text += '\n';
  }
};

// Before each step of a pile's history, what is done to its pieces by hand: the step's
// number (from 0) and the pieces made so far, taken ones null.
using Meddle = std::function<void(int step, const std::vector<GameObject*>& made)>;

// Stepped on the world itself: frames would carry their clock's remainders from one pile to
// the next. Tells whether the world's list was seen grouped.
bool StepWorld(int steps, int& step, const std::vector<GameObject*>& made, const Meddle& meddle) {
  bool grouped = false;
  for (int i = 0; i < steps; ++i, ++step) {
    if (meddle) meddle(step, made);
    PhysicsWorld::Get().Step(0.02f);
    grouped = grouped || !ListedAsMade(PhysicsWorld::Get().world());
  }
  return grouped;
}

// A crowded pile of boxes and of L-shaped pieces (two fixtures each, so that a pair may
// touch through two contacts that begin and end apart), partly taken away and dropped on
// again across the world's grouping checks; what its objects hear, and where they end up.
std::string PileHistory(bool& sawGrouped, const Meddle& meddle = {}) {
  EventLog::text.clear();
  std::vector<GameObject*> made;
  made.push_back(PhysicsTest::Box("floor", {0, -0.5f}, {60, 1}, false));

  auto drop = [&](int count, float shift) {
    for (int i = 0; i < count; ++i) {
      Vec2 at{-20.0f + 0.8f * static_cast<float>(i % 50) + shift, 1.0f + 0.8f * static_cast<float>(i / 50)};
      std::string name = "piece" + std::to_string(made.size());
      GameObject* go = nullptr;
      if (i % 7 == 3) {
        go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<Rigidbody2D>();
        go->AddComponent<PolygonCollider2D>()->SetPoints({{-0.3f, -0.3f}, {0.3f, -0.3f}, {0.3f, 0}, {0, 0}, {0, 0.3f}, {-0.3f, 0.3f}});
      } else {
        go = PhysicsTest::Box(name, at, {0.5f, 0.5f});
      }
      go->AddComponent<EventLog>();
      made.push_back(go);
    }
  };
  int step = 0;
  drop(250, 0.0f);
  sawGrouped = StepWorld(100, step, made, meddle);
  for (size_t i = 1; i < made.size(); i += 3) {
    Object::DestroyImmediate(made[i]);
    made[i] = nullptr;
  }
  drop(100, 0.3f);
  sawGrouped = StepWorld(230, step, made, meddle) || sawGrouped;  // past the checks at the 120th and 240th steps
  for (GameObject* go : made)
    if (go) {
      auto* rb = go->GetComponent<Rigidbody2D>();
      EventLog::text += go->name + " at ";
      for (float f : {rb ? rb->position().x : 0.0f, rb ? rb->position().y : 0.0f, rb ? rb->rotation() : 0.0f})
        WriteBits(EventLog::text, f);
      EventLog::text += '\n';
    }
  std::string history = std::move(EventLog::text);
  for (GameObject* go : made)
    if (go) Object::DestroyImmediate(go);
  return history;
}

}  // namespace

// The engine keeps a crowded world's contacts grouped; its objects hear the same events, in
// the same order, with the same points and impulses, and end up where they would have.
TEST_F(PhysicsTest, GroupedContactsChangeNothingThatObjectsHearOrDo) {
  PhysicsWorld& physics = PhysicsWorld::Get();
  bool sawGrouped = false, sawUngrouped = false;
  physics.groupContacts = false;
  std::string ungrouped = PileHistory(sawUngrouped);
  physics.groupContacts = true;
  std::string grouped = PileHistory(sawGrouped);
  ASSERT_FALSE(sawUngrouped);
  ASSERT_TRUE(sawGrouped) << "the pile was crowded enough to be grouped";
  EXPECT_GT(grouped.size(), 100000u) << "the pile's objects heard plenty";
  EXPECT_TRUE(grouped == ungrouped);
}

// Bodies put to sleep and woken by hand between steps, after the list was grouped: a whole
// pile put to sleep and then woken in its middle, and pieces that sleep and wake by turns.
TEST_F(PhysicsTest, GroupedContactsChangeNothingWhenBodiesSleepAndWakeByHand) {
  auto rbOf = [](GameObject* go) { return go ? go->GetComponent<Rigidbody2D>() : nullptr; };
  Meddle meddle = [&](int step, const std::vector<GameObject*>& made) {
    if (step == 125 || step == 160) {
      for (GameObject* go : made)
        if (Rigidbody2D* rb = rbOf(go)) rb->Sleep();
    }
    if (step == 126 || step == 161) {
      for (size_t i = made.size() / 2; i < made.size() / 2 + 3; ++i)
        if (Rigidbody2D* rb = rbOf(made[i])) rb->WakeUp();
    }
    if (step > 170 && step % 5 == 0) {
      for (size_t i = static_cast<size_t>(step) % 4 + 1; i < made.size(); i += 4) {
        Rigidbody2D* rb = rbOf(made[i]);
        if (!rb) continue;
        if (step % 10 == 0) rb->Sleep();
        else rb->WakeUp();
      }
    }
  };
  PhysicsWorld& physics = PhysicsWorld::Get();
  bool sawGrouped = false, sawUngrouped = false;
  physics.groupContacts = false;
  std::string ungrouped = PileHistory(sawUngrouped, meddle);
  physics.groupContacts = true;
  std::string grouped = PileHistory(sawGrouped, meddle);
  ASSERT_FALSE(sawUngrouped);
  ASSERT_TRUE(sawGrouped);
  EXPECT_TRUE(grouped == ungrouped);
}
