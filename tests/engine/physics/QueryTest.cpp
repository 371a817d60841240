#include "PhysicsFixture.h"

#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

using namespace engine;
using engine::testing::PhysicsTest;

namespace {
// Three static boxes in a row along +x at 2, 5 and 8; the middle one is a trigger on layer 8.
struct QueryTest : PhysicsTest {
  GameObject *near_, *mid_, *far_;
  QueryTest() {
    far_ = Box("far", {8, 0}, {1, 1}, false);
    near_ = Box("near", {2, 0}, {1, 1}, false);
    mid_ = Box("mid", {5, 0}, {1, 1}, false);
    mid_->GetComponent<Collider2D>()->SetIsTrigger(true);
    mid_->SetLayer(8);
  }
  Collider2D* C(GameObject* go) { return go->GetComponent<Collider2D>(); }
};
}  // namespace

TEST_F(QueryTest, RaycastFindsTheNearestAndRaycastAllSortsByDistance) {
  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, C(near_));
  EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
  EXPECT_NEAR(hit.point.x, 1.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

  auto all = Physics2D::RaycastAll({0, 0}, {1, 0});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider, C(near_));
  EXPECT_EQ(all[1].collider, C(mid_));
  EXPECT_EQ(all[2].collider, C(far_));
  EXPECT_LT(all[0].distance, all[1].distance);
  EXPECT_LT(all[1].distance, all[2].distance);

  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 4.0f).size(), 1u) << "distance bounds the ray";
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, Mathf::Infinity, ~(1 << 8)).size(), 2u) << "layer mask";
  Physics2D::queriesHitTriggers = false;
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}).size(), 2u) << "triggers left out";
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, ContactFilter2D::NoFilter(), all), 3) << "unless asked for";

  std::vector<RaycastHit2D> two(2);
  EXPECT_EQ(Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, two), 2);
  EXPECT_EQ(two[1].collider, C(far_));
  EXPECT_EQ(Physics2D::Linecast({9, 0}, {6, 0}).collider, C(far_));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
}

TEST_F(QueryTest, ZeroDirectionTestsThePointAndStartingInsideHitsAtZero) {
  EXPECT_EQ(Physics2D::Raycast({2, 0}, {0, 0}).collider, C(near_));
  EXPECT_FALSE(Physics2D::Raycast({3.5f, 0}, {0, 0}));
  RaycastHit2D inside = Physics2D::Raycast({2, 0}, {1, 0});
  EXPECT_EQ(inside.collider, C(near_));
  EXPECT_FLOAT_EQ(inside.distance, 0.0f);
  Physics2D::queriesStartInColliders = false;
  EXPECT_EQ(Physics2D::Raycast({2, 0}, {1, 0}).collider, C(mid_));
  EXPECT_FALSE(Physics2D::Raycast({std::nanf(""), 0}, {1, 0}));
}

TEST_F(QueryTest, OverlapsByPointCircleRotatedBoxAndCollider) {
  EXPECT_EQ(Physics2D::OverlapPoint({8.2f, 0.2f}), C(far_));
  EXPECT_EQ(Physics2D::OverlapPointAll({3, 0}).size(), 0u);
  EXPECT_EQ(Physics2D::OverlapCircleAll({3.5f, 0}, 1.1f).size(), 2u);
  EXPECT_EQ(Physics2D::OverlapCircle({3.5f, 0}, 0.9f), nullptr);
  // A thin box from 2 to 8 finds all three; turned by 90 degrees it spans y and finds one.
  EXPECT_EQ(Physics2D::OverlapBoxAll({5, 0}, {6, 0.1f}, 0).size(), 3u);
  EXPECT_EQ(Physics2D::OverlapBoxAll({5, 0}, {6, 0.1f}, 90).size(), 1u);
  EXPECT_EQ(Physics2D::OverlapBoxAll({5, 0}, {6, 0.1f}, 0, 1 << 8).size(), 1u);
  GameObject* probe = Box("probe", {3.5f, 0}, {3.2f, 0.5f}, false);
  std::vector<Collider2D*> found;
  EXPECT_EQ(Physics2D::OverlapCollider(C(probe), ContactFilter2D::NoFilter(), found), 2);
}

