/*
 * Paints 64 x 64 textures from a predicate over pixel coordinates, puts them on sprite objects and
 * checks the polygon colliders ItemAPI makes from them. The painted pixel count is compared with
 * the summed area of the convex pieces, while Local turns pixel coordinates into object space for
 * point queries. A TestEngine is created before the objects of a test or case, and stepping it
 * lets deferred collider removal finish. The bool passed last to the generators chooses between
 * removal within the call (true) and removal by the next frame (false).
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/object/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/ConvexDecomposition.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "game/core/ItemAPI.h"

using namespace engine;
using game::ItemAPI;

namespace {

constexpr int kSize = 64;
constexpr float kPpu = 32;  // the sprite spans 2 x 2 units around its centre

using Shape = std::function<bool(int x, int y)>;

// A pixel is either white or fully clear, so the count written to opaque is the exact area, in
// pixels, that a collider should cover. The 0.5, 0.5 pivot puts the texture's centre on the
// object's origin, which Local relies on.
GameObject* SpriteObject(const Shape& solid, int* opaque = nullptr) {
  auto t = *Texture2D::Create(kSize, kSize);
  int count = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      bool s = solid(x, y);
      count += s;
      t->SetPixel(x, y, s ? Color::white() : Color::clear());
    }
  if (opaque) *opaque = count;
  auto* go = GameObject::Create("item");
  go->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(t, {0, 0, kSize, kSize}, {0.5f, 0.5f}, kPpu);
  return go;
}

// Pixel (x, y)'s centre in the object's local space.
Vec2 Local(float x, float y) { return {(x + 0.5f - kSize / 2) / kPpu, (y + 0.5f - kSize / 2) / kPpu}; }

// The sign of an area depends on the winding, so fabs keeps pieces from cancelling each other.
// Multiplying by kPpu twice turns square units into pixels: the full 2 x 2 sprite gives 4 x 32 x
// 32 = 4096.
float PieceAreaInPixels(const PolygonCollider2D& c) {
  float area = 0;
  for (const auto& piece : c.pieces()) area += std::fabs(ConvexDecomposition::SignedArea(piece));
  return area * kPpu * kPpu;
}

}  // namespace

TEST(ItemAPI, OutlineCollidersFollowTheOpaquePixels) {
  struct Case {
    const char* name;
    Shape solid;
    // Local adds half a pixel, so {32, 32} is tested 1/64 unit right of and above the origin, not
    // on a pixel edge.
    std::vector<Vec2> inside, outside;  // pixel coordinates
  };
  // The inner lambda copies cx, cy and r, because it outlives this call's parameters.
  auto disc = [](float cx, float cy, float r) {
    return [=](int x, int y) { return std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= r; };
  };
  std::vector<Case> cases = {
      {"square with a square hole",
       [](int x, int y) { return x >= 8 && x < 56 && y >= 8 && y < 56 && !(x >= 24 && x < 40 && y >= 24 && y < 40); },
       {{10, 10}, {30, 50}, {50, 30}},
       {{32, 32}, {25, 25}, {4, 4}}},
      {"ring with two holes",
       [](int x, int y) {
         // The hole centres lie 13.5 pixels either side of the middle, which leaves a solid bridge
         // between them. {31, 31} is on that bridge, about 13 pixels from the left hole's centre.
         return std::hypot(x - 31.5f, y - 31.5f) < 30 && std::hypot(x - 18.0f, y - 31.5f) > 7 &&
                std::hypot(x - 45.0f, y - 31.5f) > 7;
       },
       {{31, 31}, {31, 55}, {5, 31}},
       {{18, 31}, {45, 31}, {0, 0}}},
      {"two islands", [&](int x, int y) { return disc(16, 32, 12)(x, y) || disc(48, 32, 12)(x, y); },
       {{16, 32}, {48, 32}}, {{32, 32}, {16, 50}}},
      {"island inside a hole",
       [](int x, int y) {
         // The larger of the two axis distances makes nested squares: a solid core below 8, a gap
         // from 8 to 19 and a solid frame from 20 to 29. Pixel (32, 45) has d = 13 and falls in
         // the gap.
         int d = std::max(std::abs(x - 32), std::abs(y - 32));
         return d < 30 && (d >= 20 || d < 8);
       },
       {{32, 32}, {5, 32}}, {{32, 45}, {45, 32}}},
      {"concave comb",
       [](int x, int y) { return y < 16 || (x % 16 < 8 && y < 60); },
       {{4, 50}, {30, 4}}, {{12, 50}, {60, 62}}},
      {"pixels touching at corners", [](int x, int y) { return x < 40 && y < 40 && (x / 4 + y / 4) % 2 == 0; },
       {{1, 1}, {6, 6}}, {{5, 1}, {50, 50}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestEngine engine;
    int opaque = 0;
    GameObject* go = SpriteObject(c.solid, &opaque);
    auto* collider = ItemAPI::GenerateCollision(go, true);
    ASSERT_NE(collider, nullptr);
    ASSERT_FALSE(collider->pieces().empty());
    for (const auto& piece : collider->pieces()) EXPECT_LE(piece.size(), 8u);
    // The square with a hole has 48 x 48 - 16 x 16 = 2048 solid pixels, so the tolerance is about
    // 102. Filling its hole would add 256 and fail.
    EXPECT_NEAR(PieceAreaInPixels(*collider), opaque, 0.05 * opaque) << "pieces neither overlap nor fill holes";
    for (Vec2 p : c.inside) EXPECT_TRUE(collider->OverlapPoint(Local(p.x, p.y))) << p.x << "," << p.y;
    for (Vec2 p : c.outside) EXPECT_FALSE(collider->OverlapPoint(Local(p.x, p.y))) << p.x << "," << p.y;
  }
}

// A coarse outline keeps a ring's shape and holes with far fewer convex pieces.
TEST(ItemAPI, ACoarseOutlineKeepsTheShapeInFewerPieces) {
  TestEngine engine;
  auto ring = [](int x, int y) {
    float r = std::hypot(x + 0.5f - 32.0f, y + 0.5f - 32.0f);
    return r <= 30 && r >= 15;
  };
  int opaque = 0;
  GameObject* fine = SpriteObject(ring, &opaque);
  // A second object is needed, since generating again on the first would replace the collider
  // being compared.
  GameObject* coarse = SpriteObject(ring);
  size_t finePieces = ItemAPI::GenerateCollision(fine, true)->pieces().size();
  auto* collider = ItemAPI::GenerateCoarseCollision(coarse, 1.0f, true);
  ASSERT_NE(collider, nullptr);
  // This asks for fewer than two thirds of the fine pieces without integer division: against 90
  // fine pieces, 59 coarse ones pass (177 < 180) and 60 do not.
  EXPECT_LT(collider->pieces().size() * 3, finePieces * 2) << finePieces << " pieces finely";
  EXPECT_NEAR(PieceAreaInPixels(*collider), opaque, 0.05 * opaque);
  for (Vec2 p : {Vec2{32, 5}, Vec2{9, 32}, Vec2{55, 40}}) EXPECT_TRUE(collider->OverlapPoint(Local(p.x, p.y)));
  // {40, 38} is about 10.7 pixels from the centre, inside the hole of radius 15, so a
  // simplification that closed the hole would show here.
  for (Vec2 p : {Vec2{32, 32}, Vec2{40, 38}, Vec2{1, 1}}) EXPECT_FALSE(collider->OverlapPoint(Local(p.x, p.y)));
  EXPECT_EQ(coarse->GetComponents<Collider2D>().size(), 1u);
}

TEST(ItemAPI, ReplacesOnlyTheObjectsOwnColliders) {
  TestEngine engine;
  // Pixel (2, 2) stays clear, so the new polygon does not reach the corner that is queried below.
  GameObject* go = SpriteObject([](int x, int y) { return x > 10 && y > 10; });
  auto* box = go->AddComponent<BoxCollider2D>();
  go->AddComponent<CircleCollider2D>();
  auto* child = GameObject::Create("wheel", go->transform());
  child->AddComponent<CircleCollider2D>();

  auto* poly = ItemAPI::GenerateCollision(go, false);
  ASSERT_NE(poly, nullptr);
  EXPECT_FALSE(box->isActiveAndEnabled()) << "an old collider stops colliding at once";
  EXPECT_EQ(box->shapeCount(), 0);
  EXPECT_EQ(Physics2D::OverlapPoint(Local(2, 2)), nullptr) << "only the box covered this corner";
  // Until this step the old box can still be read, as above; afterwards its pointer must not be
  // used.
  engine.StepFrame();
  EXPECT_EQ(go->GetComponents<Collider2D>().size(), 1u);
  EXPECT_EQ(go->GetComponent<Collider2D>(), poly);
  EXPECT_EQ(child->GetComponents<Collider2D>().size(), 1u);

  // The polygon from the first call is now the old collider and goes within this call, so poly is
  // dangling from here on.
  ItemAPI::GenerateCollision(go, true);
  EXPECT_EQ(go->GetComponents<Collider2D>().size(), 1u) << "immediate removal";
}

TEST(ItemAPI, MultiplierScalesAboutTheMeanOfThePoints) {
  struct Case {
    float multiplier, factor;
  };
  // Zero and negative multipliers both end up as 0.0001, so the outline shrinks almost to a point
  // but never mirrors.
  for (auto c : {Case{0.5f, 0.5f}, Case{-2, 0.0001f}, Case{0, 0.0001f}, Case{1.0000001f, 1}, Case{3, 3}}) {
    TestEngine engine;
    GameObject* go = SpriteObject([](int x, int y) { return x < 40 && y < 20; });
    // The reference path is fetched first, because the second call removes the collider it came
    // from.
    auto reference = ItemAPI::GenerateCollision(go, true)->GetPath(0);
    auto scaled = ItemAPI::GenerateCollision(go, c.multiplier, true)->GetPath(0);
    ASSERT_EQ(scaled.size(), reference.size());
    Vec2 mean;
    // The centre of scaling is the mean of the vertices, not the centroid of the area, so unevenly
    // spread points pull it to one side.
    for (Vec2 p : reference) mean += p / float(reference.size());
    for (size_t i = 0; i < reference.size(); ++i) {
      Vec2 expected = mean + (reference[i] - mean) * c.factor;
      EXPECT_NEAR(scaled[i].x, expected.x, 1e-5) << "multiplier " << c.multiplier;
      EXPECT_NEAR(scaled[i].y, expected.y, 1e-5) << "multiplier " << c.multiplier;
    }
  }
}

TEST(ItemAPI, NothingVisibleGivesNoPathsAndNoSpriteKeepsTheDefaultShape) {
  TestEngine engine;
  // A sprite with no visible pixel still gets a collider, but one with zero paths; an object
  // without a sprite keeps at least one path.
  auto* empty = ItemAPI::GenerateCollision(SpriteObject([](int, int) { return false; }), true);
  EXPECT_EQ(empty->pathCount(), 0);
  auto* bare = ItemAPI::GenerateCollision(GameObject::Create("bare"), true);
  EXPECT_GE(bare->pathCount(), 1);
  EXPECT_EQ(ItemAPI::GenerateCollision(nullptr, true), nullptr);
  auto* go = GameObject::Create("poly");
  go->AddComponent<BoxCollider2D>();
  auto* set = ItemAPI::SetPolyCollision(go);
  engine.StepFrame();
  EXPECT_EQ(go->GetComponents<Collider2D>().size(), 1u);
  EXPECT_EQ(go->GetComponent<Collider2D>(), set);
}
