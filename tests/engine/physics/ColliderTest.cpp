/*
 * Checks how 2D colliders turn their settings into physics shapes, and how these answer point,
 * distance and bounds queries. The decomposition test works on bare point lists; the others use
 * the physics fixture, placing objects, changing a path, size, offset, scale or pose, and querying
 * often without a step in between, so a change must show at once. Steps is called where bodies
 * have to fall or land. Tolerances of about 0.02 leave room for the thin skin Box2D keeps around
 * polygons.
 */
#include <algorithm>
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PolygonCollider2D.h"

using namespace engine;
using engine::testing::PhysicsTest;

namespace {
using ColliderTest = PhysicsTest;

// An L: a 2x2 square with its top-right quarter cut away.
const std::vector<Vec2> kL = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

// Signed area is negative for clockwise points, and one of the test polygons runs clockwise.
float Area(const std::vector<Vec2>& p) { return std::fabs(ConvexDecomposition::SignedArea(p)); }
}  // namespace

TEST(ConvexDecompositionTest, PiecesAreConvexSmallAndCoverThePolygon) {
  std::vector<Vec2> star, comb, circle;
  for (int i = 0; i < 10; ++i) {
    // Every second point is pulled in to 0.4, which makes the star concave at five corners.
    float a = Mathf::PI * 2 * i / 10.0f, r = i % 2 ? 0.4f : 1.0f;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  comb = {{0, -1}, {6, -1}, {6, 0}};  // a bar with six teeth on top
  // Walks back from right to left, a tip at height 2 and then the foot of each tooth, ending at
  // (0, 0), which closes onto the first point.
  for (int i = 5; i >= 0; --i) comb.insert(comb.end(), {{i + 0.5f, 2}, {i * 1.0f, 0}});
  std::reverse(comb.begin(), comb.end());  // clockwise works as well
  // Twenty points, 2 pi / 20 apart. It is convex already but has more than the eight corners
  // allowed in a piece, so it must still be cut.
  for (int i = 0; i < 20; ++i) circle.push_back({std::cos(i * 0.314159f), std::sin(i * 0.314159f)});
  for (const auto& poly : {kL, star, comb, circle}) {
    auto pieces = ConvexDecomposition::Decompose(poly, 8);
    ASSERT_FALSE(pieces.empty());
    float area = 0.0f;
    for (const auto& p : pieces) {
      EXPECT_LE(p.size(), 8u);
      EXPECT_GT(ConvexDecomposition::SignedArea(p), 0.0f) << "counter-clockwise";
      EXPECT_TRUE(ConvexDecomposition::IsConvex(p));
      area += Area(p);
    }
    // The areas have to add up: a lost piece would lower the sum, overlapping ones would raise it.
    // The comb, for example, gives 6 for the bar and 1 for each of six teeth, 12 in all.
    EXPECT_NEAR(area, Area(poly), 1e-3f);
  }
  // Six corners cut into four triangles, which join in pairs.
  EXPECT_EQ(ConvexDecomposition::Decompose(kL).size(), 2u) << "two triangles merge back into quads";
  EXPECT_TRUE(ConvexDecomposition::Decompose({{0, 0}, {1, 1}, {2, 2}, {0, 0}}).empty()) << "all on one line";
}

TEST_F(ColliderTest, MirroredPolygonHasTheMirroredShape) {
  GameObject* go = GameObject::Create("L");
  auto* poly = go->AddComponent<PolygonCollider2D>();
  ASSERT_TRUE(poly->SetPath(0, kL));
  EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
  EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));
  // Mirroring flips the winding of the points, so the shapes have to be built anew in the right
  // turn, not merely have their x negated.
  go->transform()->SetLocalScale({-1, 1, 0});
  EXPECT_TRUE(poly->OverlapPoint({-1.5f, 0.5f}));
  EXPECT_FALSE(poly->OverlapPoint({-1.5f, 1.5f})) << "the cut corner is mirrored too";
  EXPECT_FALSE(poly->OverlapPoint({1.5f, 0.5f}));
  Bounds b = poly->bounds();
  EXPECT_NEAR(b.min().x, -2.0f, 0.02f);
  EXPECT_NEAR(b.max().x, 0.0f, 0.02f);
  // Mirrored shapes still collide: a box dropped on the mirrored foot lands on it.
  GameObject* box = Box("box", {-1.5f, 2}, {0.4f, 0.4f});
  Steps(60);
  // The foot's top lies at y = 1, and half the box's 0.4 height puts its centre at 1.2.
  EXPECT_NEAR(box->transform()->position().y, 1.2f, 0.03f);
}