TEST_F(QueryTest, CircleCastHitsTheFirstSurface) {
  RaycastHit2D hit = Physics2D::CircleCast({0, 0}, 0.25f, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider, C(near_));
  EXPECT_NEAR(hit.distance, 1.25f, 0.02f);
  EXPECT_NEAR(hit.point.x, 1.5f, 0.02f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(hit.centroid.x, 1.25f, 0.02f);
  EXPECT_EQ(Physics2D::CircleCastAll({0, 0.7f}, 0.25f, {1, 0}).size(), 3u) << "a ray there would pass above";
  EXPECT_FALSE(Physics2D::Raycast({0, 0.7f}, {1, 0}));
}

namespace {
void ExpectSameHit(const RaycastHit2D& hit, const RaycastHit2D& expected) {
  ASSERT_EQ(static_cast<bool>(hit), static_cast<bool>(expected));
  if (!hit) return;
  EXPECT_EQ(hit.collider, expected.collider);
  EXPECT_EQ(hit.fraction, expected.fraction);
  EXPECT_EQ(hit.point, expected.point);
  EXPECT_EQ(hit.centroid, expected.centroid);
}

// CircleCasts answers a batch as CircleCast answers each of its casts.
void ExpectCastsAnswerAsEach(const std::vector<Physics2D::CircleCastQuery>& casts) {
  std::vector<RaycastHit2D> hits;
  Physics2D::CircleCasts(casts, Physics2D::DefaultRaycastLayers, hits);
  ASSERT_EQ(hits.size(), casts.size());
  for (size_t i = 0; i < casts.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "cast " << i);
    const auto& q = casts[i];
    ExpectSameHit(hits[i], Physics2D::CircleCast(q.origin, q.radius, q.direction, q.distance));
  }
}
}  // namespace

// CircleCast keeps only the nearest hit, and passes over fixtures whose own box the sweep
// stays clear of: it must give what CircleCastAll lists first, at the very edges of the
// shapes too, on a moved box, on a body the steps moved and on an edge of several segments;
// and CircleCasts must give the same for all of them at once.
TEST_F(QueryTest, CircleCastGivesWhatCircleCastAllListsFirst) {
  GameObject* moved = Box("moved", {0, 0}, {1, 1}, false);
  moved->transform()->SetPosition({12, 3, 0});
  GameObject* faller = Box("faller", {16, 6}, {1, 1});
  Steps(10);
  Vec2 fell = Vec2(faller->transform()->position());
  GameObject* edge = GameObject::Create("edge");
  edge->AddComponent<EdgeCollider2D>()->SetPoints({{20, 0}, {21, 0.5f}, {22, 0}, {23, 0.5f}});
  struct Cast {
    Vec2 origin, direction;
    float radius, distance;
    bool hits;
  };
  // The boxes' tops lie at 0.5 with a skin of 0.01: a circle sweeping over them 0.02 or
  // 0.004 clear of the skin passes, one 0.02 into it hits the near box.
  constexpr float kOver = 0.5f + 0.01f + 0.25f;
  const Cast casts[] = {
      {{0, kOver + 0.02f}, {1, 0}, 0.25f, 10, false},
      {{0, kOver + 0.004f}, {1, 0}, 0.25f, 10, false},
      {{0, kOver - 0.02f}, {1, 0}, 0.25f, 10, true},
      {{2, 0}, {1, 0}, 0.1f, 10, true},      // from inside the near box: it, or the trigger beyond
      {{0, 0}, {1, 0}, 0.1f, 1.3f, false},   // stops short of the near box
      {{12, 1}, {0, 1}, 0.05f, 5, true},     // up into the moved box
      {{-3, 0}, {1, 0}, 0.05f, 2.5f, false}, // where the moved box was made
      {{fell.x, fell.y + 3}, {0, -1}, 0.05f, 5, true},
      {{19, 0.25f}, {1, 0}, 0.02f, 5, true},  // into the edge's first segment
      {{21.5f, 2}, {0, -1}, 0.02f, 5, true},  // down onto its second
  };
  for (bool startInside : {true, false}) {
    Physics2D::queriesStartInColliders = startInside;
    for (const Cast& c : casts) {
      SCOPED_TRACE(::testing::Message() << "from " << c.origin.x << "," << c.origin.y << " inside " << startInside);
      RaycastHit2D hit = Physics2D::CircleCast(c.origin, c.radius, c.direction, c.distance);
      auto all = Physics2D::CircleCastAll(c.origin, c.radius, c.direction, c.distance);
      EXPECT_EQ(static_cast<bool>(hit), c.hits);
      ExpectSameHit(hit, all.empty() ? RaycastHit2D{} : all.front());
    }
    std::vector<Physics2D::CircleCastQuery> batch;
    for (const Cast& c : casts) batch.push_back({c.origin, c.radius, c.direction, c.distance});
    batch.push_back({{std::nanf(""), 0}, 0.1f, {1, 0}, 1});  // refused alone, the rest answered
    ExpectCastsAnswerAsEach(batch);
  }
}

