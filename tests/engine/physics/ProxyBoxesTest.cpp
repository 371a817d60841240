#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstring>

#include "engine/physics/Box2DFields.h"
#include "engine/physics/ProxyBoxes.h"

using namespace engine;

namespace {

struct Heard : b2ContactListener {
  int ends = 0;
  void EndContact(b2Contact*) override { ++ends; }
};

// A floor, a crate resting on it, and a box that slid fast towards the crate and was
// stopped short of it: the slide fattened the box's broadphase box ahead of it, over the
// crate, so the world holds a contact between two bodies a third of a unit apart.
struct Slide {
  b2World world{{0.0f, -10.0f}};
  Heard heard;
  b2Body* box = nullptr;
  b2Body* crate = nullptr;

  Slide() {
    world.SetContactListener(&heard);
    Make(b2_staticBody, {0, -0.5f}, {20, 0.5f});
    crate = Make(b2_dynamicBody, {0.75f, 0.5f}, {0.5f, 0.5f});
    box = Make(b2_dynamicBody, {-3.0f, 0.5f}, {0.5f, 0.5f});
    box->SetLinearVelocity({4.5f, 0.0f});
    while (box->GetPosition().x < -0.6f) Step();
    box->SetLinearVelocity({0.0f, 0.0f});
    Step();
  }
  b2Body* Make(b2BodyType type, b2Vec2 at, b2Vec2 half) {
    b2BodyDef def;
    def.type = type;
    def.position = at;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(half.x, half.y);
    body->CreateFixture(&shape, 1.0f);
    return body;
  }
  void Step() { world.Step(1.0f / 60.0f, 8, 3); }
  bool Paired() const {
    for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
      const b2Body* a = c->GetFixtureA()->GetBody();
      const b2Body* b = c->GetFixtureB()->GetBody();
      if ((a == box && b == crate) || (a == crate && b == box)) return true;
    }
    return false;
  }
  b2AABB BoxOf(b2Body* body) const {
    b2Fixture* f = body->GetFixtureList();
    return world.GetContactManager().m_broadPhase.GetFatAABB((f->*FixtureFields::kProxies)[0].proxyId);
  }
};

bool SamePose(const b2Body* a, const b2Body* b) {
  return std::memcmp(&a->GetTransform(), &b->GetTransform(), sizeof(b2Transform)) == 0 &&
         std::memcmp(&a->GetLinearVelocity(), &b->GetLinearVelocity(), sizeof(b2Vec2)) == 0;
}

TEST(ProxyBoxesTest, ABoxFattenedByAPastSlideLetsGoOfWhatItNeverTouched) {
  Slide tightened, alone;
  ASSERT_TRUE(tightened.Paired());
  ASSERT_GT(tightened.crate->GetPosition().x - tightened.box->GetPosition().x, 1.2f);

  EXPECT_GT(ProxyBoxes::Tighten(tightened.world), 0);
  b2AABB box = tightened.BoxOf(tightened.box);
  b2AABB fresh;
  tightened.box->GetFixtureList()->GetShape()->ComputeAABB(&fresh, tightened.box->GetTransform(), 0);
  EXPECT_NEAR(box.upperBound.x, fresh.upperBound.x + b2_aabbExtension, 1e-5f);

  // The pair goes at the next step, unheard, and nothing else changes: both worlds go on
  // bit for bit alike.
  for (int i = 0; i < 60; ++i) {
    tightened.Step();
    alone.Step();
    ASSERT_TRUE(SamePose(tightened.box, alone.box)) << "step " << i;
    ASSERT_TRUE(SamePose(tightened.crate, alone.crate)) << "step " << i;
  }
  EXPECT_FALSE(tightened.Paired());
  EXPECT_TRUE(alone.Paired());
  EXPECT_EQ(tightened.heard.ends, alone.heard.ends);
}

TEST(ProxyBoxesTest, LeavesTightBoxesAndATouchingPairAsTheyAre) {
  Slide slide;
  EXPECT_GT(ProxyBoxes::Tighten(slide.world), 0);
  EXPECT_EQ(ProxyBoxes::Tighten(slide.world), 0);  // nothing loose is left to tighten

  // Pushed against the crate, the box keeps its contact with it.
  slide.box->SetLinearVelocity({3.0f, 0.0f});
  for (int i = 0; i < 30; ++i) slide.Step();
  ASSERT_TRUE(slide.Paired());
  ProxyBoxes::Tighten(slide.world);
  slide.Step();
  EXPECT_TRUE(slide.Paired());
  EXPECT_EQ(slide.heard.ends, 0);
}

// A disabled body's fixtures leave the broadphase: there is nothing of theirs to tighten,
// and enabled again the body is met as before.
TEST(ProxyBoxesTest, PassesOverADisabledBody) {
  Slide slide;
  slide.box->SetEnabled(false);
  EXPECT_EQ(ProxyBoxes::Tighten(slide.world), 0);
  slide.box->SetEnabled(true);
  slide.Step();
  EXPECT_FALSE(slide.Paired());
}

}  // namespace