TEST_F(ColliderTest, SeveralPathsAndRebuildOnChange) {
  GameObject* go = GameObject::Create("paths");
  auto* poly = go->AddComponent<PolygonCollider2D>();
  poly->SetPathCount(2);
  ASSERT_TRUE(poly->SetPath(0, kL));
  std::vector<Vec2> far = {{10, 0}, {11, 0}, {11, 1}, {10, 1}};
  ASSERT_TRUE(poly->SetPath(1, far));
  EXPECT_EQ(poly->pathCount(), 2);
  EXPECT_EQ(poly->GetTotalPointCount(), 10);
  // The L gives two convex pieces and the square one; the ten points are six and four.
  EXPECT_EQ(poly->shapeCount(), 3);
  EXPECT_TRUE(poly->OverlapPoint({10.5f, 0.5f}));
  poly->SetPathCount(1);
  EXPECT_FALSE(poly->OverlapPoint({10.5f, 0.5f}));
  poly->SetOffset({0, 5});
  // With the offset taken off, this is (0.5, 0.5), inside the L.
  EXPECT_TRUE(poly->OverlapPoint({0.5f, 5.5f}));
}

TEST_F(ColliderTest, DegenerateShapesAreRefusedOrLeftOut) {
  LogCapture log;
  GameObject* go = GameObject::Create("bad");
  auto* poly = go->AddComponent<PolygonCollider2D>();
  EXPECT_FALSE(poly->SetPath(0, {{0, 0}, {1, 1}}));
  // Four points, but only two distinct ones, which enclose nothing.
  EXPECT_FALSE(poly->SetPath(0, {{0, 0}, {0, 0}, {1, 0}, {1, 0}}));
  EXPECT_FALSE(poly->SetPath(0, {{0, 0}, {std::nanf(""), 1}, {1, 0}}));
  EXPECT_EQ(poly->pathCount(), 1) << "the default path stays";
  EXPECT_GT(poly->shapeCount(), 0);

  GameObject* flat = Box("flat", {0, 3}, {0, 1});
  EXPECT_EQ(flat->GetComponent<Collider2D>()->shapeCount(), 0) << "a zero-size box has no fixture";
  auto* box = GameObject::Create("squashed")->AddComponent<BoxCollider2D>();
  // Remembered so that the squashing below can be shown to add no warning.
  size_t warned = log.Count(LogLevel::Warning);
  box->transform()->SetLocalScale({1, 0, 1});
  EXPECT_EQ(box->shapeCount(), 0) << "zero scale drops the shape instead of reaching Box2D";
  EXPECT_EQ(log.Count(LogLevel::Warning), warned) << "a body scaled away on purpose is no fault to report";
  box->transform()->SetLocalScale({1, 1, 1});
  EXPECT_EQ(box->shapeCount(), 1);
  auto* edge = GameObject::Create("edge")->AddComponent<EdgeCollider2D>();
  EXPECT_FALSE(edge->SetPoints({{0, 0}}));
  // Three refused paths, the box without width and the edge with a single point make the five; the
  // squashed box is not among them.
  EXPECT_GE(log.Count(LogLevel::Warning), 5u);
  Steps(5);  // and the world keeps running
  // The flat box has no fixture but still has a body, which falls from y = 3 as the world steps.
  EXPECT_LT(flat->transform()->position().y, 3.0f);
}

TEST_F(ColliderTest, ScaleAndOffsetRebuildShapes) {
  GameObject* go = GameObject::Create("scaled");
  go->transform()->SetPosition({1, 1});
  auto* box = go->AddComponent<BoxCollider2D>();
  box->SetSize({1, 2});
  box->SetOffset({1, 0});
  go->transform()->SetLocalScale({2, 3, 1});
  Bounds b = box->bounds();
  // The offset of 1 is doubled by the x scale and added to the object's x of 1. The size grows
  // from 1 by 2 to 2 by 6.
  EXPECT_NEAR(b.center.x, 3.0f, 0.02f) << "the offset is scaled too";
  EXPECT_NEAR(b.size().x, 2.0f, 0.05f);
  EXPECT_NEAR(b.size().y, 6.0f, 0.05f);
  auto* circle = GameObject::Create("circle")->AddComponent<CircleCollider2D>();
  circle->transform()->SetLocalScale({0.5f, 3, 1});
  // A circle cannot become an ellipse, so the larger scale, 3, is used for both axes: a radius of
  // 0.5 becomes 1.5.
  EXPECT_NEAR(circle->bounds().size().x, 3.0f, 1e-3f) << "the larger scale sizes the radius";
  auto* capsule = GameObject::Create("capsule")->AddComponent<CapsuleCollider2D>();
  capsule->SetSize({1, 3});
  EXPECT_NEAR(capsule->bounds().size().y, 3.0f, 0.02f);
  EXPECT_TRUE(capsule->OverlapPoint({0, 1.4f}));
  // The upper cap is centred at (0, 1) with radius 0.5. This point is about 0.6 away from it,
  // though still within the bounding box; (0, 1.4) is only 0.4 away.
  EXPECT_FALSE(capsule->OverlapPoint({0.45f, 1.4f})) << "rounded ends";
  auto* edge = GameObject::Create("edge")->AddComponent<EdgeCollider2D>();
  ASSERT_TRUE(edge->SetPoints({{0, 0}, {1, 0}, {1, 1}}));
  // An open chain: three points make two segments, and the last is not joined to the first.
  EXPECT_EQ(edge->shapeCount(), 2);
}