// A batch spread over more of the world than one shared look lists casts one by one; a
// batch inside a pile shares one look. Either way each cast meets what its own would.
TEST_F(QueryTest, CircleCastsOverAWideGridOrInsideAPileAnswerAsEachCast) {
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 12; ++y) Box("cell", {20.0f + x * 0.6f, 2.0f + y * 0.6f}, {0.5f, 0.5f}, false);
  std::vector<Physics2D::CircleCastQuery> wide, pile;
  for (int i = 0; i < 40; ++i) {
    float t = static_cast<float>(i);
    wide.push_back({{19.0f + t * 0.47f, 1.5f + (i % 7) * 1.1f}, 0.05f + (i % 3) * 0.04f, {1, 0.3f * (i % 5 - 2)}, 0.8f});
    pile.push_back({{23.05f + (i % 6) * 0.09f, 5.05f + (i / 6) * 0.07f}, 0.03f, {(i % 4) - 1.5f, 1}, 0.3f});
  }
  ExpectCastsAnswerAsEach(wide);
  ExpectCastsAnswerAsEach(pile);
}

namespace {
// The nearest hit of a circle cast on `colliders` as Box2D's own overlap and shape-cast
// tests find it, fixture by fixture, with nothing passed over before them.
RaycastHit2D ReferenceCast(const std::vector<Collider2D*>& colliders, Vec2 origin, float radius, Vec2 dir, float length) {
  b2CircleShape circle;
  circle.m_radius = radius;
  circle.m_p.Set(origin.x, origin.y);
  b2Transform identity;
  identity.SetIdentity();
  RaycastHit2D nearest;
  for (Collider2D* c : colliders)
    for (b2Fixture* f : c->fixtures()) {
      const b2Transform& xf = f->GetBody()->GetTransform();
      RaycastHit2D h;
      if (b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, xf)) {
        if (!Physics2D::queriesStartInColliders) continue;
        h.collider = c;
        h.point = c->ClosestPoint(origin);
        h.centroid = origin;
      } else {
        b2ShapeCastInput in;
        in.proxyA.Set(f->GetShape(), 0);
        in.proxyB.Set(&circle, 0);
        in.transformA = xf;
        in.transformB = identity;
        in.translationB.Set(dir.x * length, dir.y * length);
        b2ShapeCastOutput out;
        if (!b2ShapeCast(&out, &in)) continue;
        h.collider = c;
        h.point = {out.point.x, out.point.y};
        h.fraction = out.lambda;
        h.centroid = origin + dir * (length * out.lambda);
      }
      if (!nearest.collider || h.fraction < nearest.fraction) nearest = h;
    }
  return nearest;
}
}  // namespace

