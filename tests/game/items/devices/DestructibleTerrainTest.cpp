/*
 * Digs into a textured piece of terrain and compares its pixels with the collider made from them.
 * TakeDamage clears pixels at once but only schedules the new outline, which follows after a short
 * quiet time; rebuildPending tells whether one is waiting. The tests therefore read pixels
 * straight after a hit, but step time before they count paths. Restore sets up picture and outline
 * without that wait, and clearing the world has the same effect.
 */
#include "game/items/devices/DestructibleTerrain.h"

#include <gtest/gtest.h>

#include "engine/object/Templates.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/core/ActionManager.h"
#include "tests/game/support/SandboxFixture.h"

namespace game {
namespace {

using engine::Color32;
using engine::GameObject;
using engine::PolygonCollider2D;
using engine::Texture2D;
using engine::Vec2;

// A 64 x 32 pixel piece at 32 pixels per unit: 2 x 1 units centred on `at`.
class DestructibleTerrainTest : public testing::SandboxFixture {
 protected:
  DestructibleTerrain* MakePiece(Vec2 at = {0, 5}, int step = 1, Color32 fill = {90, 60, 30, 255}) {
    auto texture = Texture2D::Create(64, 32).value();
    texture->SetPixels32(std::vector<Color32>(64 * 32, fill));
    auto* go = GameObject::Create("Terrain");
    go->transform()->SetPosition({at.x, at.y, 0});
    go->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create(texture, {0, 0, 64, 32}, {0.5f, 0.5f}, 32);
    poly = go->AddComponent<PolygonCollider2D>();
    source = texture;
    auto* terrain = go->AddComponent<DestructibleTerrain>();
    terrain->colliderStep = step;
    // Called directly, so the working texture and the outline are ready without stepping a frame.
    terrain->Restore();
    return terrain;
  }

  // Counts fully transparent pixels. MakePiece fills with a visible colour, so on its pieces these
  // are exactly the dug ones.
  static int ClearedPixels(const DestructibleTerrain& t) {
    int n = 0;
    for (const Color32& c : t.texture()->GetPixels32()) n += c.a == 0;
    return n;
  }

