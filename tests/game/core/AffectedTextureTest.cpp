/*
 * Checks that erasing pixels of one object's sprite works on a private copy of its texture and
 * leaves the shared atlas alone. The fixture builds an object whose sprite is cut from an atlas.
 * One test erases a saved list of points through Initialize, the other erases single points
 * through AffectPixel. Both read the result through the renderer's sprite, since the copy takes
 * the place of the texture it first held.
 */
#include <gtest/gtest.h>

#include "engine/object/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/TestEngine.h"
#include "game/core/AffectedTexture.h"

using namespace engine;
using game::AffectedTexture;

namespace {

// A 20 x 10 sprite cut from the middle of a larger atlas that other objects share.
struct MeltFixture {
  TestEngine engine;
  std::shared_ptr<Texture2D> atlas = *Texture2D::Create(30, 20);
  SpriteRenderer* renderer = nullptr;
  AffectedTexture* affected = nullptr;

  MeltFixture() {
    // The red and green of a texel are its own atlas coordinates, so a colour read later tells
    // where it was copied from.
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) atlas->SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), 50, 255));
    auto* go = GameObject::Create("crate");
    renderer = go->AddComponent<SpriteRenderer>();
    renderer->sprite = Sprite::Create(atlas, {5, 5, 20, 10});
    renderer->color = {0.2f, 0.4f, 0.6f, 1};
    affected = go->AddComponent<AffectedTexture>();
  }
  Texture2D& own() { return *renderer->sprite->texture(); }
};

}  // namespace

TEST(AffectedTexture, RestoresErasedPixelsOnItsOwnCopy) {
  MeltFixture f;
  std::vector<Vec2Int> saved;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) saved.push_back({x, y});
  saved.push_back({-1, 0});  // from a damaged file
  saved.push_back({20, 3});
  saved.push_back({0, 1000000});
  f.affected->Initialize(nullptr, saved);

  EXPECT_TRUE(f.affected->isTextureCopied);
  ASSERT_NE(f.renderer->sprite->texture(), f.atlas);
  EXPECT_EQ(f.affected->pixels.size(), 200u) << "points outside the sprite are dropped";
  // An erased pixel takes the renderer's tint with zero alpha: 0.2, 0.4 and 0.6 of 255 are 51, 102
  // and 153.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) EXPECT_EQ(Color32(f.own().GetPixel(x, y)), Color32(51, 102, 153, 0));
  EXPECT_EQ(Color32(f.atlas->GetPixel(5, 5)), Color32(5, 5, 50, 255)) << "the shared atlas is untouched";
}

TEST(AffectedTexture, CopiesTheTextureOnlyOnce) {
  MeltFixture f;
  f.affected->AffectPixel({3, 4}, true);
  auto first = f.renderer->sprite->texture();
  f.affected->AffectPixel({4, 4}, true);
  EXPECT_EQ(f.renderer->sprite->texture(), first);
  EXPECT_EQ(f.own().GetPixel(3, 4).a, 0);
  EXPECT_EQ(f.own().GetPixel(4, 4).a, 0);
  // Sprite pixel (5, 4) plus the rect's corner (5, 5) is atlas pixel (10, 9).
  EXPECT_EQ(Color32(f.own().GetPixel(5, 4)), Color32(10, 9, 50, 255)) << "copy keeps the sprite's pixels";
  f.affected->AffectPixel({-5, 400}, true);  // ignored
}