// Casts the size of a flame's particle, from inside, across the skin and from just clear of
// a turned box, a turned concave polygon (several convex pieces) and a circle, short and
// long, alone and in one batch: each meets what Box2D's own tests meet on every fixture.
TEST_F(QueryTest, SmallCircleCastsNearTurnedShapesMeetWhatBox2DsOwnTestsMeet) {
  GameObject* box = Box("turned box", {0, 20}, {1.2f, 0.5f}, false);
  box->transform()->SetEulerAngles({0, 0, 33});
  GameObject* ell = GameObject::Create("turned ell");
  ell->transform()->SetPosition({4, 20, 0});
  ell->transform()->SetEulerAngles({0, 0, -71});
  ASSERT_TRUE(ell->AddComponent<PolygonCollider2D>()->SetPoints({{-0.6f, -0.6f}, {0.6f, -0.6f}, {0.6f, -0.2f},
                                                                  {-0.2f, -0.2f}, {-0.2f, 0.6f}, {-0.6f, 0.6f}}));
  GameObject* disc = GameObject::Create("disc");
  disc->transform()->SetPosition({8, 20, 0});
  disc->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
  std::vector<Collider2D*> shapes = {C(box), C(ell), C(disc)};
  ASSERT_GT(C(ell)->shapeCount(), 1);
  const Vec2 directions[] = {{1, 0}, {0, 1}, {-0.6f, -0.8f}, {0.28f, -0.96f}};
  std::vector<Physics2D::CircleCastQuery> batch;
  for (Vec2 centre : {Vec2{0, 20}, Vec2{4, 20}, Vec2{8, 20}})
    for (float x = -1.0f; x <= 1.0f; x += 0.0613f)
      for (float y = -1.0f; y <= 1.0f; y += 0.0571f)
        for (size_t d = 0; d < std::size(directions); ++d)
          batch.push_back({centre + Vec2{x, y}, d % 2 ? 0.012f : 0.02f, directions[d], d < 2 ? 0.03f : 0.25f});
  for (bool startInside : {true, false}) {
    Physics2D::queriesStartInColliders = startInside;
    int hits = 0;
    for (size_t i = 0; i < batch.size(); ++i) {
      const auto& q = batch[i];
      SCOPED_TRACE(::testing::Message() << "cast " << i << " inside " << startInside);
      RaycastHit2D hit = Physics2D::CircleCast(q.origin, q.radius, q.direction, q.distance);
      ExpectSameHit(hit, ReferenceCast(shapes, q.origin, q.radius, q.direction, q.distance));
      hits += hit ? 1 : 0;
    }
    EXPECT_GT(hits, static_cast<int>(batch.size()) / 40) << "the casts reach the shapes";
    for (size_t start = 0; start < batch.size(); start += 60)
      ExpectCastsAnswerAsEach({batch.begin() + start, batch.begin() + std::min(start + 60, batch.size())});
  }
}

TEST_F(QueryTest, ContactsOfABodyAndAColliderLeaveTriggersToTheFilter) {
  GameObject* box = Box("box", {5, 0.6f}, {1, 0.2f});  // in the trigger
  Box("ground", {5, 0.3f}, {3, 0.2f}, false);
  box->GetComponent<Rigidbody2D>()->SetGravityScale(0);
  box->transform()->SetPosition({5, 0.5f, 0});
  Steps(1);
  std::vector<Collider2D*> touching;
  EXPECT_EQ(box->GetComponent<Rigidbody2D>()->GetContacts(ContactFilter2D::NoFilter(), touching), 2);
  Physics2D::queriesHitTriggers = false;
  EXPECT_EQ(Physics2D::GetContacts(box->GetComponent<Rigidbody2D>(), ContactFilter2D{}, touching), 1);
  EXPECT_EQ(touching[0]->gameObject()->name, "ground");
  std::vector<ContactPoint2D> points;
  EXPECT_EQ(Physics2D::GetContacts(C(box), ContactFilter2D{}, points), 2);
  EXPECT_NEAR(points[0].normal.y, 1.0f, 1e-3f) << "from the ground up to the box";
}

// A plank resting on two supports touches each through its own contact: the points come
// grouped by support, each naming it and pointing from it up to the plank, and the body
// answers as its one collider does.
TEST_F(QueryTest, ContactPointsOfAColliderOnTwoSupportsComeGroupedBySupport) {
  Box("left", {-21, 0.25f}, {0.5f, 0.5f}, false);
  Box("right", {-19, 0.25f}, {0.5f, 0.5f}, false);
  GameObject* plank = Box("plank", {-20, 0.6f}, {3, 0.2f});
  Steps(30);
  std::vector<ContactPoint2D> points;
  ASSERT_EQ(C(plank)->GetContacts(points), 4);
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i].collider, points[i < 2 ? 0 : 2].collider);
    EXPECT_EQ(points[i].otherCollider, C(plank));
    EXPECT_NEAR(points[i].normal.y, 1.0f, 1e-3f);
  }
  EXPECT_NE(points[0].collider, points[2].collider);
  std::vector<ContactPoint2D> ofBody;
  ASSERT_EQ(plank->GetComponent<Rigidbody2D>()->GetContacts(ofBody), 4);
  for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(ofBody[i].collider, points[i].collider);
}