  // Belongs to the piece made last; each MakePiece call replaces it.
  PolygonCollider2D* poly = nullptr;
  std::shared_ptr<Texture2D> source;
};

TEST_F(DestructibleTerrainTest, DrawsFromItsOwnCopyAndStartsWithTheFullOutline) {
  DestructibleTerrain* t = MakePiece();
  auto* renderer = t->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(t->texture(), nullptr);
  EXPECT_NE(renderer->sprite->texture().get(), source.get());
  EXPECT_EQ(renderer->sprite->texture().get(), t->texture());
  ASSERT_EQ(poly->pathCount(), 1);
  // 64 x 32 pixels at 32 per unit are 2 x 1 units, an area of 2. The sign depends on the direction
  // the path runs in, hence the absolute value.
  EXPECT_NEAR(std::fabs(DestructibleTerrain::SignedArea(poly->GetPath(0))), 2.0f, 0.1f);
  EXPECT_TRUE(t->TakeDamage({0, 5}, 0.25f));
  // Pixel (32, 16) is at the middle of the piece, right where the hit landed.
  EXPECT_EQ(source->GetPixel(32, 16).a, 1.0f) << "the sprite's own texture is never dug";
}

TEST_F(DestructibleTerrainTest, ARadiusBelowOnePixelOnlySpawnsTheParticle) {
  DestructibleTerrain* t = MakePiece();
  GameObject* dust = engine::Templates::CreateRoot("Dust");
  t->digParticlePrefab = dust;
  // A radius of 0 clears no pixel and schedules no rebuild, yet the call still returns true and
  // leaves the particle at the hit point.
  EXPECT_TRUE(t->TakeDamage({0.5f, 5.2f}, 0));
  EXPECT_EQ(ClearedPixels(*t), 0);
  EXPECT_FALSE(t->rebuildPending());
  GameObject* copy = GameObject::Find("Dust(Clone)");
  ASSERT_NE(copy, nullptr);
  EXPECT_NEAR(copy->transform()->position().x, 0.5f, 1e-5f);
  EXPECT_NEAR(copy->transform()->position().y, 5.2f, 1e-5f);
}

TEST_F(DestructibleTerrainTest, AHitOverlappingTheEdgeClearsOnlyTheOverlap) {
  DestructibleTerrain* t = MakePiece();
  // Centre 4 px beyond the right edge, radius 8 px: only the overlapping lens is cleared.
  t->TakeDamage({1.0f + 4 / 32.0f, 5}, 8 / 32.0f);
  int cleared = ClearedPixels(*t);
  EXPECT_GT(cleared, 0);
  EXPECT_LT(cleared, 60);
  EXPECT_EQ(t->texture()->GetPixel(63, 16).a, 0.0f);
  EXPECT_EQ(t->texture()->GetPixel(55, 16).a, 1.0f);
  // Wholly outside: nothing changes and nothing is scheduled.
  DestructibleTerrain* other = MakePiece({0, 10});
  // The circle spans x from 4.5 to 5.5 while the piece ends at 1. A complete miss still returns
  // true.
  EXPECT_TRUE(other->TakeDamage({5, 10}, 0.5f));
  EXPECT_EQ(ClearedPixels(*other), 0);
  EXPECT_FALSE(other->rebuildPending());
}

TEST_F(DestructibleTerrainTest, HitsInABurstRebuildOnceAfterTheLast) {
  DestructibleTerrain* t = MakePiece();
  t->TakeDamage({0, 5}, 0.2f);
  StepSeconds(0.05);
  t->TakeDamage({0.5f, 5}, 0.2f);
  // Both hits have cleared their pixels by now, but the collider still has its old single outline.
  EXPECT_EQ(poly->pathCount(), 1);
  StepSeconds(0.07);  // 0.12 s after the first hit, 0.07 after the second
  // If the wait ran from the first hit it would be over by now, because the same 0.12 s after the
  // second hit is enough below. Each new hit starts the wait again.
  EXPECT_TRUE(t->rebuildPending());
  StepSeconds(0.05);
  EXPECT_FALSE(t->rebuildPending());
  EXPECT_EQ(poly->pathCount(), 3) << "outer ring and two holes";
}

TEST_F(DestructibleTerrainTest, HolesAndCutsGiveTheirOwnPaths) {
  DestructibleTerrain* inside = MakePiece({0, 5});
  inside->TakeDamage({0, 5}, 0.25f);
  DestructibleTerrain* cut = MakePiece({0, 10});
  // The hits start below the lower edge at 9.5 and end above the upper one at 10.5, overlapping
  // all the way. They cut a slot about 0.4 wide, which leaves two parts of roughly 0.8 x 1, hence
  // the area limits of 0.6 and 0.9.
  for (float y = 9.4f; y <= 10.6f; y += 0.1f) cut->TakeDamage({0, y}, 0.2f);
  DestructibleTerrain* gone = MakePiece({0, 15});
  // Hits 0.2 apart with a radius of 0.3 overlap and cover the whole piece, so no path may remain.
  for (float x = -1; x <= 1; x += 0.2f)
    for (float y = 14.4f; y <= 15.6f; y += 0.2f) gone->TakeDamage({x, y}, 0.3f);
  StepSeconds(0.2);
  EXPECT_EQ(inside->GetComponent<PolygonCollider2D>()->pathCount(), 2);
  auto* cutPoly = cut->GetComponent<PolygonCollider2D>();
  ASSERT_EQ(cutPoly->pathCount(), 2);
  for (int i = 0; i < 2; ++i) {
    float area = DestructibleTerrain::SignedArea(cutPoly->GetPath(i));
    EXPECT_GT(std::fabs(area), 0.6f);
    EXPECT_LT(std::fabs(area), 0.9f);
  }
  EXPECT_EQ(gone->GetComponent<PolygonCollider2D>()->pathCount(), 0);
}

TEST_F(DestructibleTerrainTest, FaintPixelsAreNeverSolidButClearingThemStillRebuilds) {
  // Alpha 100 of 255 is visible but too faint to count as solid, so there is no outline from the
  // start. Clearing such pixels schedules a rebuild all the same.
  DestructibleTerrain* t = MakePiece({0, 5}, 1, {90, 60, 30, 100});
  EXPECT_EQ(poly->pathCount(), 0);
  t->TakeDamage({0, 5}, 0.1f);
  EXPECT_TRUE(t->rebuildPending());
}

TEST_F(DestructibleTerrainTest, DiagonalSamplesStayOneOutline) {
  // Two solid pixels touching at a corner, sampled pixel by pixel.
  auto texture = Texture2D::Create(4, 4).value();
  texture->SetPixels32(std::vector<Color32>(16, {0, 0, 0, 0}));
  texture->SetPixel(1, 1, engine::Color::white());
  texture->SetPixel(2, 2, engine::Color::white());
  auto* go = GameObject::Create("Corners");
  go->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 1);
  auto* corners = go->AddComponent<PolygonCollider2D>();
  auto* t = go->AddComponent<DestructibleTerrain>();
  // A step of 0 samples each pixel, and a tolerance of 0 keeps simplification from deciding the
  // result on so small a shape.
  t->colliderStep = 0;
  t->simplifyTolerance = 0;
  t->Restore();
  EXPECT_EQ(corners->pathCount(), 1);
}

TEST_F(DestructibleTerrainTest, StepBelowTwoSamplesEveryPixel) {
  DestructibleTerrain* zero = MakePiece({0, 5}, 0);
  // Kept here because the next MakePiece points poly at the second piece.
  auto pathZero = poly;
  DestructibleTerrain* one = MakePiece({0, 10}, 1);
  zero->TakeDamage({0.3f, 5}, 0.2f);
  one->TakeDamage({0.3f, 10}, 0.2f);
  StepSeconds(0.2);
  ASSERT_EQ(pathZero->pathCount(), poly->pathCount());
  for (int i = 0; i < poly->pathCount(); ++i)
    EXPECT_EQ(pathZero->GetPath(i).size(), poly->GetPath(i).size());
}

TEST_F(DestructibleTerrainTest, ClearingTheWorldRestoresPictureAndColliderAtOnce) {
  DestructibleTerrain* t = MakePiece({0, 5}, 4);
  for (float x = -0.9f; x <= 0.9f; x += 0.3f) t->TakeDamage({x, 5}, 0.3f);
  // Still inside the wait, so ClearWorld meets a pending rebuild and has to drop it as well as
  // refill the picture.
  StepSeconds(0.05);
  EXPECT_TRUE(t->rebuildPending());
  actionManager->ClearWorld(false);
  EXPECT_FALSE(t->rebuildPending());
  EXPECT_EQ(ClearedPixels(*t), 0);
  ASSERT_EQ(poly->pathCount(), 1);
  // The tolerance is wider than for step 1, since sampling 4 pixels apart, or 0.125 units, gives a
  // coarser outline.
  EXPECT_NEAR(std::fabs(DestructibleTerrain::SignedArea(poly->GetPath(0))), 2.0f, 0.3f);
}

}  // namespace
}  // namespace game
