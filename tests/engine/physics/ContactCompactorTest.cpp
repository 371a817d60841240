#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/ContactCompactor.h"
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
