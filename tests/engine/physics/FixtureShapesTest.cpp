#include <box2d/box2d.h>

#include <cmath>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/physics/FixtureShapes.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/PolygonCollider2D.h"

namespace engine::testing {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

const Affine2 kIdentity{1, 0, 0, 1, 0, 0};

// A cluster bomb's piece as the engine once handed it to Box2D: four of its points lie on
// one diagonal to within float rounding, and Box2D's gift wrap walked round them for ever.
const std::vector<Vec2> kClusterPiece = {
    {0x1.000006p-6f, -0x1p-3f},        {0x1.800002p-5f, -0x1.8p-4f}, {0x1.8p-4f, -0x1.7ffffep-5f},
    {0x1p-3f, -0x1.fffff4p-7f},        {0x1p-3f, 0x1.000006p-6f},    {0x1.8p-4f, 0x1.800002p-5f},
};

// A needle some 70,000 long and a few thousandths wide: seen from its tip, the corners of
// its base lie within float rounding of one another, though further apart than the weld
// distance, and Box2D's hull builder drops one of them or another by chance.
const std::vector<Vec2> kNeedle = {
    {0x1.250406p+13f, -0x1.1a0006p+16f}, {0x1.09fffap-9f, -0x1.bfffcep-7f}, {-0x1.919b9cp+0f, 0x1.888c8cp+3f},
    {-0x1.9114p+0f, 0x1.82p+3f},         {-0x1.099b36p+0f, 0x1.fd3dcp+2f},
};

// A long splinter with two corners 0.005 apart on one side: the first is flat, and once it
// goes the second turns the wrong way.
const std::vector<Vec2> kSplinter = {
    {0x1.12p-5f, 0x1.1a012p+15f}, {0x1.f3abdp+10f, 0x1.b31c9cp+9f},      {0x1.f3abd4p+10f, 0x1.b31c04p+9f},
    {0x1p+11f, -0x1.fffecep-2f},  {0x1.0000bcp+11f, -0x1.8e9118p-1f}, {0x1.fff804p+10f, 0x1.011c3ep+9f},
};

std::vector<Vec2> Circle(int n, float r) {
  std::vector<Vec2> points;
  for (int i = 0; i < n; ++i) {
    float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
    points.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return points;
}

// Every corner stands clear of the line through its neighbours, turning left.
void ExpectStrictlyConvex(const b2PolygonShape& shape) {
  for (int32 i = 0; i < shape.m_count; ++i) {
    b2Vec2 prev = shape.m_vertices[(i + shape.m_count - 1) % shape.m_count], cur = shape.m_vertices[i];
    b2Vec2 next = shape.m_vertices[(i + 1) % shape.m_count];
    float height = b2Cross(next - prev, prev - cur) / (next - prev).Length();
    EXPECT_GT(height, 0.5f * b2_linearSlop) << "corner " << i;
  }
}

}  // namespace

using FixtureShapesTest = PhysicsTest;

// What reaches Box2D is what its own hull builder makes of the same points: it takes them
// without asserting, keeps every corner, and finds the same centre.
TEST(FixtureShapes, NearlyCollinearHullsReachBox2DValid) {
  std::vector<Vec2> sliverPlusCorner = {{0, 0}, {1, 1e-7f}, {2, 0}, {2, 1}, {0, 1}, {1, 1 - 1e-6f}};
  for (const auto& points : {kClusterPiece, kSplinter, sliverPlusCorner, Circle(8, 0.05f), Circle(6, 500.0f)}) {
    FixtureShapes shapes(kIdentity);
    shapes.AddPolygon(points.data(), static_cast<int>(points.size()));
    ASSERT_EQ(shapes.shapes().size(), 1u);
    const auto& shape = std::get<b2PolygonShape>(shapes.shapes()[0]);
    ExpectStrictlyConvex(shape);
    b2PolygonShape box2d;
    box2d.Set(shape.m_vertices, shape.m_count);
    EXPECT_EQ(box2d.m_count, shape.m_count);
    float tolerance = 1e-5f + 1e-6f * std::fabs(shape.m_vertices[0].x);  // float rounding at that size
    EXPECT_NEAR(box2d.m_centroid.x, shape.m_centroid.x, tolerance);
    EXPECT_NEAR(box2d.m_centroid.y, shape.m_centroid.y, tolerance);
  }
}

TEST(FixtureShapes, DegenerateShapesAreLeftOut) {
  struct Case {
    const char* name;
    std::vector<Vec2> points;
  };
  for (const auto& c : std::vector<Case>{
           {"two points", {{0, 0}, {1, 0}}},
           {"three on a line", {{0, 0}, {1, 0}, {2, 0}}},
           {"a sliver thinner than the weld distance", {{0, 0}, {1, 0}, {0.5f, 0.001f}}},
           {"points that weld into two", {{0, 0}, {1, 0}, {1.001f, 0.001f}, {0.001f, 0.0f}}},
           {"a speck within the weld distance", {{0, 0}, {0.003f, 0}, {0, 0.003f}}},
           {"more corners than Box2D holds", Circle(9, 1.0f)},
           {"a needle Box2D cannot tell from a line", kNeedle},
           {"a point that is not a number", {{0, 0}, {kNaN, 1}, {1, 0}}},
           {"an infinite point", {{0, 0}, {kInf, 1}, {1, 0}}},
           {"a point out of float reach", {{0, 0}, {1e30f, 1}, {1, 0}}},
       }) {
    FixtureShapes shapes(kIdentity);
    shapes.AddPolygon(c.points.data(), static_cast<int>(c.points.size()));
    EXPECT_TRUE(shapes.shapes().empty()) << c.name;
    EXPECT_EQ(shapes.dropped(), 1) << c.name;
  }
  FixtureShapes shapes(kIdentity);
  shapes.AddCircle({0, 0}, 0.0f);
  shapes.AddCircle({0, 0}, kNaN);
  shapes.AddCircle({0, 0}, 1e30f);
  shapes.AddCircle({kNaN, 0}, 1.0f);
  shapes.AddEdge({0, 0}, {0.001f, 0}, 0.0f);
  shapes.AddEdge({0, 0}, {1e30f, 0}, 0.0f);
  shapes.AddBox({0, 0}, {1, 1}, kNaN);
  EXPECT_TRUE(shapes.shapes().empty());
  EXPECT_EQ(shapes.dropped(), 7);
  FixtureShapes squashed({1, 0, 0, 0, 0, 0});
  squashed.AddBox({0, 0}, {1, 1});
  EXPECT_EQ(squashed.dropped(), 1) << "a zero scale flattens the box";
}

// Box2D shifts inertia to the centre of mass in float and asserts when nothing is left: a
// small shape far from its body's origin must still weigh, turn and fall.
TEST_F(FixtureShapesTest, SmallShapeFarFromItsBodyKeepsAPositiveInertia) {
  GameObject* body = GameObject::Create("body");
  auto* rb = body->AddComponent<Rigidbody2D>();
  rb->SetUseAutoMass(true);
  GameObject* piece = GameObject::Create("piece");
  piece->transform()->SetParent(body->transform(), false);
  piece->transform()->SetLocalPosition({40, 0, 0});
  piece->AddComponent<BoxCollider2D>()->SetSize({0.004f, 0.004f});
  EXPECT_NEAR(rb->mass(), 0.004f * 0.004f, 2e-7f);
  EXPECT_NEAR(rb->centerOfMass().x, 40.0f, 1e-3f);
  rb->AddTorque(1e-9f, ForceMode2D::Impulse);
  Steps(5);
  EXPECT_LT(piece->transform()->position().y, 0.0f);
  EXPECT_TRUE(std::isfinite(body->transform()->rotation().zAngle()));
}

TEST_F(FixtureShapesTest, PosesAndQueriesThatAreNotFiniteNeverReachBox2D) {
  LogCapture log;
  // Transforms refuse values that are not finite, but finite ones can still overflow.
  GameObject* giant = GameObject::Create("giant");
  giant->transform()->SetLocalScale({1e30f, 1e30f, 1});
  for (const char* name : {"body", "standalone"}) {
    GameObject* lost = GameObject::Create(name);
    lost->transform()->SetParent(giant->transform(), false);
    lost->transform()->SetLocalPosition({1e20f, 0, 0});
    if (std::string(name) == "body") lost->AddComponent<Rigidbody2D>();
    lost->AddComponent<CircleCollider2D>();
  }
  GameObject* hinged = Box("hinged", {0, 2}, {1, 1});
  hinged->transform()->SetLocalScale({10, 1, 1});
  hinged->AddComponent<HingeJoint2D>()->SetAnchor({1e38f, 0});
  EXPECT_FALSE(hinged->GetComponent<HingeJoint2D>()->joint());
  Steps(3);
  EXPECT_FALSE(Physics2D::Raycast({1e13f, 0}, {1, 0}, 10.0f).collider) << "a ray too short to leave its origin";
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {kNaN, 1}, 10.0f).collider);
  EXPECT_GE(log.Count(LogLevel::Warning), 5u);
}

}  // namespace engine::testing