TEST_F(ColliderTest, ChildColliderFollowsItsLocalPoseOnTheBody) {
  GameObject* root = GameObject::Create("root");
  // Without gravity the single step below leaves the body in place, so the same point can be
  // tested before and after it.
  root->AddComponent<Rigidbody2D>()->SetGravityScale(0);
  GameObject* child = GameObject::Create("arm", root->transform());
  auto* box = child->AddComponent<BoxCollider2D>();
  child->transform()->SetLocalPosition({3, 0, 0});
  // No step has run since the child moved; the query already sees the new place.
  EXPECT_TRUE(box->OverlapPoint({3, 0}));
  root->transform()->SetEulerAngles({0, 0, 90});
  EXPECT_TRUE(box->OverlapPoint({0, 3})) << "turns with the body";
  Steps(1);
  EXPECT_TRUE(box->OverlapPoint({0, 3}));
}

TEST_F(ColliderTest, ClosestPointDistanceAndBounds) {
  GameObject* a = Box("a", {0, 0}, {2, 2}, false);
  GameObject* b = GameObject::Create("b");
  b->transform()->SetPosition({4, 0});
  b->AddComponent<CircleCollider2D>()->SetRadius(1);
  auto* ca = a->GetComponent<Collider2D>();
  auto* cb = b->GetComponent<Collider2D>();
  Vec2 p = ca->ClosestPoint({5, 0.5f});
  // The box reaches from -1 to 1, so x is cut back to its right side while y, being within its
  // height, is kept.
  EXPECT_NEAR(p.x, 1.0f, 0.02f);
  EXPECT_NEAR(p.y, 0.5f, 0.02f);
  EXPECT_EQ(ca->ClosestPoint({0.5f, 0.5f}), Vec2(0.5f, 0.5f)) << "inside stays put";
  ColliderDistance2D d = Physics2D::Distance(ca, cb);
  ASSERT_TRUE(d.isValid);
  // From the box's side at x = 1 to the circle's nearest point at 4 - 1 = 3. The normal points
  // from the first collider to the second.
  EXPECT_NEAR(d.distance, 2.0f, 0.02f);
  EXPECT_NEAR(d.normal.x, 1.0f, 1e-3f);
  // The circle now reaches back to x = 0.5, half a unit inside the box.
  b->transform()->SetPosition({1.5f, 0});
  EXPECT_TRUE(Physics2D::Distance(ca, cb).isOverlapped());
  EXPECT_NEAR(ca->bounds().size().x, 2.0f, 0.03f);
}

TEST_F(ColliderTest, BouncinessAndFrictionComeFromTheMaterial) {
  Floor();
  GameObject* ball = GameObject::Create("ball");
  ball->transform()->SetPosition({0, 3});
  ball->AddComponent<Rigidbody2D>();
  auto* circle = ball->AddComponent<CircleCollider2D>();
  circle->SetSharedMaterial(PhysicsMaterial2D::Create("bouncy", 0.4f, 1.0f));
  EXPECT_FLOAT_EQ(circle->bounciness(), 1.0f);
  float top = 0.0f;
  // The height is recorded only after the landing; otherwise the starting height of 3 would pass
  // the check without any bounce.
  Steps(45);  // lands after about 0.7 s
  for (int i = 0; i < 40; ++i) {
    Steps(1);
    top = std::max(top, ball->transform()->position().y);
  }
  EXPECT_GT(top, 2.5f) << "bounces back most of the way";
}

TEST_F(ColliderTest, CopiedSettingsReshapeTheTarget) {
  auto* src = GameObject::Create("src")->AddComponent<BoxCollider2D>();
  src->SetSize({3, 1});
  auto* dst = GameObject::Create("dst")->AddComponent<BoxCollider2D>();
  ASSERT_TRUE(ComponentRegistry::CopyFields(*src, *dst));
  Steps(1);
  EXPECT_EQ(dst->size(), Vec2(3, 1));
  // The size field could be copied while the old shape stayed; the bounds tell that the shape
  // itself was rebuilt, though SetSize was never called on dst.
  EXPECT_NEAR(dst->bounds().size().x, 3.0f, 0.03f);
}
